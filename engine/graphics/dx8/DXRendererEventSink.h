#pragma once

namespace zyn::impl {

class DXRenderer;

// The device's life as the back end's objects follow it.
class DXRendererEventSink {
public:
    virtual ~DXRendererEventSink() = default;
    // Before the device is reset: every default-pool resource must be released here.
    virtual void OnDeviceLost(DXRenderer &) {}
    // After a successful reset.
    virtual void OnDeviceReset(DXRenderer &) {}
};

} // namespace zyn::impl
