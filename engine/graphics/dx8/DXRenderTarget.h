#pragma once

#include "engine/platform/dx8/DeviceTypes.h"
#include "engine/shell/VideoMode.h"

namespace zyn::impl {

// What both render targets of the back end add to RenderTarget.
class DXRenderTarget {
public:
    virtual ~DXRenderTarget() = default;
    // Makes the target the device's render target.
    virtual void Activate(const VideoMode & windowMode, dx8::PresentParameters & params) = 0;
    virtual void Deactivate() = 0;
    // Finishes the frame on this target (called by Display); false when that failed and the
    // frame went nowhere.
    virtual bool Present() = 0;
};

} // namespace zyn::impl
