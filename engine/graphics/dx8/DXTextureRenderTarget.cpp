/*
 * Drawing lands in the back buffer, and on Present the target's area is copied from its top-left
 * corner into a DXTexture. The texture's pixel type follows the back buffer's format, and
 * EnsureTexture replaces the texture when that format changes. The constructor's call makes sure a
 * texture exists for GetSize and GetTexture.
 */
#include "engine/graphics/dx8/DXTextureRenderTarget.h"

#include "engine/graphics/dx8/DXFormats.h"
#include "engine/graphics/dx8/DXRenderer.h"
#include "engine/graphics/dx8/DXTexture.h"
#include "engine/graphics/textures/TextureTraits.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FrameworkLog.h"

namespace zyn::impl {

using namespace dx8;

DXTextureRenderTarget::DXTextureRenderTarget(DXRenderer & renderer, bool keep, const PointT<int> & size)
    : m_Renderer(renderer), m_Keep(keep), m_Size(size)
{
    EnsureTexture();
}

PointT<int> DXTextureRenderTarget::GetSize() const
{
    // The laid-out size of piece 0, which is also the area copied each frame.
    return m_pTexture->GetPieceSize(0);
}

void DXTextureRenderTarget::EnsureTexture()
{
    SoftwareDevice & device = m_Renderer.GetDevice();
    RefCounterPtr<SoftwareSurface> back;
    DXRenderer::ThrowIfFailed(device.GetBackBuffer(0, e_BackBuffer::Mono, back), "Cannot get back buffer.");
    SurfaceDesc desc;
    DXRenderer::ThrowIfFailed(back->GetDesc(desc), "Cannot get back buffer surface description.");
    const e_PixelType type = RenderTargetPixelTypeOf(desc.format);
    // A texture of matching format is kept; a new format replaces it, and the old picture with it.
    if (m_pTexture && type == m_PixelType) {
        return;
    }
    // The keep flag becomes c_TextureKeepImages in the texture's traits.
    m_pTexture = new DXTexture(m_Renderer, m_Keep ? c_TextureKeepImages : 0, m_Size, type);
    m_PixelType = type;
}

bool DXTextureRenderTarget::Present()
{
    // Cleared first, so any failure below leaves the target not ready.
    m_Ready = false;
    try {
        EnsureTexture();
        m_Ready = CopyBackBuffer();
    } catch (const Exception &) {
        // The exception wrote its log line; the texture keeps its old picture, not ready.
    }
    return m_Ready;
}

bool DXTextureRenderTarget::CopyBackBuffer()
{
    SoftwareDevice & device = m_Renderer.GetDevice();
    RefCounterPtr<SoftwareSurface> back;
    if (Failed(device.GetBackBuffer(0, e_BackBuffer::Mono, back))) {
        WriteFrameworkRecord(e_LogRecord::Warning, "Cannot get back buffer.");
        return false;
    }
    // EnsureTexture only ever stores a DXTexture, which is why this cast holds.
    SoftwareTexture * texture = static_cast<DXTexture &>(*m_pTexture).GetDeviceTexture(0);
    RefCounterPtr<SoftwareSurface> surface;
    if (!texture || Failed(texture->GetSurfaceLevel(0, surface))) {
        WriteFrameworkRecord(e_LogRecord::Warning, "Cannot get texture surface.");
        return false;
    }
    const PointT<int> size = m_pTexture->GetPieceSize(0);
    const RectT<int> rect(0, 0, size.x, size.y);
    const PointT<int> origin;
    // The piece's rectangle, taken from the back buffer's origin, lands at the texture's origin.
    const Result result = device.CopyRects(back.Get(), &rect, 1, surface.Get(), &origin);
    if (Failed(result)) {
        WriteFrameworkRecord(e_LogRecord::Warning, "Cannot copy back buffer to texture.");
        return false;
    }
    return true;
}

} // namespace zyn::impl
