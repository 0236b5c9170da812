#pragma once

#include "engine/graphics/dx8/DXGraphicFactory.h"
#include "engine/graphics/dx8/DXRendererEventSink.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/platform/dx8/SoftwareDevice.h"
#include "engine/platform/dx8/SoftwareDirect3D.h"
#include "engine/runtime/EventSource.h"
#include "engine/shell/Window.h"

#include <string>

namespace zyn::impl {

class DXWindowRenderTarget;

// The Direct3D-style back end over the software device. In full screen it draws through a
// middle buffer (a texture of the game's mode stretched over a back buffer of the desktop's
// size) unless the machine proved too slow for it; lost devices are reset, and resets that
// keep failing for over 60 seconds are an error.
class DXRenderer : public Renderer, public EventSourceT<DXRendererEventSink>, private WindowEventSink {
public:
    // The graphics window must be an engine Window. Throws when no device can be made.
    explicit DXRenderer(GraphicsWindow & window);
    ~DXRenderer() override;

    // Lets RendererFactory create this back end for the Direct3D 8 trait.
    static void Register();

    std::string GetName() const override { return "Direct3D8"; }
    void SetVSync(bool vsync) override;
    GraphicFactory & GetGraphicFactory() override { return m_Factory; }
    RenderTarget * GetRenderTarget() override { return m_pTarget.Get(); }
    RefCounterPtr<RenderTarget> SetRenderTarget(RenderTarget * target) override;
    bool BeginScene() override;
    void EndScene() override;
    void Clear(const Color & color) override;
    void Display() override;
    PointT<float> SetOffset(const PointT<float> & offset) override;
    bool SetFragmentShader(FragmentShader * shader) override;
    std::string GetDeviceInfo() override;
    void DoDeviceChange() override;

    Window & GetEngineWindow() const { return *m_pEngineWindow; }
    dx8::SoftwareDevice & GetDevice() const { return *m_pDevice; }
    const dx8::Caps & GetCaps() const { return m_Caps; }
    const std::string & GetAdapterDescription() const { return m_AdapterDescription; }
    const dx8::PresentParameters & GetPresentParameters() const { return m_PresentParams; }
    // Textures of any size; at least with clamped addressing and no mip maps.
    bool IsFullNonPow2() const { return m_FullNonPow2; }
    bool IsConditionalNonPow2() const { return m_ConditionalNonPow2; }
    bool IsMiddleBufferDisabled() const { return m_MiddleBufferDisabled; }
    bool IsDeviceChangePending() const { return m_DeviceChangePending; }

    // Gives the middle buffer up for good (the system data remembers it).
    void DisableMiddleBuffer();
    void UpdateViewport();
    void UpdateTransform();
    // Throws message + " Error: 0x..." + " (" + the result's text + ")." for a failure.
    static void ThrowIfFailed(dx8::Result result, const std::string & message);

protected:
    void OnWorldProjectionChanged(WorldProjection & projection, unsigned flags) override;

private:
    void OnWindowChangeModeRequest(Window & window, const VideoModeEvent & event) override;
    void OnWindowModeChanged(Window & window, int change) override;

    void CreateDirect3D();
    int FindAdapter() const;
    void FillPresentParameters(const VideoMode & mode, bool fullScreen, bool cooperative);
    void InitDevice();
    void ResetDevice(const VideoMode & mode, bool fullScreen, bool cooperative);
    void SetDefaultRenderStates();
    void CheckTextureCaps();
    bool IsMiddleBufferUsable();
    void ActivateTarget(const VideoMode & mode);
    EventSourceT<DXRendererEventSink> & DeviceEvents() { return *this; }

    RefCounterPtr<Window> m_pEngineWindow;
    DXGraphicFactory m_Factory;
    RefCounterPtr<dx8::SoftwareDirect3D> m_pDirect3D;
    RefCounterPtr<dx8::SoftwareDevice> m_pDevice;
    unsigned m_Adapter = 0;
    std::string m_AdapterDescription;
    dx8::Caps m_Caps;
    dx8::PresentParameters m_PresentParams;
    bool m_FullNonPow2 = false;
    bool m_ConditionalNonPow2 = false;
    bool m_VSync = false;
    bool m_MiddleBufferDisabled = false;
    bool m_DeviceChangePending = true;
    RefCounterPtr<DXWindowRenderTarget> m_pWindowTarget;
    RefCounterPtr<RenderTarget> m_pTarget;
    RefCounterPtr<FragmentShader> m_pFragmentShader;
    double m_FirstFailedReset = -1.0;
};

} // namespace zyn::impl
