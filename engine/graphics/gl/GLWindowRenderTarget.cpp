/*
 * Answers the window's video-mode size and presents by having the renderer swap the window's
 * buffers.
 */
#include "engine/graphics/gl/GLWindowRenderTarget.h"

#include "engine/graphics/gl/GLRenderer.h"

namespace zyn::impl {

PointT<int> GLWindowRenderTarget::GetSize() const
{
    return m_Renderer.GetWindow().GetVideoModeSize();
}

bool GLWindowRenderTarget::Present()
{
    return m_Renderer.SwapBuffers();
}

} // namespace zyn::impl
