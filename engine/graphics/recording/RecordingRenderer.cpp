/*
 * Implements the recording renderer. Frame steps and draws append CallRecords in call order, and
 * draws also append DrawRecords. Display marks a texture target ready before the base
 * after-display handling runs. The window target is created once and used whenever no other target
 * is set.
 */
#include "engine/graphics/recording/RecordingRenderer.h"

#include "engine/graphics/recording/RecordingRenderTarget.h"

#include <utility>

namespace zyn::impl {

RecordingRenderer::RecordingRenderer(GraphicsWindow & window)
    : Renderer(window), m_Factory(*this), m_pWindowTarget(new RecordingWindowTarget(window))
{
    // Drawing starts on the window.
    m_pTarget = m_pWindowTarget;
}

RefCounterPtr<RenderTarget> RecordingRenderer::SetRenderTarget(RenderTarget * target)
{
    RefCounterPtr<RenderTarget> previous = m_pTarget;
    // Null switches back to the window target; the returned pointer keeps the previous target
    // alive for the caller.
    m_pTarget = target ? target : m_pWindowTarget.Get();
    return previous;
}

bool RecordingRenderer::BeginScene()
{
    // A lost device skips both the log entry and the begin-scene event.
    if (m_DeviceLost) {
        return false;
    }
    RecordCall(e_Call::BeginScene, Color());
    FireBegin2DScene();
    return true;
}

void RecordingRenderer::EndScene()
{
    // The base call runs first, so any draws it causes are logged ahead of the EndScene entry.
    Renderer::EndScene();
    RecordCall(e_Call::EndScene, Color());
}

void RecordingRenderer::Clear(const Color & color)
{
    RecordCall(e_Call::Clear, color);
}

void RecordingRenderer::Display()
{
    RecordCall(e_Call::Display, Color());
    // Any other target is taken to be a RecordingRenderTarget, since this back end's factory
    // creates only those.
    const bool windowPresented = m_pTarget == m_pWindowTarget;
    if (!windowPresented) {
        static_cast<RecordingRenderTarget *>(m_pTarget.Get())->MarkReady();
    }
    AfterDisplay(windowPresented);
}

void RecordingRenderer::ClearLogs()
{
    m_Draws.clear();
    m_Calls.clear();
}

void RecordingRenderer::Record(DrawRecord && record)
{
    m_Draws.push_back(std::move(record));
    // Each draw also adds a Draw call entry, so the n-th Draw entry matches the n-th DrawRecord.
    RecordCall(e_Call::Draw, Color());
}

void RecordingRenderer::OnWorldProjectionChanged(WorldProjection & projection, unsigned flags)
{
    Renderer::OnWorldProjectionChanged(projection, flags);
    // The flags are stored in one byte of the colour, so only their low 8 bits are logged.
    RecordCall(e_Call::ProjectionChange, Color(static_cast<std::uint8_t>(flags), 0, 0, 0));
}

void RecordingRenderer::RecordCall(e_Call call, const Color & color)
{
    CallRecord record{call, color, RectT<float>(), RectT<float>()};
    if (call == e_Call::Clear || call == e_Call::ProjectionChange) {
        // Only these entries capture the world and window rectangles of the current mapping; the
        // others keep empty rectangles.
        GetMapRects(&record.world, &record.window);
    }
    m_Calls.push_back(record);
}

} // namespace zyn::impl
