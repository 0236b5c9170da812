#pragma once

#include "engine/graphics/gl/GLGraphicFactory.h"
#include "engine/graphics/gl/GLTextureTargetInfo.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/shell/Window.h"

#include <memory>
#include <string>

namespace zyn::impl {

class GLContextSDL;

// The OpenGL back end: a context on the engine window's SDL window, fixed-function drawing
// of the batchers' quads, textures and render targets. Texture targets are drawn into the
// lower-left corner of the back buffer and copied into their texture on Display.
class GLRenderer : public Renderer, private WindowEventSink {
public:
    // The graphics window must be an engine window. Throws when no context can be made on it.
    explicit GLRenderer(GraphicsWindow & window);
    ~GLRenderer() override;

    // Lets RendererFactory create this back end for the OpenGL trait.
    static void Register();

    std::string GetName() const override { return "OpenGL"; }
    // Failure is ignored: the driver keeps its own setting.
    void SetVSync(bool vsync) override;
    GraphicFactory & GetGraphicFactory() override { return m_Factory; }
    RenderTarget * GetRenderTarget() override { return m_pTarget.Get(); }
    // Makes the target current and applies the viewport and projection for its size.
    RefCounterPtr<RenderTarget> SetRenderTarget(RenderTarget * target) override;
    bool BeginScene() override;
    // Clears the current viewport only.
    void Clear(const Color & color) override;
    void Display() override;
    PointT<float> SetOffset(const PointT<float> & offset) override;
    std::string GetDeviceInfo() override;

    // False when the context cannot be made current; GL calls must then be skipped.
    bool MakeCurrent();
    // Swaps the window's buffers; false when there is no context or it cannot be made current.
    bool SwapBuffers();
    // At least 2.
    int GetTextureUnitCount();
    // The record for compressed pixel types or the UseCompression trait, or the other one.
    const GLTextureTargetInfo & GetTargetInfo(bool compressed) const
    {
        return compressed ? m_CompressedInfo : m_UncompressedInfo;
    }
    // GL_MAX_TEXTURE_SIZE, 1024 when the driver leaves it unset.
    int GetMaxTextureSize();
    // The window's frame buffer in pixels.
    PointT<int> GetBackBufferSize() const;
    // name with its "GL_" prefix.
    static bool IsExtensionSupported(const char * name);
    bool CheckRuntimeCompression(bool powerOfTwo, GLenum target);

protected:
    void OnWorldProjectionChanged(WorldProjection & projection, unsigned flags) override;

private:
    void OnWindowModeChanged(Window &, int) override;
    void ChooseTargetInfos();
    void SetBaseState();
    void ApplyViewport();
    void ApplyProjection();
    bool IsTextureTargetCurrent() const;

    GLGraphicFactory m_Factory;
    RefCounterPtr<Window> m_pEngineWindow;
    std::unique_ptr<GLContextSDL> m_pContext;
    int m_TextureUnits = -1;
    GLTextureTargetInfo m_CompressedInfo;
    GLTextureTargetInfo m_UncompressedInfo;
    RefCounterPtr<RenderTarget> m_pWindowTarget;
    RefCounterPtr<RenderTarget> m_pTarget;
};

} // namespace zyn::impl
