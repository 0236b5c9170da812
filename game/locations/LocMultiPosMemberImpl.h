#pragma once

#include "game/locations/LocImage.h"
#include "game/locations/LocMultiPosMember.h"

namespace TarnelCore {

class LocLayerFilter;

// A position shown by a picture of its own, built from the position's layer.
class LocMultiPosMemberImpl : public LocMultiPosMember {
public:
    // flags and filter go to the LocImage unchanged.
    LocMultiPosMemberImpl(LocLayer & layer, int position, int flags, const LocLayerFilter * filter);

    LocImage & GetImage() const override { return *m_pImage; }
    void Activate(LocationInfoScreen & screen, const zyn::PointT<float> & pivot) override;
    void Deactivate() override;
    void SetVisible(bool visible) override;
    bool IsVisible() const override;
    bool HitTest(const zyn::PointT<float> & point) const override;

private:
    zyn::RefCounterPtr<LocImage> m_pImage;
};

// Makes positions with pictures built on demand, with a hit mask when asked (search and
// inventory objects) and without one otherwise.
class LocMultiPosMemberImplFactory : public LocMultiPosMemberFactory {
public:
    // filter may be null.
    LocMultiPosMemberImplFactory(bool hitMask, const LocLayerFilter * filter);

    void CreateMember(LocLayer & layer, int position, zyn::RefCounterPtr<LocMultiPosMember> & member) const override;

private:
    bool m_HitMask;
    const LocLayerFilter * m_pFilter;
};

} // namespace TarnelCore
