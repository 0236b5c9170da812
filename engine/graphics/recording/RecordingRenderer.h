#pragma once

#include "engine/graphics/GraphicFactory.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/RenderingParams.h"

#include <string>
#include <vector>

namespace zyn::impl {

class RecordingRenderer;

// One draw call as the device would have received it.
struct DrawRecord {
    const PrimitiveRenderer * primitiveRenderer = nullptr;
    unsigned vertexFormat = 0;
    unsigned first = 0;
    unsigned count = 0;
    // The params without their textures: a record holds no texture reference, since every
    // texture holds its renderer and the log would keep both alive.
    RenderingParams params;
    const Texture * texture1 = nullptr;
    const Texture * texture2 = nullptr;
    float globalAlpha = 1.0f;
    // The vertices drawn, as bytes of the vertex format.
    std::vector<unsigned char> vertices;

    template <class Vertex>
    const Vertex & VertexAt(unsigned index) const
    {
        return reinterpret_cast<const Vertex *>(vertices.data())[index];
    }
};

// The window as a render target.
class RecordingWindowTarget : public RenderTarget {
public:
    explicit RecordingWindowTarget(GraphicsWindow & window) : m_Window(window) {}
    PointT<int> GetSize() const override { return m_Window.GetVideoModeSize(); }

private:
    GraphicsWindow & m_Window;
};

// A texture render target of the recording back end; a displayed frame makes it ready.
class RecordingRenderTarget : public TextureRenderTarget {
public:
    RecordingRenderTarget(RecordingRenderer & renderer, bool keep, const PointT<int> & size);

    PointT<int> GetSize() const override;
    bool IsTextureReady() const override { return m_Ready; }
    e_PixelType GetPixelType() const override;
    Texture & GetTexture() override { return *m_pTexture; }
    float GetTexelOffset() const override { return 0.0f; }

    void MarkReady() { m_Ready = true; }

private:
    RefCounterPtr<Texture> m_pTexture;
    bool m_Ready = false;
};

class RecordingGraphicFactory : public GraphicFactory {
public:
    explicit RecordingGraphicFactory(RecordingRenderer & renderer) : m_Renderer(renderer) {}

    void CreatePrimitiveRenderer(unsigned vertexCount, unsigned vertexSize, unsigned vertexFormat,
                                 RefCounterPtr<PrimitiveRenderer> & out) override;
    unsigned GetMaxTextureSize() override { return 2048; }
    PointT<int> GetWindowSize() override;
    void CreateTexture(int traits, Image & image, const RectT<int> & rect, RefCounterPtr<Texture> & out) override;
    void CreateTexture(int traits, Image & image, unsigned frameCount, RefCounterPtr<Texture> & out) override;
    void CreateTexture(int traits, const PointT<int> & size, e_PixelType type, RefCounterPtr<Texture> & out) override;
    void CreateTextureRenderTarget(bool keep, const PointT<int> & size,
                                   RefCounterPtr<TextureRenderTarget> & out) override;

private:
    RecordingRenderer & m_Renderer;
};

// A complete back end in memory: textures keep their layout, primitive renderers keep their
// vertex buffers, and every draw call and frame step is logged in order, so that drawing
// code can be tested without a device.
class RecordingRenderer : public Renderer {
public:
    // Frame steps and other calls that reach the device, in order.
    enum class e_Call : int { BeginScene, EndScene, Clear, Display, Draw, ProjectionChange };

    struct CallRecord {
        e_Call call;
        // Clear: the colour; ProjectionChange: the flags in color.r.
        Color color;
        // Clear and ProjectionChange: the current projection's mapping then.
        RectT<float> world;
        RectT<float> window;
    };

    explicit RecordingRenderer(GraphicsWindow & window);

    std::string GetName() const override { return "Recording"; }
    void SetVSync(bool vsync) override { m_VSync = vsync; }
    GraphicFactory & GetGraphicFactory() override { return m_Factory; }
    RenderTarget * GetRenderTarget() override { return m_pTarget.Get(); }
    RefCounterPtr<RenderTarget> SetRenderTarget(RenderTarget * target) override;
    bool BeginScene() override;
    void EndScene() override;
    void Clear(const Color & color) override;
    void Display() override;
    std::string GetDeviceInfo() override { return "Recording renderer\nno device"; }

    bool GetVSync() const { return m_VSync; }
    // Simulates a lost device: BeginScene answers false.
    void SetDeviceLost(bool lost) { m_DeviceLost = lost; }

    const std::vector<DrawRecord> & GetDrawLog() const { return m_Draws; }
    const std::vector<CallRecord> & GetCallLog() const { return m_Calls; }
    void ClearLogs();

    void Record(DrawRecord && record);

    // Exposed for tests of frame timing.
    using Renderer::AfterDisplay;
    using Renderer::ShiftRectangle;

protected:
    void OnWorldProjectionChanged(WorldProjection & projection, unsigned flags) override;

private:
    void RecordCall(e_Call call, const Color & color);

    RecordingGraphicFactory m_Factory;
    RefCounterPtr<RenderTarget> m_pWindowTarget;
    RefCounterPtr<RenderTarget> m_pTarget;
    std::vector<DrawRecord> m_Draws;
    std::vector<CallRecord> m_Calls;
    bool m_VSync = false;
    bool m_DeviceLost = false;
};

} // namespace zyn::impl
