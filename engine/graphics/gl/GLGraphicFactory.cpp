/*
 * Creates the OpenGL back end's primitive renderers, textures and texture render targets, each
 * built on the factory's renderer, and answers size queries by asking that renderer or its window.
 * Every creator stores the new object in the caller's reference-counted pointer rather than
 * returning it, so the caller's previous object in that pointer is replaced.
 */
#include "engine/graphics/gl/GLGraphicFactory.h"

#include "engine/graphics/gl/GLPrimitiveRenderer.h"
#include "engine/graphics/gl/GLRenderer.h"
#include "engine/graphics/gl/GLTexture.h"
#include "engine/graphics/gl/GLTextureRenderTarget.h"

namespace zyn::impl {

void GLGraphicFactory::CreatePrimitiveRenderer(unsigned vertexCount, unsigned vertexSize, unsigned vertexFormat,
                                               RefCounterPtr<PrimitiveRenderer> & out)
{
    out = new GLPrimitiveRenderer(m_Renderer, vertexCount, vertexSize, vertexFormat);
}

unsigned GLGraphicFactory::GetMaxTextureSize()
{
    // The renderer's answer is at least 1, because it falls back to 1024 when the query fails or
    // the context cannot be made current, so the cast to unsigned cannot wrap a negative value.
    return static_cast<unsigned>(m_Renderer.GetMaxTextureSize());
}

PointT<int> GLGraphicFactory::GetWindowSize()
{
    return m_Renderer.GetWindow().GetVideoModeSize();
}

void GLGraphicFactory::CreateTexture(int traits, Image & image, const RectT<int> & rect, RefCounterPtr<Texture> & out)
{
    out = new GLTexture(m_Renderer, traits, image, rect);
}

void GLGraphicFactory::CreateTexture(int traits, Image & image, unsigned frameCount, RefCounterPtr<Texture> & out)
{
    out = new GLTexture(m_Renderer, traits, image, frameCount);
}

void GLGraphicFactory::CreateTexture(int traits, const PointT<int> & size, e_PixelType type,
                                     RefCounterPtr<Texture> & out)
{
    out = new GLTexture(m_Renderer, traits, size, type);
}

void GLGraphicFactory::CreateTextureRenderTarget(bool keep, const PointT<int> & size,
                                                 RefCounterPtr<TextureRenderTarget> & out)
{
    out = new GLTextureRenderTarget(m_Renderer, keep, size);
}

} // namespace zyn::impl
