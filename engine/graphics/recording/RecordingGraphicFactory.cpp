/*
 * Builds each device object of the recording back end by passing the renderer it was given to the
 * matching recording class. It also reports the window size from that renderer's window. Each
 * creation assigns a new object to the out pointer, replacing whatever it held.
 */
#include "engine/graphics/recording/RecordingGraphicFactory.h"

#include "engine/graphics/recording/RecordingPrimitiveRenderer.h"
#include "engine/graphics/recording/RecordingRenderTarget.h"
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/graphics/recording/RecordingTexture.h"

namespace zyn::impl {

void RecordingGraphicFactory::CreatePrimitiveRenderer(unsigned vertexCount, unsigned vertexSize, unsigned vertexFormat,
                                                      RefCounterPtr<PrimitiveRenderer> & out)
{
    // The vertex buffer is a plain in-memory array, and every draw made through it is logged on
    // m_Renderer.
    out = new RecordingPrimitiveRenderer(m_Renderer, vertexCount, vertexSize, vertexFormat);
}

PointT<int> RecordingGraphicFactory::GetWindowSize()
{
    // Reads the current video mode on each call, so a mode change on the window shows up at once.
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
    // frameCount is passed on as given; the texture itself treats 0 as one frame.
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
    // The target builds its own RGBX8 texture, and keep only decides whether that texture gets the
    // keep-images trait.
    out = new RecordingRenderTarget(m_Renderer, keep, size);
}

} // namespace zyn::impl
