#pragma once

#include "engine/graphics/gl/GLRenderTarget.h"
#include "engine/graphics/renderer/RenderTarget.h"

namespace zyn::impl {

class GLRenderer;

// The window's back buffer. It does not hold its renderer, which owns it.
class GLWindowRenderTarget : public RenderTarget, public GLRenderTarget {
public:
    explicit GLWindowRenderTarget(GLRenderer & renderer) : m_Renderer(renderer) {}

    // The window's video-mode size.
    PointT<int> GetSize() const override;
    bool IsTextureTarget() const override { return false; }
    bool Present() override;

private:
    GLRenderer & m_Renderer;
};

} // namespace zyn::impl
