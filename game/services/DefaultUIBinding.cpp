#include "game/services/DefaultUIBinding.h"

namespace TarnelCore {

DefaultUIBinding::DefaultUIBinding(PositionBinding * inner) : m_pInner(inner) {}

zyn::PointT<float> DefaultUIBinding::GetPosition() const
{
    // Every binding made in the game has an inner one; without it there is no place to point at.
    return m_pInner ? m_pInner->GetPosition() : zyn::PointT<float>();
}

zyn::PointT<float> DefaultUIBinding::GetAnchorPosition(const zyn::PointT<float> & anchor) const
{
    return m_pInner ? m_pInner->GetAnchorPosition(anchor) : zyn::PointT<float>();
}

} // namespace TarnelCore
