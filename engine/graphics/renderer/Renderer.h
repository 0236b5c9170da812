#pragma once

#include "engine/graphics/timing/FrameTimeMeter.h"
#include "engine/graphics/timing/PerformanceProfiler.h"
#include "engine/graphics/timing/RendererClock.h"
#include "engine/graphics/view/GraphicsWindow.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/runtime/Color.h"
#include "engine/runtime/EventSource.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/Rect.h"
#include "engine/runtime/RefCounter.h"
#include "engine/runtime/ZPosition.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zyn {

class FragmentShader;
class GraphicFactory;
class RenderTarget;
class Renderer;
class Texture;

class RendererEventSink {
public:
    virtual ~RendererEventSink() = default;
    // A 2D scene began (a successful BeginScene).
    virtual void OnBegin2DScene(Renderer &) {}
    // EndScene, before the back end closes the scene.
    virtual void OnEnd2DScene(Renderer &) {}
    // Before the back end applies a projection change; flags as WorldProjectionEventSink's.
    virtual void OnBeforeProjectionChange(Renderer &, unsigned) {}
    // Before the global alpha or the render offset changes.
    virtual void OnBeforeRenderModifiersChange(Renderer &) {}
    // After the window target was presented.
    virtual void OnAfterDisplay(Renderer &) {}
};

// The engine's abstract drawing device, one per game window. It owns what every back end
// shares: the projections, the clocks, frame timing and profiler, the draw-order counters,
// the texture-memory accounting and the named data. A frame is BeginScene, drawing,
// EndScene, Display.
class Renderer : public virtual RefCounter,
                 public EventSourceT<RendererEventSink>,
                 protected WorldProjectionEventSink,
                 private GraphicsWindowEventSink {
public:
    explicit Renderer(GraphicsWindow & window);
    Renderer(const Renderer &) = delete;
    Renderer & operator=(const Renderer &) = delete;
    ~Renderer() override;

    virtual std::string GetName() const = 0;
    virtual void SetVSync(bool vsync) = 0;
    virtual GraphicFactory & GetGraphicFactory() = 0;
    // The current target, never null.
    virtual RenderTarget * GetRenderTarget() = 0;
    // Null selects the window target; returns the previous target.
    virtual RefCounterPtr<RenderTarget> SetRenderTarget(RenderTarget * target) = 0;
    // False: the device cannot draw now; the caller skips drawing and EndScene.
    virtual bool BeginScene() = 0;
    // Signals OnEnd2DScene; back ends then close the frame.
    virtual void EndScene();
    // Fills the current target within the current viewport.
    virtual void Clear(const Color & color) = 0;
    // Clears the whole window area under the default projection, then restores the current one.
    virtual void ClearScene(const Color & color);
    // Presents the current target, then calls AfterDisplay.
    virtual void Display() = 0;
    // Signals OnBeforeRenderModifiersChange, stores the factor for every vertex alpha,
    // returns the previous one.
    virtual float SetGlobalAlpha(float alpha);
    // Signals OnBeforeRenderModifiersChange, stores the offset (a fraction of the view's size),
    // returns the previous one; back ends re-apply viewport and projection.
    virtual PointT<float> SetOffset(const PointT<float> & offset);
    // Null switches shading off; false when shaders are not supported.
    virtual bool SetFragmentShader(FragmentShader * shader);
    // Several lines describing the device.
    virtual std::string GetDeviceInfo() = 0;
    // Applies a device change that a back end keeps pending.
    virtual void DoDeviceChange() {}

    GraphicsWindow & GetWindow() const { return *m_pWindow; }
    WorldProjection & GetWorldProjection() const { return *m_pProjection; }
    WorldProjection & GetDefaultProjection() const { return *m_pDefaultProjection; }
    // Makes a projection current (null: the default one) and returns the previous one.
    RefCounterPtr<WorldProjection> SetWorldProjection(WorldProjection * projection);
    // The current projection's mapping for the size of the current render target.
    bool GetMapRects(RectT<float> * world, RectT<float> * window);

    PerformanceProfiler & GetProfiler() { return m_Profiler; }
    RendererClock & GetMainClock() const { return *m_pMainClock; }
    const std::vector<RefCounterPtr<RendererClock>> & GetClocks() const { return m_Clocks; }
    // A new clock that advances after every displayed frame until released.
    void CreateClock(RefCounterPtr<RendererClock> & out);
    // A clock the renderer does not hold, or null, is ignored.
    void ReleaseClock(RendererClock * clock);
    // Every clock takes a step of dt, as after a displayed frame: paused clocks stand, a clock
    // just paused or resumed skips this one step.
    void AdvanceClocks(float dt);

    float GetGlobalAlpha() const { return m_GlobalAlpha; }
    const PointT<float> & GetOffset() const { return m_Offset; }

    // A screen starts drawing: screen + 1, object 0.
    const ScreenZPosition & NextScreenZPosition();
    // An object is drawn: object + 1.
    const ObjectZPosition & NextObjectZPosition();
    const ObjectZPosition & GetZPosition() const { return m_ZPosition; }
    // Whether the window showed the frame numbered frame, or a later one, before anything asked
    // the game to end (the window's close, a quit signal). A frame presented while the end is
    // asked reached no player: the player who closed the window had not seen it, and the game
    // takes the request before it would draw again.
    bool HasShownFrame(std::int32_t frame) const { return m_LastShownFrame && *m_LastShownFrame >= frame; }

    void OnTextureCreate(Texture & texture);
    void OnTextureDestroy(Texture & texture);
    int GetTakenTextureMemory() const { return m_TakenTextureMemory; }
    int GetPeakTextureMemory() const { return m_PeakTextureMemory; }

    // Renderer-wide objects parked by other modules; not owned.
    void SetData(const std::string & key, void * value) { m_NamedData[key] = value; }
    void * GetData(const std::string & key) const;
    bool HasData(const std::string & key) const { return m_NamedData.count(key) != 0; }

protected:
    // Signals OnBeforeProjectionChange; back ends then apply the current projection.
    void OnWorldProjectionChanged(WorldProjection & projection, unsigned flags) override;
    // Back ends call this after a successful BeginScene.
    void FireBegin2DScene();
    // Called at the end of Display: advances time when the window target was presented (a
    // present that failed presented nothing).
    void AfterDisplay(bool windowPresented);
    // r moved by (-offset.x * width of r, -offset.y * height of r).
    static RectT<float> ShiftRectangle(const RectT<float> & r, const PointT<float> & offset);

private:
    void OnGraphicsWindowModeChanged(GraphicsWindow & window) override;

    RefCounterPtr<GraphicsWindow> m_pWindow;
    RefCounterPtr<WorldProjection> m_pDefaultProjection;
    RefCounterPtr<WorldProjection> m_pProjection;
    ObjectZPosition m_ZPosition;
    ScreenZPosition m_ScreenZPosition;
    std::optional<std::int32_t> m_LastShownFrame;
    std::unique_ptr<FrameTimeMeter> m_pFrameTimeMeter;
    RefCounterPtr<RendererClock> m_pMainClock;
    std::vector<RefCounterPtr<RendererClock>> m_Clocks;
    std::vector<RefCounterPtr<RendererClock>> m_ClockSnapshot;
    PerformanceProfiler m_Profiler;
    std::int32_t m_TakenTextureMemory = 0;
    std::int32_t m_PeakTextureMemory = 0;
    std::map<std::string, void *> m_NamedData;
    float m_GlobalAlpha = 1.0f;
    PointT<float> m_Offset;
};

} // namespace zyn
