/*
 * Each factory method creates a back-end object bound to the renderer and hands it out through the
 * out reference. The size queries read the device caps and the engine window's video mode.
 */
#include "engine/graphics/dx8/DXGraphicFactory.h"

#include "engine/graphics/dx8/DXPrimitiveRenderer.h"
#include "engine/graphics/dx8/DXRenderer.h"
#include "engine/graphics/dx8/DXTexture.h"
#include "engine/graphics/dx8/DXTextureRenderTarget.h"

#include <algorithm>

namespace zyn::impl {

void DXGraphicFactory::CreatePrimitiveRenderer(unsigned vertexCount, unsigned vertexSize, unsigned vertexFormat,
                                               RefCounterPtr<PrimitiveRenderer> & out)
{
    // Reset first, so the caller's old reference is dropped before the new object is built; every
    // Create method in this file does the same.
    out.Reset();
    out = new DXPrimitiveRenderer(m_Renderer, vertexCount, vertexSize, vertexFormat);
}

unsigned DXGraphicFactory::GetMaxTextureSize()
{
    const dx8::Caps & caps = m_Renderer.GetCaps();
    // Caps of 4096x2048 give 2048, so a square texture of that size fits both limits.
    return std::min(caps.maxTextureWidth, caps.maxTextureHeight);
}

PointT<int> DXGraphicFactory::GetWindowSize()
{
    // The video mode size, not the window's client area.
    return m_Renderer.GetEngineWindow().GetVideoModeSize();
}

void DXGraphicFactory::CreateTexture(int traits, Image & image, const RectT<int> & rect, RefCounterPtr<Texture> & out)
{
    out.Reset();
    out = new DXTexture(m_Renderer, traits, image, rect);
}

void DXGraphicFactory::CreateTexture(int traits, Image & image, unsigned frameCount, RefCounterPtr<Texture> & out)
{
    out.Reset();
    out = new DXTexture(m_Renderer, traits, image, frameCount);
}

void DXGraphicFactory::CreateTexture(int traits, const PointT<int> & size, e_PixelType type,
                                     RefCounterPtr<Texture> & out)
{
    out.Reset();
    out = new DXTexture(m_Renderer, traits, size, type);
}

void DXGraphicFactory::CreateTextureRenderTarget(bool keep, const PointT<int> & size,
                                                 RefCounterPtr<TextureRenderTarget> & out)
{
    out.Reset();
    out = new DXTextureRenderTarget(m_Renderer, keep, size);
}

} // namespace zyn::impl
