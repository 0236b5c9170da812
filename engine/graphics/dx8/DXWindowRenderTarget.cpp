/*
 * Presents frames to the window, using a middle buffer when the back buffer's size differs from
 * the game's video mode. Activate builds or reuses a render-target texture of the mode's size,
 * plus a quad covering the back buffer, and points the device at the texture. Present then
 * stretches the texture onto the back buffer before the device's own Present. The texture lives in
 * the default pool, so the device-lost event releases it, and a middle buffer that could not be
 * made is dealt with by the next Present.
 */
#include "engine/graphics/dx8/DXWindowRenderTarget.h"

#include "engine/graphics/dx8/DXRenderer.h"
#include "engine/platform/dx8/DeviceHelpers.h"

#include <cstring>

namespace zyn::impl {
namespace {

using namespace dx8;

// Position plus one texture coordinate: five floats of 4 bytes each, which is the 20-byte stride.
constexpr unsigned c_QuadFvf = c_FvfXyz | c_FvfTex1;
constexpr unsigned c_QuadStride = 20;

void SetStage(SoftwareDevice & device, unsigned stage, e_StageState state, unsigned value)
{
    device.SetTextureStageState(stage, state, value);
}

} // namespace

DXWindowRenderTarget::DXWindowRenderTarget(DXRenderer & renderer) : m_Renderer(renderer)
{
    // Paired with RemoveSink in the destructor, so device events reach this object only while it
    // lives.
    m_Renderer.EventSourceT<DXRendererEventSink>::AddSink(*this);
}

DXWindowRenderTarget::~DXWindowRenderTarget()
{
    m_Renderer.EventSourceT<DXRendererEventSink>::RemoveSink(*this);
}

PointT<int> DXWindowRenderTarget::GetSize() const
{
    return m_Renderer.GetEngineWindow().GetVideoModeSize();
}

void DXWindowRenderTarget::Activate(const VideoMode & windowMode, PresentParameters & params)
{
    // A failure is only recorded here; the next Present acts on it.
    m_MiddleFailed = !SetUpMiddleBuffer(windowMode, params);
}

void DXWindowRenderTarget::Deactivate()
{
    // Leaving always points the device back at the back buffer.
    BackBufferAsTarget();
    m_MiddleFailed = false;
}

void DXWindowRenderTarget::BackBufferAsTarget()
{
    SoftwareDevice & device = m_Renderer.GetDevice();
    RefCounterPtr<SoftwareSurface> back;
    device.GetBackBuffer(0, e_BackBuffer::Mono, back);
    device.SetRenderTarget(back.Get(), nullptr);
}

void DXWindowRenderTarget::MiddleTextureAsTarget()
{
    RefCounterPtr<SoftwareSurface> level;
    m_pMiddleTexture->GetSurfaceLevel(0, level);
    m_Renderer.GetDevice().SetRenderTarget(level.Get(), nullptr);
}

void DXWindowRenderTarget::ReleaseMiddleBuffer()
{
    m_pMiddleTexture.Reset();
    m_pMiddleQuad.Reset();
}

bool DXWindowRenderTarget::SetUpMiddleBuffer(const VideoMode & windowMode, const PresentParameters & params)
{
    // Starts from the back buffer so nothing still draws into a texture that may be released
    // below.
    BackBufferAsTarget();
    const bool sameSize = params.backBufferWidth == static_cast<unsigned>(windowMode.GetWidth()) &&
                          params.backBufferHeight == static_cast<unsigned>(windowMode.GetHeight());
    if (sameSize) {
        // Equal sizes need no stretch, so any old middle buffer is dropped.
        ReleaseMiddleBuffer();
        return true;
    }
    if (m_pMiddleTexture) {
        SurfaceDesc desc;
        m_pMiddleTexture->GetLevelDesc(0, desc);
        // A texture of another size or format is dropped together with its quad, and both are made
        // again below.
        if (desc.width != static_cast<unsigned>(windowMode.GetWidth()) ||
            desc.height != static_cast<unsigned>(windowMode.GetHeight()) || desc.format != params.backBufferFormat) {
            ReleaseMiddleBuffer();
        }
    }
    if (!CreateMiddleBuffer(windowMode, params)) {
        // A half-built buffer is released so IsMiddleBufferInUse stays false.
        ReleaseMiddleBuffer();
        return false;
    }
    MiddleTextureAsTarget();
    return true;
}

bool DXWindowRenderTarget::CreateMiddleBuffer(const VideoMode & windowMode, const PresentParameters & params)
{
    SoftwareDevice & device = m_Renderer.GetDevice();
    // The texture is made only when none is kept. It is a default-pool render target, which is why
    // a lost device must release it.
    if (!m_pMiddleTexture &&
        Failed(device.CreateTexture(static_cast<unsigned>(windowMode.GetWidth()),
                                    static_cast<unsigned>(windowMode.GetHeight()), 1, c_UsageRenderTarget,
                                    params.backBufferFormat, e_Pool::Default, m_pMiddleTexture))) {
        return false;
    }
    // A kept quad already holds its vertices.
    if (m_pMiddleQuad) {
        return true;
    }
    if (Failed(device.CreateVertexBuffer(4 * c_QuadStride, 0, c_QuadFvf, e_Pool::Managed, m_pMiddleQuad))) {
        return false;
    }
    const float w = static_cast<float>(params.backBufferWidth);
    const float h = static_cast<float>(params.backBufferHeight);
    // Each vertex is x, y, z, u, v, and the quad covers the back buffer with corners shifted by
    // half a pixel so texel centres meet pixel centres; for 800x600, x runs from -0.5 to 799.5.
    // The vertex order suits the two-triangle strip drawn in DrawMiddleBuffer.
    const float quad[4][5] = {
        {-0.5f, h - 0.5f, 0.0f, 0.0f, 1.0f},
        {w - 0.5f, h - 0.5f, 0.0f, 1.0f, 1.0f},
        {-0.5f, -0.5f, 0.0f, 0.0f, 0.0f},
        {w - 0.5f, -0.5f, 0.0f, 1.0f, 0.0f},
    };
    std::uint8_t * data = nullptr;
    if (Failed(m_pMiddleQuad->Lock(0, 0, &data, 0))) {
        return false;
    }
    std::memcpy(data, quad, sizeof(quad));
    m_pMiddleQuad->Unlock();
    return true;
}

bool DXWindowRenderTarget::Present()
{
    if (m_MiddleFailed) {
        // The renderer is asked to give up the middle buffer and the frame is not shown; the flag
        // is cleared so this happens only once.
        m_Renderer.DisableMiddleBuffer();
        m_MiddleFailed = false;
        return false;
    }
    DrawMiddleBuffer();
    // True unless the device's Present fails.
    return !Failed(m_Renderer.GetDevice().Present(nullptr, nullptr, nullptr, nullptr));
}

void DXWindowRenderTarget::DrawMiddleBuffer()
{
    if (!IsMiddleBufferInUse()) {
        return;
    }
    SoftwareDevice & device = m_Renderer.GetDevice();
    device.BeginScene();
    // The stretch draws into the back buffer with a viewport and an orthographic projection of its
    // full size, with the top at y 0.
    BackBufferAsTarget();
    const PresentParameters & params = m_Renderer.GetPresentParameters();
    Viewport whole;
    whole.width = params.backBufferWidth;
    whole.height = params.backBufferHeight;
    device.SetViewport(whole);
    device.SetTransform(e_Transform::Projection,
                        MatrixOrthoOffCenterLH(0.0f, static_cast<float>(params.backBufferWidth),
                                               static_cast<float>(params.backBufferHeight), 0.0f, -1.0f, 1.0f));
    device.SetTransform(e_Transform::View, Matrix::Identity());
    device.SetStreamSource(0, m_pMiddleQuad.Get(), c_QuadStride);
    device.SetVertexShader(c_QuadFvf);
    device.SetTexture(0, m_pMiddleTexture.Get());
    SetStage(device, 0, e_StageState::MinFilter, static_cast<unsigned>(e_Filter::Linear));
    SetStage(device, 0, e_StageState::MagFilter, static_cast<unsigned>(e_Filter::Linear));
    SetStage(device, 0, e_StageState::AddressU, static_cast<unsigned>(e_Address::Clamp));
    SetStage(device, 0, e_StageState::AddressV, static_cast<unsigned>(e_Address::Clamp));
    // Stage 0 passes the texture colour straight through, and stages 1 and 2 and alpha blending
    // are off, so earlier state does not mix into the copy.
    SetStage(device, 0, e_StageState::ColorOp, static_cast<unsigned>(e_TextureOp::SelectArg1));
    SetStage(device, 0, e_StageState::ColorArg1, static_cast<unsigned>(e_TextureArg::Texture));
    SetStage(device, 0, e_StageState::AlphaOp, static_cast<unsigned>(e_TextureOp::Disable));
    for (unsigned stage = 1; stage <= 2; ++stage) {
        SetStage(device, stage, e_StageState::ColorOp, static_cast<unsigned>(e_TextureOp::Disable));
        SetStage(device, stage, e_StageState::AlphaOp, static_cast<unsigned>(e_TextureOp::Disable));
    }
    device.SetRenderState(e_RenderState::AlphaBlendEnable, 0);
    device.DrawPrimitive(e_Primitive::TriangleStrip, 0, 2);
    // Unbinds the texture before it becomes the render target again.
    device.SetTexture(0, nullptr);
    // The next frame draws into the middle texture again, with the renderer's own transform and
    // viewport restored.
    MiddleTextureAsTarget();
    m_Renderer.UpdateTransform();
    m_Renderer.UpdateViewport();
    device.EndScene();
}

void DXWindowRenderTarget::OnDeviceLost(DXRenderer &)
{
    // The default-pool texture must go before the reset, and the device is pointed at the back
    // buffer so it no longer holds the texture's surface.
    ReleaseMiddleBuffer();
    BackBufferAsTarget();
}

} // namespace zyn::impl
