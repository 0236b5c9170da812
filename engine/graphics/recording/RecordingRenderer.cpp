#include "engine/graphics/recording/RecordingRenderer.h"

#include "engine/graphics/Image.h"
#include "engine/graphics/recording/RecordingPrimitiveRenderer.h"
#include "engine/graphics/recording/RecordingTexture.h"

#include <utility>

namespace zyn::impl {

RecordingRenderTarget::RecordingRenderTarget(RecordingRenderer & renderer, bool keep, const PointT<int> & size)
    : m_pTexture(new RecordingTexture(renderer, keep ? c_TextureKeepImages : 0, size, e_PixelType::RGBX8))
{
}

PointT<int> RecordingRenderTarget::GetSize() const
{
    return m_pTexture->GetPieceSize(0);
}

e_PixelType RecordingRenderTarget::GetPixelType() const
{
    e_PixelType type = e_PixelType::RGBX8;
    m_pTexture->GetPixelType(type);
    return type;
}

void RecordingGraphicFactory::CreatePrimitiveRenderer(unsigned vertexCount, unsigned vertexSize, unsigned vertexFormat,
                                                      RefCounterPtr<PrimitiveRenderer> & out)
{
    out = new RecordingPrimitiveRenderer(m_Renderer, vertexCount, vertexSize, vertexFormat);
}

PointT<int> RecordingGraphicFactory::GetWindowSize()
{
    return m_Renderer.GetWindow().GetVideoModeSize();
}

void RecordingGraphicFactory::CreateTexture(int traits, Image & image, const RectT<int> & rect,
                                            RefCounterPtr<Texture> & out)
{
    out = new RecordingTexture(m_Renderer, traits, image, rect);
}

void RecordingGraphicFactory::CreateTexture(int traits, Image & image, unsigned frameCount,
                                            RefCounterPtr<Texture> & out)
{
    out = new RecordingTexture(m_Renderer, traits, image, frameCount);
}

void RecordingGraphicFactory::CreateTexture(int traits, const PointT<int> & size, e_PixelType type,
                                            RefCounterPtr<Texture> & out)
{
    out = new RecordingTexture(m_Renderer, traits, size, type);
}

void RecordingGraphicFactory::CreateTextureRenderTarget(bool keep, const PointT<int> & size,
                                                        RefCounterPtr<TextureRenderTarget> & out)
{
    out = new RecordingRenderTarget(m_Renderer, keep, size);
}

RecordingRenderer::RecordingRenderer(GraphicsWindow & window)
    : Renderer(window), m_Factory(*this), m_pWindowTarget(new RecordingWindowTarget(window))
{
    m_pTarget = m_pWindowTarget;
}

RefCounterPtr<RenderTarget> RecordingRenderer::SetRenderTarget(RenderTarget * target)
{
    RefCounterPtr<RenderTarget> previous = m_pTarget;
    m_pTarget = target ? target : m_pWindowTarget.Get();
    return previous;
}

bool RecordingRenderer::BeginScene()
{
    if (m_DeviceLost) {
        return false;
    }
    RecordCall(e_Call::BeginScene, Color());
    FireBegin2DScene();
    return true;
}

void RecordingRenderer::EndScene()
{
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
    RecordCall(e_Call::Draw, Color());
}

void RecordingRenderer::OnWorldProjectionChanged(WorldProjection & projection, unsigned flags)
{
    Renderer::OnWorldProjectionChanged(projection, flags);
    RecordCall(e_Call::ProjectionChange, Color(static_cast<std::uint8_t>(flags), 0, 0, 0));
}

void RecordingRenderer::RecordCall(e_Call call, const Color & color)
{
    CallRecord record{call, color, RectT<float>(), RectT<float>()};
    if (call == e_Call::Clear || call == e_Call::ProjectionChange) {
        GetMapRects(&record.world, &record.window);
    }
    m_Calls.push_back(record);
}

} // namespace zyn::impl
