#include "engine/graphics/gl/GLWindowRenderTarget.h"

#include "engine/graphics/gl/GLRenderer.h"

namespace zyn::impl {

PointT<int> GLWindowRenderTarget::GetSize() const
{
    return m_Renderer.GetWindow().GetVideoModeSize();
}

void GLWindowRenderTarget::Present()
{
    m_Renderer.SwapBuffers();
}

} // namespace zyn::impl
