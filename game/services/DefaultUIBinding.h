#pragma once

#include "game/services/UIBinding.h"

namespace TarnelCore {

// The UI binding over a plain position binding; opening and closing a popup change nothing.
class DefaultUIBinding : public UIBinding {
public:
    explicit DefaultUIBinding(PositionBinding * inner);

    zyn::PointT<float> GetPosition() const override;
    zyn::PointT<float> GetAnchorPosition(const zyn::PointT<float> & anchor) const override;
    std::int32_t OnPopupOpened() override { return -1; }
    void OnPopupClosed(std::int32_t) override {}

private:
    zyn::RefCounterPtr<PositionBinding> m_pInner;
};

} // namespace TarnelCore
