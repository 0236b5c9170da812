#pragma once

#include "engine/platform/dx8/DeviceTypes.h"
#include "engine/platform/dx8/SoftwareDevice.h"
#include "engine/runtime/RefCounter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zyn::impl::dx8 {

// One graphics adapter as the device layer reports it.
struct AdapterDescription {
    // The handle of the monitor it drives (the engine's Monitor::GetHandle).
    std::intptr_t monitor = 0;
    std::string description = "Velmocore software rasterizer";
    DisplayMode mode;
    Caps caps;
    unsigned textureMemory = 256u * 1048576u;
};

// What the device layer does, for tests to script. Without adapters of its own it has one
// adapter per SDL display (one of 1024x768 when SDL has none).
struct DeviceScript {
    std::vector<AdapterDescription> adapters;
    // Creating the device layer itself fails.
    bool failCreate = false;
    // Vertex-processing behaviours whose device creation fails.
    unsigned failingBehaviours = 0;
    Result checkDeviceType = c_Ok;
};

// The entry object of the device layer: adapters, their modes and capabilities, and devices.
class SoftwareDirect3D : public RefCounter {
public:
    // Null for another SDK version or when the script says so.
    static RefCounterPtr<SoftwareDirect3D> Create(unsigned sdkVersion);
    // The script for the objects created from now on; a default script restores SDL's adapters.
    static void SetScript(const DeviceScript & script);
    static const DeviceScript & GetScript();

    unsigned GetAdapterCount() const { return static_cast<unsigned>(m_Adapters.size()); }
    // 0 for an adapter that does not exist.
    std::intptr_t GetAdapterMonitor(unsigned adapter) const;
    Result GetAdapterIdentifier(unsigned adapter, unsigned flags, AdapterIdentifier & out) const;
    Result GetAdapterDisplayMode(unsigned adapter, DisplayMode & out) const;
    Result GetDeviceCaps(unsigned adapter, e_DeviceType type, Caps & out) const;
    Result CheckDeviceType(unsigned adapter, e_DeviceType type, e_Format displayFormat, e_Format backBufferFormat,
                           bool windowed) const;
    Result CreateDevice(unsigned adapter, e_DeviceType type, void * window, unsigned behaviour,
                        PresentParameters & params, RefCounterPtr<SoftwareDevice> & out) const;

private:
    SoftwareDirect3D();

    std::vector<AdapterDescription> m_Adapters;
    DeviceScript m_Script;
};

} // namespace zyn::impl::dx8
