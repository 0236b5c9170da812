#pragma once

#include "engine/graphics/recording/RecordingGraphicFactory.h"
#include "engine/graphics/renderer/RenderTarget.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/renderer/RenderingParams.h"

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
