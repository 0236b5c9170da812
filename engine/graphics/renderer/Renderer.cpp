/*
 * Implements the renderer state shared by all back ends. Changes that affect drawing (alpha,
 * offset, projection, scene end) first signal RendererEventSink listeners, so batched work is
 * flushed under the old state. After each presented frame, AfterDisplay measures frame time, feeds
 * the profiler, advances the clocks and moves the z-position counters to the next frame. Texture
 * creation and destruction adjust the taken and peak memory totals, which are reported when the
 * renderer is destroyed.
 */
#include "engine/graphics/renderer/Renderer.h"

#include "engine/graphics/renderer/RenderTarget.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/graphics/timing/GraphicsTime.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/PlatformServices.h"

#include <algorithm>
#include <sstream>

namespace zyn {
namespace {

constexpr double c_BytesPerMegabyte = 1048576.0;

RectT<float> WindowWorldRect(const GraphicsWindow & window)
{
    const PointT<int> size = window.GetVideoModeSize();
    return RectT<float>(0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y));
}

std::string Megabytes(std::int32_t bytes)
{
    std::ostringstream text;
    // Bytes as fractional megabytes; for example, 3145728 gives 3.
    text << bytes / c_BytesPerMegabyte;
    return text.str();
}

} // namespace

Renderer::Renderer(GraphicsWindow & window) : m_pWindow(&window), m_Profiler(window)
{
    // The default projection covers the window's video-mode size. The constructor makes it current
    // at once, so m_pProjection is not null afterwards.
    m_pDefaultProjection = new WorldProjection(WindowWorldRect(window));
    SetWorldProjection(m_pDefaultProjection.Get());
    CreateClock(m_pMainClock);
    m_pWindow->GraphicsEvents().AddSink(*this);
}

Renderer::~Renderer()
{
    m_pProjection->RemoveSink(*this);
    m_pWindow->GraphicsEvents().RemoveSink(*this);
    WriteFrameworkRecord(e_LogRecord::Info, "Peak texture memory usage: " + Megabytes(m_PeakTextureMemory) + " MB");
    // A nonzero balance means the memory reported at creation exceeded the memory reported at
    // destruction.
    if (m_TakenTextureMemory != 0) {
        WriteFrameworkRecord(e_LogRecord::Error, "Not all textures were destroyed! Texture memory leaks: " +
                                                     Megabytes(m_TakenTextureMemory) + " MB");
    }
}

void Renderer::EndScene()
{
    Signal(&RendererEventSink::OnEnd2DScene, *this);
}

void Renderer::ClearScene(const Color & color)
{
    // The window area is cleared under the default projection. The caller's projection, kept alive
    // by the returned pointer, is then restored.
    RefCounterPtr<WorldProjection> kept = SetWorldProjection(m_pDefaultProjection.Get());
    Clear(color);
    SetWorldProjection(kept.Get());
}

float Renderer::SetGlobalAlpha(float alpha)
{
    // Listeners are signalled before the value changes, so pending draws are flushed with the old
    // alpha.
    Signal(&RendererEventSink::OnBeforeRenderModifiersChange, *this);
    const float previous = m_GlobalAlpha;
    m_GlobalAlpha = alpha;
    return previous;
}

PointT<float> Renderer::SetOffset(const PointT<float> & offset)
{
    Signal(&RendererEventSink::OnBeforeRenderModifiersChange, *this);
    const PointT<float> previous = m_Offset;
    m_Offset = offset;
    return previous;
}

bool Renderer::SetFragmentShader(FragmentShader *)
{
    return false;
}

RefCounterPtr<WorldProjection> Renderer::SetWorldProjection(WorldProjection * projection)
{
    // Setting the current projection again returns it without signalling, so nothing is flushed.
    if (projection && projection == m_pProjection.Get()) {
        return m_pProjection;
    }
    // Null always counts as a change, even while the default projection is current.
    RefCounterPtr<WorldProjection> previous = m_pProjection;
    if (previous) {
        previous->RemoveSink(*this);
    }
    // Null falls back to the default projection. The new projection is subscribed, and listeners
    // are told that both view and viewport changed.
    m_pProjection = projection ? projection : m_pDefaultProjection.Get();
    m_pProjection->AddSink(*this);
    OnWorldProjectionChanged(*m_pProjection, c_ProjectionViewChanged | c_ProjectionViewportChanged);
    return previous;
}

bool Renderer::GetMapRects(RectT<float> * world, RectT<float> * window)
{
    return m_pProjection->GetMapRects(GetRenderTarget()->GetSize(), world, window);
}

void Renderer::OnWorldProjectionChanged(WorldProjection &, unsigned flags)
{
    Signal(&RendererEventSink::OnBeforeProjectionChange, *this, flags);
}

void Renderer::FireBegin2DScene()
{
    Signal(&RendererEventSink::OnBegin2DScene, *this);
}

void Renderer::CreateClock(RefCounterPtr<RendererClock> & out)
{
    out = new RendererClock();
    m_Clocks.push_back(out);
}

void Renderer::ReleaseClock(RendererClock * clock)
{
    const auto found = std::find_if(m_Clocks.begin(), m_Clocks.end(),
                                    [clock](const RefCounterPtr<RendererClock> & c) { return c.Get() == clock; });
    // Only the renderer's reference is dropped; a null clock, or one the renderer does not hold,
    // is ignored.
    if (clock && found != m_Clocks.end()) {
        m_Clocks.erase(found);
    }
}

void Renderer::AdvanceClocks(float dt)
{
    // A tick listener may create or release clocks: walk a counted snapshot and skip the
    // clocks released meanwhile. The snapshot's storage is kept, so that a frame allocates
    // nothing; a nested advance takes a snapshot of its own.
    std::vector<RefCounterPtr<RendererClock>> snapshot;
    snapshot.swap(m_ClockSnapshot);
    snapshot.assign(m_Clocks.begin(), m_Clocks.end());
    for (const RefCounterPtr<RendererClock> & clock : snapshot) {
        // Clocks created during this walk are not in the snapshot, so they first advance on the
        // next frame.
        if (std::find(m_Clocks.begin(), m_Clocks.end(), clock) != m_Clocks.end()) {
            clock->SetFrameTime(dt);
        }
    }
    snapshot.clear();
    snapshot.swap(m_ClockSnapshot);
}

void Renderer::AfterDisplay(bool windowPresented)
{
    if (!windowPresented) {
        return;
    }
    Signal(&RendererEventSink::OnAfterDisplay, *this);
    if (!m_pFrameTimeMeter) {
        // The meter is created lazily, on the first presented frame, from the current graphics
        // time.
        m_pFrameTimeMeter.reset(new FrameTimeMeter(GetGraphicsTime()));
    }
    const float dt = m_pFrameTimeMeter->Measure(GetGraphicsTime());
    m_Profiler.OnFrameTime(dt);
    AdvanceClocks(dt);
    // Frames presented after a quit request are not recorded as shown, which is what HasShownFrame
    // relies on.
    if (!PlatformServices::IsQuitRequested()) {
        m_LastShownFrame = m_ZPosition.frame;
    }
    // Each frame restarts the screen and object counters; for example, frame 7 at screen 3 becomes
    // frame 8, screen 0, object 0.
    ++m_ZPosition.frame;
    m_ZPosition.screen = 0;
    m_ZPosition.object = 0;
}

const ScreenZPosition & Renderer::NextScreenZPosition()
{
    ++m_ZPosition.screen;
    m_ZPosition.object = 0;
    // The screen position is copied into its own member, so the returned reference stays fixed
    // while objects are counted.
    m_ScreenZPosition.frame = m_ZPosition.frame;
    m_ScreenZPosition.screen = m_ZPosition.screen;
    return m_ScreenZPosition;
}

const ObjectZPosition & Renderer::NextObjectZPosition()
{
    ++m_ZPosition.object;
    return m_ZPosition;
}

void Renderer::OnTextureCreate(Texture & texture)
{
    TextureMemoryInfo info;
    texture.GetMemoryInfo(info);
    m_TakenTextureMemory += info.memoryBytes;
    // Memory is counted from the texture's own report at creation and at destruction, so both
    // reports must agree for the total to return to zero.
    m_PeakTextureMemory = std::max(m_PeakTextureMemory, m_TakenTextureMemory);
    std::ostringstream line;
    line << "Texture created " << texture.GetName() << ": " << info.memoryBytes << " bytes, "
         << "pixel size: " << info.texelSize << "(" << info.imagePixelSize << ") [";
    for (std::size_t i = 0; i < info.textureSizes.size(); ++i) {
        line << (i == 0 ? "" : ",") << "(" << info.textureSizes[i].x << "x" << info.textureSizes[i].y << ")";
    }
    line << "]";
    WriteFrameworkRecord(e_LogRecord::Info, line.str());
}

void Renderer::OnTextureDestroy(Texture & texture)
{
    TextureMemoryInfo info;
    texture.GetMemoryInfo(info);
    m_TakenTextureMemory -= info.memoryBytes;
}

void * Renderer::GetData(const std::string & key) const
{
    const auto found = m_NamedData.find(key);
    return found == m_NamedData.end() ? nullptr : found->second;
}

RectT<float> Renderer::ShiftRectangle(const RectT<float> & r, const PointT<float> & offset)
{
    // The offset is a fraction of the rect's size: an offset of (0.5, 0) on an 800-wide rect moves
    // it 400 to the left.
    return r.Offset(PointT<float>(-offset.x * r.GetWidth(), -offset.y * r.GetHeight()));
}

void Renderer::OnGraphicsWindowModeChanged(GraphicsWindow & window)
{
    // Only the default projection follows the window's new video-mode size; other projections keep
    // their world rects.
    m_pDefaultProjection->GetWorldView().SetWorldRect(WindowWorldRect(window));
}

} // namespace zyn
