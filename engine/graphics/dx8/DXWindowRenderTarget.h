#pragma once

#include "engine/graphics/dx8/DXRenderTarget.h"
#include "engine/graphics/dx8/DXRendererEventSink.h"
#include "engine/graphics/renderer/RenderTarget.h"
#include "engine/platform/dx8/SoftwareBuffer.h"
#include "engine/platform/dx8/SoftwareTexture.h"

namespace zyn::impl {

class DXRenderer;

// The window as a render target. When the back buffer is larger than the game's mode, the
// frame is drawn into a middle texture of the mode's size and stretched over the back
// buffer when presented.
class DXWindowRenderTarget : public RenderTarget, public DXRenderTarget, public DXRendererEventSink {
public:
    explicit DXWindowRenderTarget(DXRenderer & renderer);
    ~DXWindowRenderTarget() override;

    // The window's video-mode size, not the back buffer's.
    PointT<int> GetSize() const override;
    void Activate(const VideoMode & windowMode, dx8::PresentParameters & params) override;
    void Deactivate() override;
    // False when the device did not show the frame, or a middle buffer that failed was
    // given up instead (its frame is lost).
    bool Present() override;

    bool IsMiddleBufferInUse() const { return m_pMiddleTexture && m_pMiddleQuad; }
    dx8::SoftwareTexture * GetMiddleTexture() const { return m_pMiddleTexture.Get(); }

private:
    void OnDeviceLost(DXRenderer & renderer) override;
    bool SetUpMiddleBuffer(const VideoMode & windowMode, const dx8::PresentParameters & params);
    bool CreateMiddleBuffer(const VideoMode & windowMode, const dx8::PresentParameters & params);
    void ReleaseMiddleBuffer();
    void BackBufferAsTarget();
    void MiddleTextureAsTarget();
    void DrawMiddleBuffer();

    DXRenderer & m_Renderer;
    RefCounterPtr<dx8::SoftwareTexture> m_pMiddleTexture;
    RefCounterPtr<dx8::SoftwareBuffer> m_pMiddleQuad;
    bool m_MiddleFailed = false;
};

} // namespace zyn::impl
