/*
 * Implements the Direct3D 8 style renderer over a software device. Construction creates the
 * Direct3D object, picks the adapter driving the window's monitor, fills present parameters,
 * creates a device, activates the window render target and sets the viewport and projection. For
 * each frame, BeginScene checks the cooperative level and resets a device that needs it. Display
 * presents through the current target and may give up the middle buffer, which marks a device
 * change that DoDeviceChange later applies through ResetDevice. Each reset tells
 * DXRendererEventSink sinks before and after, and offset, target, projection and mode changes
 * recompute the viewport and projection.
 */
#include "engine/graphics/dx8/DXRenderer.h"

#include "engine/graphics/dx8/DXCompiledPixelShaderData.h"
#include "engine/graphics/dx8/DXRenderTarget.h"
#include "engine/graphics/dx8/DXWindowRenderTarget.h"
#include "engine/graphics/renderer/FragmentShader.h"
#include "engine/graphics/renderer/RendererFactory.h"
#include "engine/graphics/timing/GraphicsTime.h"
#include "engine/platform/dx8/DeviceHelpers.h"
#include "engine/runtime/CharConv.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/SystemDataStorage.h"
#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlValue.h"
#include "engine/shell/Desktop.h"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace zyn::impl {
namespace {

using namespace dx8;

// Seconds that resets may keep failing in the not-reset state before ResetDevice throws, counted
// from m_FirstFailedReset on the graphics clock.
constexpr double c_ResetFailureLimit = 60.0;
// Profiler slowness level at or above which the middle buffer is ruled out, and in full screen
// disabled for good.
constexpr int c_SlownessLimit = 7;
// The error text is cut to this many characters before it goes into the exception message.
constexpr std::size_t c_MaxErrorTextLength = 500;
// System-data key that keeps the disable decision across runs: IsMiddleBufferUsable reads it and
// DisableMiddleBuffer stores true.
const char * const c_MiddleBufferKey = "DXMiddleBufferDisabled";

// The renderer relies on the engine window's events, video mode and handle, so any other
// GraphicsWindow is rejected with an invalid-argument exception.
Window & EngineWindow(GraphicsWindow & window)
{
    auto * engineWindow = dynamic_cast<Window *>(&window);
    if (!engineWindow) {
        Exception::ThrowInvalidArgumentException("DXRenderer(window): not an engine window");
    }
    return *engineWindow;
}

// The reference dynamic_cast throws std::bad_cast for a target that does not also derive from
// DXRenderTarget, so every target passed to SetRenderTarget must derive from it.
DXRenderTarget & AsDXTarget(RenderTarget & target)
{
    return dynamic_cast<DXRenderTarget &>(target);
}

const char * YesNo(bool value)
{
    return value ? "Yes" : "No";
}

} // namespace

// The window target must exist before InitDevice, which ends by activating m_pTarget. Viewport and
// transform need the device, and the sink is added last so mode events never reach a half-built
// renderer.
DXRenderer::DXRenderer(GraphicsWindow & window)
    : Renderer(window), m_pEngineWindow(&EngineWindow(window)), m_Factory(*this)
{
    m_pWindowTarget = new DXWindowRenderTarget(*this);
    m_pTarget = m_pWindowTarget.Get();
    CreateDirect3D();
    InitDevice();
    UpdateViewport();
    UpdateTransform();
    m_pEngineWindow->AddSink(*this);
}

// The window sink is removed first so no mode event arrives during teardown; the device is
// released before the Direct3D object that created it.
DXRenderer::~DXRenderer()
{
    m_pEngineWindow->RemoveSink(*this);
    m_pFragmentShader.Reset();
    m_pTarget.Reset();
    m_pWindowTarget.Reset();
    m_AdapterDescription.clear();
    m_pDevice.Reset();
    m_pDirect3D.Reset();
}

void DXRenderer::Register()
{
    RendererFactory::Instance().RegisterBackEnd(e_RendererTrait::Direct3D8,
                                                [](GraphicsWindow & window, RefCounterPtr<Renderer> & out) {
                                                    out = new DXRenderer(window);
                                                });
}

// Returns on success. Otherwise the result is printed as eight zero-padded hex digits, so a result
// of 0x1234 appears as "0x00001234".
void DXRenderer::ThrowIfFailed(Result result, const std::string & message)
{
    if (!Failed(result)) {
        return;
    }
    std::u16string text = GetErrorText(result);
    if (text.size() > c_MaxErrorTextLength) {
        text.resize(c_MaxErrorTextLength);
    }
    std::ostringstream stream;
    stream << message << " Error: 0x" << std::hex << std::setw(8) << std::setfill('0')
           << static_cast<std::uint32_t>(result) << " (" << CharConv::WToU8(text) << ").";
    throw Exception(stream.str());
}

void DXRenderer::CreateDirect3D()
{
    m_pDirect3D = SoftwareDirect3D::Create(c_SdkVersion);
    if (!m_pDirect3D) {
        throw Exception("Failed to create instance of IDirect3D8.");
    }
}

// Returns the index of the adapter whose monitor handle matches the monitor now holding the
// window, or -1 when the desktop reports no monitor or nothing matches.
int DXRenderer::FindAdapter() const
{
    RefCounterPtr<Monitor> monitor;
    Desktop::Instance().GetWindowMonitor(*m_pEngineWindow, monitor);
    if (!monitor) {
        return -1;
    }
    for (unsigned i = 0; i < m_pDirect3D->GetAdapterCount(); ++i) {
        if (m_pDirect3D->GetAdapterMonitor(i) == monitor->GetHandle()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void DXRenderer::InitDevice()
{
    const int found = FindAdapter();
    // With no matching adapter, the default adapter 0 is used.
    m_Adapter = found < 0 ? 0u : static_cast<unsigned>(found);
    // Adapter caps are read before any device exists so that IsMiddleBufferUsable, called from
    // FillPresentParameters, can test texture caps; the device's own caps replace them after
    // creation.
    m_pDirect3D->GetDeviceCaps(m_Adapter, e_DeviceType::Hardware, m_Caps);
    AdapterIdentifier identifier;
    // When the identifier query fails the description stays empty, and the name test in
    // CheckTextureCaps cannot match.
    if (!Failed(m_pDirect3D->GetAdapterIdentifier(m_Adapter, c_IdentifierNoWhql, identifier))) {
        m_AdapterDescription = identifier.description;
    }
    Window & window = *m_pEngineWindow;
    FillPresentParameters(window.GetVideoMode(), window.IsFullScreen(), window.IsCooperativeMode());
    ThrowIfFailed(m_pDirect3D->CheckDeviceType(m_Adapter, e_DeviceType::Hardware, m_PresentParams.backBufferFormat,
                                               m_PresentParams.backBufferFormat, m_PresentParams.windowed),
                  "Device type (IDirect3DDevice8::CheckDeviceType) is not supported.");
    Result result = c_NotAvailable;
    // Tries hardware, then mixed, then software vertex processing and keeps the first that
    // succeeds; if all three fail, result holds the software attempt's failure, which is thrown
    // below.
    for (unsigned behaviour : {c_HardwareVertexProcessing, c_MixedVertexProcessing, c_SoftwareVertexProcessing}) {
        result = m_pDirect3D->CreateDevice(m_Adapter, e_DeviceType::Hardware, window.GetHandle(), behaviour,
                                           m_PresentParams, m_pDevice);
        if (!Failed(result)) {
            break;
        }
    }
    ThrowIfFailed(result, "Failed to create Direct3D device (IDirect3DDevice8).");
    ThrowIfFailed(m_pDevice->GetDeviceCaps(m_Caps), "Failed to get device caps (IDirect3DDevice8::GetDeviceCaps).");
    SetDefaultRenderStates();
    CheckTextureCaps();
    ActivateTarget(window.GetVideoMode());
}

// The window is windowed unless it is full screen and not cooperative: fullScreen true with
// cooperative false gives exclusive mode, and cooperative true stays windowed.
void DXRenderer::FillPresentParameters(const VideoMode & mode, bool fullScreen, bool cooperative)
{
    DisplayMode desktop;
    ThrowIfFailed(m_pDirect3D->GetAdapterDisplayMode(m_Adapter, desktop), "Cannot get adapter display mode.");
    bool windowed = !(fullScreen && !cooperative);
    // During InitDevice there is no device yet, so this test only runs on resets; FindAdapter
    // returning -1 also counts as another adapter.
    if (m_pDevice && !windowed) {
        // A window moved to another adapter's monitor is presented windowed.
        windowed = static_cast<int>(m_Adapter) != FindAdapter();
    }
    // The flag is overwritten with the usability result, so it also turns true when caps or
    // performance rule the buffer out. Once it is true, IsMiddleBufferUsable returns false, so it
    // stays true.
    const bool middle = IsMiddleBufferUsable();
    m_MiddleBufferDisabled = !middle;

    PresentParameters params;
    // In exclusive mode with the middle buffer, the back buffer takes the desktop's size, so an
    // 800x600 mode on a 1920x1080 desktop gets a 1920x1080 back buffer. Otherwise it takes the
    // mode's size, and its format is always the desktop's.
    const bool desktopSized = !windowed && middle;
    params.backBufferWidth = desktopSized ? desktop.width : static_cast<unsigned>(mode.GetWidth());
    params.backBufferHeight = desktopSized ? desktop.height : static_cast<unsigned>(mode.GetHeight());
    params.backBufferFormat = desktop.format;
    params.backBufferCount = 1;
    params.deviceWindow = m_pEngineWindow->GetHandle();
    params.windowed = windowed;
    params.fullScreenRefreshRate = 0;
    params.multiSampleType = 0;
    params.enableAutoDepthStencil = false;
    params.flags = 0;
    // With vsync, a windowed device copies on vsync and a full-screen one discards at interval
    // one. Without vsync, full screen presents immediately.
    if (m_VSync) {
        params.swapEffect = windowed ? e_SwapEffect::CopyVSync : e_SwapEffect::Discard;
        params.presentationInterval = windowed ? c_PresentIntervalDefault : c_PresentIntervalOne;
    } else {
        params.swapEffect = e_SwapEffect::Discard;
        params.presentationInterval = windowed ? c_PresentIntervalDefault : c_PresentIntervalImmediate;
    }
    m_PresentParams = params;
}

bool DXRenderer::IsMiddleBufferUsable()
{
    // Any size counts as usable when power-of-two textures are not required, or when the
    // conditional non-power-of-two cap is present.
    const bool anySize = (m_Caps.textureCaps & c_TextureCapsPow2) == 0 ||
                         (m_Caps.textureCaps & c_TextureCapsNonPow2Conditional) != 0;
    PerformanceProfiler & profiler = GetProfiler();
    return !m_MiddleBufferDisabled && anySize && profiler.GetSlownessLevel() < c_SlownessLimit &&
           !profiler.IsLowPerformance("") && !SystemDataStorage::Instance().Xml().GetValue(c_MiddleBufferKey, false);
}

// Runs once. It marks a device change so DoDeviceChange resets with the new parameters, and saves
// the key so later runs start without the buffer.
void DXRenderer::DisableMiddleBuffer()
{
    if (m_MiddleBufferDisabled) {
        return;
    }
    m_MiddleBufferDisabled = true;
    m_DeviceChangePending = true;
    WriteFrameworkRecord(e_LogRecord::Info, "Middle buffer is disabled because of slow GPU.");
    SystemDataStorage & storage = SystemDataStorage::Instance();
    storage.Xml().SetValue(c_MiddleBufferKey, true);
    storage.Save();
}

// Turns off depth test, lighting, culling and texture wrapping for all eight coordinate sets. Runs
// after device creation and after each successful Reset.
void DXRenderer::SetDefaultRenderStates()
{
    m_pDevice->SetRenderState(e_RenderState::ZEnable, 0);
    m_pDevice->SetRenderState(e_RenderState::Lighting, 0);
    m_pDevice->SetRenderState(e_RenderState::CullMode, static_cast<unsigned>(e_Cull::None));
    for (int wrap = static_cast<int>(e_RenderState::Wrap0); wrap <= static_cast<int>(e_RenderState::Wrap7); ++wrap) {
        m_pDevice->SetRenderState(static_cast<e_RenderState>(wrap), 0);
    }
}

void DXRenderer::CheckTextureCaps()
{
    const bool pow2 = (m_Caps.textureCaps & c_TextureCapsPow2) != 0;
    m_FullNonPow2 = !pow2;
    // Example: with both the power-of-two and conditional flags set, m_FullNonPow2 is false and
    // m_ConditionalNonPow2 is true.
    m_ConditionalNonPow2 = !pow2 || (m_Caps.textureCaps & c_TextureCapsNonPow2Conditional) != 0;
    // That chip's drivers claim sizes they cannot sample.
    if (m_AdapterDescription.find("UniChrome") != std::string::npos) {
        m_FullNonPow2 = false;
        m_ConditionalNonPow2 = false;
    }
}

void DXRenderer::ActivateTarget(const VideoMode & mode)
{
    AsDXTarget(*m_pTarget).Activate(mode, m_PresentParams);
}

void DXRenderer::ResetDevice(const VideoMode & mode, bool fullScreen, bool cooperative)
{
    // Sampled before the attempt: a failed Reset counts toward the time limit only when the device
    // was in the not-reset state. A still-lost device just returns, and BeginScene tries again.
    const bool notReset = m_pDevice->TestCooperativeLevel() == c_DeviceNotReset;
    // Sinks are told before Reset so they can release default-pool resources.
    DeviceEvents().Signal(&DXRendererEventSink::OnDeviceLost, *this);
    FillPresentParameters(mode, fullScreen, cooperative);
    const Result result = m_pDevice->Reset(m_PresentParams);
    // On success, render states and sink resources are restored, viewport and projection are
    // recomputed, the failure timer is cleared and the target is activated again.
    if (!Failed(result)) {
        SetDefaultRenderStates();
        DeviceEvents().Signal(&DXRendererEventSink::OnDeviceReset, *this);
        UpdateViewport();
        UpdateTransform();
        m_FirstFailedReset = -1.0;
        ActivateTarget(mode);
        // Activating sets a new device render target, which takes the whole target as its
        // viewport: the projection's viewport comes back on top.
        UpdateViewport();
        return;
    }
    if (!notReset) {
        return;
    }
    // Example: a first failure at 100 s stores 100; a failure at 160.5 s is more than 60 s later
    // and throws; any success sets the timer back to -1.
    const double now = GetGraphicsTime();
    if (m_FirstFailedReset < 0.0) {
        m_FirstFailedReset = now;
    }
    if (now - m_FirstFailedReset > c_ResetFailureLimit) {
        ThrowIfFailed(result, "Failed to change device parameters (IDirect3DDevice8::Reset).");
    }
}

// Does nothing when unchanged; otherwise it resets with the window's current mode so the present
// parameters take the new swap effect and interval.
void DXRenderer::SetVSync(bool vsync)
{
    if (vsync == m_VSync) {
        return;
    }
    m_VSync = vsync;
    Window & window = *m_pEngineWindow;
    ResetDevice(window.GetVideoMode(), window.IsFullScreen(), window.IsCooperativeMode());
}

// Deactivates the old target before switching, and a null target selects the window target. The
// previous target is returned so the caller can restore it.
RefCounterPtr<RenderTarget> DXRenderer::SetRenderTarget(RenderTarget * target)
{
    AsDXTarget(*m_pTarget).Deactivate();
    RefCounterPtr<RenderTarget> previous = m_pTarget;
    m_pTarget = target ? target : static_cast<RenderTarget *>(m_pWindowTarget.Get());
    ActivateTarget(m_pEngineWindow->GetVideoMode());
    UpdateViewport();
    UpdateTransform();
    return previous;
}

bool DXRenderer::BeginScene()
{
    Window & window = *m_pEngineWindow;
    Result level = m_pDevice->TestCooperativeLevel();
    // This fires on every BeginScene while the device stays lost, and ResetDevice fires it again
    // before resetting, so sinks can receive OnDeviceLost several times in a row.
    if (level == c_DeviceLost) {
        DeviceEvents().Signal(&DXRendererEventSink::OnDeviceLost, *this);
        window.SetActiveOverride(false);
        return false;
    }
    if (level == c_DeviceNotReset) {
        ResetDevice(window.GetVideoMode(), window.IsFullScreen(), window.IsCooperativeMode());
        level = m_pDevice->TestCooperativeLevel();
    }
    // Any level other than OK skips the frame and marks the window inactive; only a successful
    // begin marks it active.
    if (level != c_Ok) {
        window.SetActiveOverride(false);
        return false;
    }
    window.SetActiveOverride(true);
    m_pDevice->BeginScene();
    FireBegin2DScene();
    return true;
}

void DXRenderer::EndScene()
{
    // The base class's end-of-scene work runs before the device closes the scene.
    Renderer::EndScene();
    m_pDevice->EndScene();
}

void DXRenderer::Clear(const Color & color)
{
    // Packs the colour as ARGB: a=255, r=16, g=32, b=48 gives 0xFF102030. Only the render target
    // is cleared, with depth 1 and stencil 0.
    const std::uint32_t argb = static_cast<std::uint32_t>(color.a) << 24 | static_cast<std::uint32_t>(color.r) << 16 |
                               static_cast<std::uint32_t>(color.g) << 8 | color.b;
    m_pDevice->Clear(0, nullptr, c_ClearTarget, argb, 1.0f, 0);
}

void DXRenderer::Display()
{
    // The target may change while presenting (a failed middle buffer resets it): keep it.
    RefCounterPtr<RenderTarget> target = m_pTarget;
    const bool presented = AsDXTarget(*target).Present();
    // AfterDisplay is told the frame reached the screen only when presenting succeeded on the
    // window target.
    AfterDisplay(presented && target.Get() == m_pWindowTarget.Get());
    // The slowness check only applies in full screen while the middle buffer is still enabled.
    if (m_MiddleBufferDisabled || !m_pEngineWindow->IsFullScreen()) {
        return;
    }
    PerformanceProfiler & profiler = GetProfiler();
    if (profiler.GetSlownessLevel() < c_SlownessLimit && !profiler.IsLowPerformance("")) {
        return;
    }
    DisableMiddleBuffer();
}

PointT<float> DXRenderer::SetOffset(const PointT<float> & offset)
{
    // The offset moves both the viewport and the projection, so both are recomputed.
    const PointT<float> previous = Renderer::SetOffset(offset);
    UpdateViewport();
    UpdateTransform();
    return previous;
}

bool DXRenderer::SetFragmentShader(FragmentShader * shader)
{
    // Draws still waiting in a batch were made for the program set before.
    EventSourceT<RendererEventSink>::Signal(&RendererEventSink::OnBeforeRenderModifiersChange, *this);
    m_pFragmentShader = shader;
    if (!shader) {
        m_pDevice->SetPixelShader(0);
        return true;
    }
    // Compiles lazily: the source is assembled and a pixel shader is created once, then cached on
    // the shader as compiled data so later calls reuse its handle.
    auto * compiled = dynamic_cast<DXCompiledPixelShaderData *>(shader->GetCompiledData());
    if (!compiled) {
        std::vector<std::uint32_t> tokens;
        unsigned handle = 0;
        if (!Failed(AssembleShader(shader->GetDXSourceCode(), 0, tokens, nullptr)) &&
            !Failed(m_pDevice->CreatePixelShader(tokens.data(), tokens.size(), handle))) {
            compiled = new DXCompiledPixelShaderData(*m_pDevice, handle);
            shader->SetCompiledData(*compiled);
        }
    }
    const unsigned handle = compiled ? compiled->GetHandle() : 0;
    m_pDevice->SetPixelShader(handle);
    // When assembly or creation fails, handle 0 is set, which removes any pixel shader, and false
    // is returned.
    return handle != 0;
}

std::string DXRenderer::GetDeviceInfo()
{
    std::ostringstream info;
    info << m_AdapterDescription << "\n";
    // Integer division by 1048576 reports whole megabytes, rounded down.
    info << "AvailableTextureMem: " << m_pDevice->GetAvailableTextureMem() / 1048576 << " MB\n";
    info << "D3DDEVTYPE_HAL: " << YesNo(m_Caps.deviceType == e_DeviceType::Hardware) << "\n";
    info << "D3DPTEXTURECAPS_POW2: " << YesNo((m_Caps.textureCaps & c_TextureCapsPow2) != 0) << "\n";
    info << "D3DPTEXTURECAPS_NONPOW2CONDITIONAL: "
         << YesNo((m_Caps.textureCaps & c_TextureCapsNonPow2Conditional) != 0) << "\n";
    // The major version comes from bits 8 to 15 and the minor version from the low byte, so a
    // value ending in 0x0104 prints "1.4".
    info << "Pixel Shader: " << ((m_Caps.pixelShaderVersion >> 8) & 0xFF) << "." << (m_Caps.pixelShaderVersion & 0xFF)
         << "\n";
    return info.str();
}

void DXRenderer::DoDeviceChange()
{
    // m_DeviceChangePending starts true, so the first call always resets once; later calls reset
    // only after DisableMiddleBuffer.
    if (!m_DeviceChangePending) {
        return;
    }
    m_DeviceChangePending = false;
    Window & window = *m_pEngineWindow;
    ResetDevice(window.GetVideoMode(), window.IsFullScreen(), window.IsCooperativeMode());
    GetProfiler().RecheckPerformance(5.0f);
}

void DXRenderer::OnWorldProjectionChanged(WorldProjection & projection, unsigned flags)
{
    Renderer::OnWorldProjectionChanged(projection, flags);
    // Notifications that arrive before the device exists only update the base class.
    if (!m_pDevice) {
        return;
    }
    if (flags & c_ProjectionViewChanged) {
        UpdateTransform();
    }
    if (flags & c_ProjectionViewportChanged) {
        UpdateViewport();
    }
}

void DXRenderer::OnWindowChangeModeRequest(Window &, const VideoModeEvent & event)
{
    // Resets with the requested mode and flags rather than the window's current ones.
    ResetDevice(event.mode, event.fullScreen, event.cooperativeMode);
}

void DXRenderer::OnWindowModeChanged(Window &, int)
{
    // The default projection follows the mode through the graphics window's own event.
    if (m_pDevice->TestCooperativeLevel() == c_Ok) {
        UpdateViewport();
        UpdateTransform();
    }
}

void DXRenderer::UpdateViewport()
{
    RectT<float> view;
    GetMapRects(nullptr, &view);
    const RectT<float> shifted = ShiftRectangle(view, GetOffset());
    // a is the offset-shifted view with its edges floored, b is the unshifted view rounded to
    // whole pixels, and their intersection keeps the shifted view inside the original.
    const RectT<int> a(static_cast<int>(std::floor(shifted.left)), static_cast<int>(std::floor(shifted.top)),
                       static_cast<int>(std::floor(shifted.right)), static_cast<int>(std::floor(shifted.bottom)));
    const RectT<int> b(static_cast<int>(std::floor(view.left + 0.5f)), static_cast<int>(std::floor(view.top + 0.5f)),
                       static_cast<int>(std::floor(view.right + 0.5f)),
                       static_cast<int>(std::floor(view.bottom + 0.5f)));
    RectT<int> c;
    a.Intersect(b, c);
    Viewport viewport;
    // Negative edges are clamped to 0 and the size shrinks to match: c.left=-10 and c.right=790
    // give x=0 and width 790.
    viewport.x = static_cast<unsigned>(std::max(0, c.left));
    viewport.y = static_cast<unsigned>(std::max(0, c.top));
    viewport.width = static_cast<unsigned>(std::max(0, c.right - std::max(0, c.left)));
    viewport.height = static_cast<unsigned>(std::max(0, c.bottom - std::max(0, c.top)));
    viewport.minZ = 0.0f;
    viewport.maxZ = 1.0f;
    m_pDevice->SetViewport(viewport);
}

// The device puts pixel centres on whole numbers: the world is moved by half a pixel, so that
// a world edge falls on a pixel's edge and a texel on a pixel, whatever world the projection
// shows (a unit square stretched over the window as well as a world of the window's pixels).
void DXRenderer::UpdateTransform()
{
    RectT<float> world;
    RectT<float> window;
    GetMapRects(&world, &window);
    // Example: a unit-wide world over an 800-pixel window moves by 0.5/800 = 0.000625, and an
    // 800-unit world moves by 0.5. An empty window skips the shift and avoids dividing by zero.
    if (window.GetWidth() > 0.0f && window.GetHeight() > 0.0f) {
        const float halfX = 0.5f * world.GetWidth() / window.GetWidth();
        const float halfY = 0.5f * world.GetHeight() / window.GetHeight();
        world = RectT<float>(world.left + halfX, world.top + halfY, world.right + halfX, world.bottom + halfY);
    }
    const PointT<float> offset = GetOffset();
    const float width = world.right - world.left;
    const float height = world.bottom - world.top;
    // The offset is a fraction of the world's size. A positive value moves the left or top edge,
    // and a negative one moves the right or bottom edge: a width of 800 with offset.x 0.25 moves
    // left by 200.
    if (offset.x >= 0.0f) {
        world.left += width * offset.x;
    } else {
        world.right += width * offset.x;
    }
    if (offset.y >= 0.0f) {
        world.top += height * offset.y;
    } else {
        world.bottom += height * offset.y;
    }
    // Passing world.bottom as the lower bound and world.top as the upper bound puts world.top at
    // the viewport's top edge.
    m_pDevice->SetTransform(e_Transform::Projection,
                            MatrixOrthoOffCenterLH(world.left, world.right, world.bottom, world.top, -1.0f, 1.0f));
}

} // namespace zyn::impl
