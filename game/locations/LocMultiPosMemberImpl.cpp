/*
 * Each position call is passed on to the position's own LocImage, built from its layer with the
 * flags and filter the factory chose. The factory decides whether that image gets a hit mask.
 */
#include "game/locations/LocMultiPosMemberImpl.h"

namespace TarnelCore {

LocMultiPosMemberImpl::LocMultiPosMemberImpl(LocLayer & layer, int position, int flags, const LocLayerFilter * filter)
    : LocMultiPosMember(layer, position), m_pImage(new LocImage(layer, flags, filter))
{
}

void LocMultiPosMemberImpl::Activate(LocationInfoScreen & screen, const zyn::PointT<float> & pivot)
{
    m_pImage->Activate(screen, pivot);
}

void LocMultiPosMemberImpl::Deactivate()
{
    m_pImage->Deactivate();
}

void LocMultiPosMemberImpl::SetVisible(bool visible)
{
    m_pImage->SetVisible(visible);
}

bool LocMultiPosMemberImpl::IsVisible() const
{
    return m_pImage->IsVisible();
}

bool LocMultiPosMemberImpl::HitTest(const zyn::PointT<float> & point) const
{
    return m_pImage->HitTest(point);
}

LocMultiPosMemberImplFactory::LocMultiPosMemberImplFactory(bool hitMask, const LocLayerFilter * filter)
    : m_HitMask(hitMask), m_pFilter(filter)
{
}

void LocMultiPosMemberImplFactory::CreateMember(LocLayer & layer, int position,
                                                zyn::RefCounterPtr<LocMultiPosMember> & member) const
{
    // OnDemand is always set. HitMask is added only when the factory was asked for it, so true
    // gives OnDemand | HitMask.
    const int flags = LocImage::OnDemand | (m_HitMask ? LocImage::HitMask : 0);
    // Whatever member held before is replaced by the new position.
    member = new LocMultiPosMemberImpl(layer, position, flags, m_pFilter);
}

} // namespace TarnelCore
