/*
 * Reports graphics adapters and makes software devices, following one process-wide script that
 * tests can replace. Each SoftwareDirect3D copies the script when it is built, so SetScript only
 * changes objects created after it. The adapters are the script's own when it lists any; otherwise
 * there is one per readable SDL display, or a single 1024x768 one. Every query checks the adapter
 * index and accepts only the hardware device type.
 */
#include "engine/platform/dx8/SoftwareDirect3D.h"

#include <SDL2/SDL.h>

namespace zyn::impl::dx8 {
namespace {

// Built on first use, so it never depends on the order of static initialisation.
DeviceScript & Script()
{
    static DeviceScript s_Script;
    return s_Script;
}

std::vector<AdapterDescription> AdaptersOfSDL()
{
    std::vector<AdapterDescription> adapters;
    // Without SDL's video subsystem no display is asked for, which ends in the fallback adapter.
    const int count = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetNumVideoDisplays() : 0;
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        // A display whose desktop mode cannot be read is skipped; monitor keeps the display
        // number, so adapter indices may then differ from display numbers.
        if (SDL_GetDesktopDisplayMode(i, &mode) != 0) {
            continue;
        }
        AdapterDescription adapter;
        adapter.monitor = i;
        adapter.mode.width = static_cast<unsigned>(mode.w);
        adapter.mode.height = static_cast<unsigned>(mode.h);
        adapter.mode.refreshRate = static_cast<unsigned>(mode.refresh_rate);
        // 16-bit desktops are drawn in 5-6-5, everything else in 32 bits.
        adapter.mode.format = SDL_BITSPERPIXEL(mode.format) == 16 ? e_Format::R5G6B5 : e_Format::X8R8G8B8;
        adapters.push_back(adapter);
    }
    // The fallback keeps monitor 0 and the default description, caps and texture memory.
    if (adapters.empty()) {
        AdapterDescription adapter;
        adapter.mode = DisplayMode{1024, 768, 60, e_Format::X8R8G8B8};
        adapters.push_back(adapter);
    }
    return adapters;
}

} // namespace

RefCounterPtr<SoftwareDirect3D> SoftwareDirect3D::Create(unsigned sdkVersion)
{
    // A wrong version or a scripted failure gives a null pointer, not an error code.
    if (sdkVersion != c_SdkVersion || Script().failCreate) {
        return RefCounterPtr<SoftwareDirect3D>();
    }
    return RefCounterPtr<SoftwareDirect3D>(new SoftwareDirect3D());
}

void SoftwareDirect3D::SetScript(const DeviceScript & script)
{
    Script() = script;
}

const DeviceScript & SoftwareDirect3D::GetScript()
{
    return Script();
}

// Both members read the script as it is now; a later SetScript leaves this object's adapters and
// failures as they were.
SoftwareDirect3D::SoftwareDirect3D()
    : m_Adapters(Script().adapters.empty() ? AdaptersOfSDL() : Script().adapters), m_Script(Script())
{
}

std::intptr_t SoftwareDirect3D::GetAdapterMonitor(unsigned adapter) const
{
    return adapter < m_Adapters.size() ? m_Adapters[adapter].monitor : 0;
}

Result SoftwareDirect3D::GetAdapterIdentifier(unsigned adapter, unsigned, AdapterIdentifier & out) const
{
    if (adapter >= m_Adapters.size()) {
        return c_InvalidCall;
    }
    out.driver = "velmosoft";
    out.description = m_Adapters[adapter].description;
    return c_Ok;
}

Result SoftwareDirect3D::GetAdapterDisplayMode(unsigned adapter, DisplayMode & out) const
{
    if (adapter >= m_Adapters.size()) {
        return c_InvalidCall;
    }
    out = m_Adapters[adapter].mode;
    return c_Ok;
}

Result SoftwareDirect3D::GetDeviceCaps(unsigned adapter, e_DeviceType type, Caps & out) const
{
    if (adapter >= m_Adapters.size() || type != e_DeviceType::Hardware) {
        return c_InvalidCall;
    }
    out = m_Adapters[adapter].caps;
    return c_Ok;
}

Result SoftwareDirect3D::CheckDeviceType(unsigned adapter, e_DeviceType type, e_Format displayFormat,
                                         e_Format backBufferFormat, bool) const
{
    if (adapter >= m_Adapters.size() || type != e_DeviceType::Hardware) {
        return c_InvalidCall;
    }
    // A scripted failure is answered only after the index and type checks pass, and before any
    // format is looked at.
    if (Failed(m_Script.checkDeviceType)) {
        return m_Script.checkDeviceType;
    }
    // Only these three back buffer formats can be drawn; any known display format is accepted with
    // them, and windowed is not looked at.
    const bool drawable = backBufferFormat == e_Format::X8R8G8B8 || backBufferFormat == e_Format::A8R8G8B8 ||
                          backBufferFormat == e_Format::R5G6B5;
    return drawable && displayFormat != e_Format::Unknown ? c_Ok : c_NotAvailable;
}

Result SoftwareDirect3D::CreateDevice(unsigned adapter, e_DeviceType type, void * window, unsigned behaviour,
                                      PresentParameters & params, RefCounterPtr<SoftwareDevice> & out) const
{
    out.Reset();
    if (adapter >= m_Adapters.size() || type != e_DeviceType::Hardware) {
        return c_InvalidCall;
    }
    // A behaviour sharing any bit with the scripted ones fails, so several behaviours can be made
    // to fail at once.
    if ((behaviour & m_Script.failingBehaviours) != 0) {
        return c_NotAvailable;
    }
    // The caller's parameters stay untouched; the device gets a copy whose device window falls
    // back to the window argument.
    PresentParameters used = params;
    if (!used.deviceWindow) {
        used.deviceWindow = window;
    }
    out = new SoftwareDevice(m_Adapters[adapter].caps, m_Adapters[adapter].textureMemory, used);
    return c_Ok;
}

} // namespace zyn::impl::dx8
