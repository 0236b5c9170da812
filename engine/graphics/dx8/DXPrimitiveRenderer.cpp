/*
 * Draws indexed quads on the software device from a dynamic vertex buffer. The constructor creates
 * the buffer and registers for device events. On device loss both buffers are dropped; on reset
 * the vertex buffer is rebuilt, and DrawQuads rebuilds the index buffer lazily. Callers lock
 * vertices, fill them, run PrepareVertices and unlock. DrawQuads then binds the stream, indices
 * and textures and sets blending, texture stages and the view transform before one indexed draw.
 * Each draw rewrites this state from its params.
 */
#include "engine/graphics/dx8/DXPrimitiveRenderer.h"

#include "engine/graphics/dx8/DXRenderer.h"
#include "engine/graphics/dx8/DXTexture.h"
#include "engine/graphics/renderer/VertexFormat.h"
#include "engine/runtime/Exception.h"

#include <cmath>
#include <cstring>

namespace zyn::impl {
namespace {

using namespace dx8;

// Used only to turn degrees into radians in SetViewTransform.
constexpr float c_Pi = 3.1415927f;
// The vertex format for which PrepareVertices folds the tint into the vertex colours when a second
// texture is set.
constexpr unsigned c_CrossFadeFormat = 0x1b;

unsigned FvfOf(unsigned format)
{
    // Builds the fixed-function vertex flags from the engine format's components; a format with
    // none gives 0.
    unsigned fvf = 0;
    if (HasVertexComponent(format, e_VertexFormat::Position)) {
        fvf |= c_FvfXyz;
    }
    if (HasVertexComponent(format, e_VertexFormat::Color)) {
        fvf |= c_FvfDiffuse;
    }
    if (HasVertexComponent(format, e_VertexFormat::Tex1)) {
        fvf |= c_FvfTex1;
    }
    if (HasVertexComponent(format, e_VertexFormat::Tex2)) {
        fvf |= c_FvfTex2;
    }
    return fvf;
}

e_BlendFactor FactorOf(e_Blend blend)
{
    switch (blend) {
    case e_Blend::One:
        return e_BlendFactor::One;
    case e_Blend::DestColor:
        return e_BlendFactor::DestColor;
    case e_Blend::InvDestColor:
        return e_BlendFactor::InvDestColor;
    case e_Blend::SrcAlpha:
        return e_BlendFactor::SrcAlpha;
    case e_Blend::InvSrcAlpha:
        return e_BlendFactor::InvSrcAlpha;
    case e_Blend::DestAlpha:
        return e_BlendFactor::DestAlpha;
    case e_Blend::InvDestAlpha:
        return e_BlendFactor::InvDestAlpha;
    case e_Blend::SrcAlphaSat:
        return e_BlendFactor::SrcAlphaSat;
    case e_Blend::SrcColor:
        return e_BlendFactor::SrcColor;
    case e_Blend::InvSrcColor:
        return e_BlendFactor::InvSrcColor;
    // Any value without a case maps to the zero factor.
    default:
        return e_BlendFactor::Zero;
    }
}

std::uint32_t Argb(const Color & color, unsigned alpha)
{
    // Alpha goes in the top byte, then red, green and blue: alpha 128 with r=255, g=0, b=16 gives
    // 0x80FF0010.
    return static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(color.r) << 16 |
           static_cast<std::uint32_t>(color.g) << 8 | color.b;
}

SoftwareTexture * DeviceTextureOf(const RefCounterPtr<Texture> & texture, unsigned piece)
{
    // A texture of another back end gives null, which leaves the stage unbound instead of failing.
    auto * dxTexture = dynamic_cast<DXTexture *>(texture.Get());
    return dxTexture ? dxTexture->GetDeviceTexture(piece) : nullptr;
}

// One stage's colour and alpha operations with their arguments.
struct StageProgram {
    e_TextureOp colorOp;
    e_TextureArg colorArg1;
    e_TextureArg colorArg2;
    e_TextureOp alphaOp;
    e_TextureArg alphaArg1;
    e_TextureArg alphaArg2;
};

void SetStage(SoftwareDevice & device, unsigned stage, const StageProgram & p)
{
    device.SetTextureStageState(stage, e_StageState::ColorOp, static_cast<unsigned>(p.colorOp));
    device.SetTextureStageState(stage, e_StageState::ColorArg1, static_cast<unsigned>(p.colorArg1));
    device.SetTextureStageState(stage, e_StageState::ColorArg2, static_cast<unsigned>(p.colorArg2));
    device.SetTextureStageState(stage, e_StageState::AlphaOp, static_cast<unsigned>(p.alphaOp));
    device.SetTextureStageState(stage, e_StageState::AlphaArg1, static_cast<unsigned>(p.alphaArg1));
    device.SetTextureStageState(stage, e_StageState::AlphaArg2, static_cast<unsigned>(p.alphaArg2));
}

void DisableStage(SoftwareDevice & device, unsigned stage)
{
    // Turns off both the colour and the alpha operation of the stage.
    SetStage(device, stage, {e_TextureOp::Disable, e_TextureArg::Texture, e_TextureArg::Current,
                             e_TextureOp::Disable, e_TextureArg::Texture, e_TextureArg::Current});
}

Matrix Translation(float x, float y)
{
    Matrix m;
    // Fills only the translation entries of row 3, as row vectors expect, and leaves the rest as
    // constructed.
    m.m[3][0] = x;
    m.m[3][1] = y;
    return m;
}

} // namespace

DXPrimitiveRenderer::DXPrimitiveRenderer(DXRenderer & renderer, unsigned vertexCount, unsigned vertexSize,
                                         unsigned vertexFormat)
    : PrimitiveRenderer(renderer, vertexCount, vertexSize, vertexFormat), m_pRenderer(&renderer),
      m_Fvf(FvfOf(vertexFormat))
{
    // If creation throws, the sink is never added, and the destructor does not run for a
    // half-built object.
    CreateVertexBuffer();
    renderer.EventSourceT<DXRendererEventSink>::AddSink(*this);
    const std::string & description = renderer.GetAdapterDescription();
    // m_NotXpress is false only when the adapter description contains all three marker strings.
    // That adapter gets the single-stage texture path and no tint folding in PrepareVertices.
    m_NotXpress = !(description.find("RADEON") != std::string::npos &&
                    description.find("XPRESS") != std::string::npos && description.find("200M") != std::string::npos);
}

DXPrimitiveRenderer::~DXPrimitiveRenderer()
{
    // Pairs with the constructor's AddSink, so the renderer stops notifying this object once it is
    // gone.
    m_pRenderer->EventSourceT<DXRendererEventSink>::RemoveSink(*this);
}

void DXPrimitiveRenderer::CreateVertexBuffer()
{
    // Holds all vertices at once; this default-pool buffer is the one OnDeviceLost drops and
    // OnDeviceReset recreates.
    DXRenderer::ThrowIfFailed(m_pRenderer->GetDevice().CreateVertexBuffer(GetVertexCount() * GetVertexSize(),
                                                                          c_UsageDynamic | c_UsageWriteOnly, m_Fvf,
                                                                          e_Pool::Default, m_pVertexBuffer),
                              "Vertex Buffer creation failed.");
}

void DXPrimitiveRenderer::OnDeviceLost(DXRenderer &)
{
    // The managed index buffer is dropped as well; EnsureIndexBuffer rebuilds it on the next
    // DrawQuads.
    m_pVertexBuffer.Reset();
    m_pIndexBuffer.Reset();
}

void DXPrimitiveRenderer::OnDeviceReset(DXRenderer &)
{
    // The reset notification has no caller to take an exception. After a failure m_pVertexBuffer
    // stays null and LockVertices answers null.
    try {
        CreateVertexBuffer();
    } catch (const Exception &) {
        // Logged by the exception; without a buffer nothing is drawn.
    }
}

void DXPrimitiveRenderer::PrepareVertices(void * vertices, unsigned count, const RenderingParams & params,
                                          int sourceOrder)
{
    const unsigned format = GetVertexFormat();
    const unsigned size = GetVertexSize();
    auto * bytes = static_cast<unsigned char *>(vertices);
    // Colour bytes are reordered only when the caller's order differs from this renderer's order.
    if (HasVertexComponent(format, e_VertexFormat::Color) && sourceOrder != GetColorOrder()) {
        ConvertColorOrder(vertices, 0, count);
    }
    // Tint folding runs only for c_CrossFadeFormat with a second texture, on any adapter but the
    // flagged one, and for at least one vertex.
    if (format != c_CrossFadeFormat || !params.texture2 || !m_NotXpress || count == 0) {
        return;
    }
    // The cross-fade program has no stage left for the tint: fold it into the vertex colours.
    const Color & tint = params.color;
    // Global alpha is folded in here too, because the two-texture branch of SetTextureStages
    // replaces the texture factor with the blend factor.
    const float globalAlpha = m_pRenderer->GetGlobalAlpha();
    const bool add = params.colorMode == e_EnvColorMode::Add;
    for (unsigned i = 0; i < count; ++i) {
        // Location of the colour bytes inside the i-th vertex, found through the format.
        unsigned char * c = VertexStructOffset(bytes + static_cast<std::size_t>(i) * size, format,
                                               e_VertexFormat::Color);
        // Blue, green, red, alpha in device order.
        const unsigned char tintChannels[3] = {tint.b, tint.g, tint.r};
        for (int k = 0; k < 3; ++k) {
            // Add saturates at 255; Multiply scales, so channel 200 with tint 128 gives
            // 200*128/255 = 100.
            c[k] = add ? static_cast<unsigned char>(std::min(255, c[k] + tintChannels[k]))
                       : static_cast<unsigned char>(c[k] * tintChannels[k] / 255);
        }
        // Alpha is scaled by the tint alpha, then by global alpha: 255 with tint 128 gives 128,
        // and a global alpha of 0.5 makes it 64.
        const unsigned alpha = static_cast<unsigned>(c[3] * tint.a / 255);
        c[3] = static_cast<unsigned char>(static_cast<float>(alpha) * globalAlpha);
    }
}

void * DXPrimitiveRenderer::LockVertices(unsigned first, unsigned count, bool append)
{
    if (!m_pVertexBuffer) {
        return nullptr;
    }
    std::uint8_t * data = nullptr;
    const unsigned size = GetVertexSize();
    // Offsets are in bytes: first 4 with a 20-byte vertex starts at byte 80. Append locks without
    // overwriting; otherwise the buffer contents are discarded.
    if (Failed(m_pVertexBuffer->Lock(first * size, count * size, &data, append ? c_LockNoOverwrite : c_LockDiscard))) {
        return nullptr;
    }
    return data;
}

void DXPrimitiveRenderer::UnlockVertices()
{
    if (m_pVertexBuffer) {
        m_pVertexBuffer->Unlock();
    }
}

bool DXPrimitiveRenderer::EnsureIndexBuffer()
{
    if (m_pIndexBuffer) {
        return true;
    }
    // Two triangles take six 16-bit indices per quad: 100 vertices give 25 quads and a 300-byte
    // buffer. Leftover vertices beyond a multiple of 4 get no indices.
    const unsigned quads = GetVertexCount() / 4;
    RefCounterPtr<SoftwareBuffer> buffer;
    if (Failed(m_pRenderer->GetDevice().CreateIndexBuffer(quads * 6 * 2, c_UsageWriteOnly, e_Format::Unknown,
                                                          e_Pool::Managed, buffer))) {
        return false;
    }
    std::uint8_t * data = nullptr;
    if (Failed(buffer->Lock(0, 0, &data, 0))) {
        return false;
    }
    PrepareQuadsByTrianglesIndexBuffer(reinterpret_cast<unsigned short *>(data), quads);
    buffer->Unlock();
    // Stored only once filled, so a failed create or lock leaves m_pIndexBuffer null and the next
    // draw tries again.
    m_pIndexBuffer = buffer;
    return true;
}

void DXPrimitiveRenderer::DrawQuads(unsigned first, unsigned count, const RenderingParams & params)
{
    if (!EnsureIndexBuffer()) {
        return;
    }
    SoftwareDevice & device = m_pRenderer->GetDevice();
    device.SetStreamSource(0, m_pVertexBuffer.Get(), GetVertexSize());
    device.SetVertexShader(m_Fvf);
    // first is the base vertex, so indices that start at 0 address the vertices from first onward.
    device.SetIndices(m_pIndexBuffer.Get(), first);
    const unsigned format = GetVertexFormat();
    // A stage gets a texture only if the format has its coordinates and params holds one;
    // otherwise null unbinds whatever an earlier draw left there.
    device.SetTexture(0, HasVertexComponent(format, e_VertexFormat::Tex1) && params.texture1
                             ? DeviceTextureOf(params.texture1, params.texture1Piece)
                             : nullptr);
    device.SetTexture(1, HasVertexComponent(format, e_VertexFormat::Tex2) && params.texture2
                             ? DeviceTextureOf(params.texture2, params.texture2Piece)
                             : nullptr);
    SetBlending(params);
    SetTextureStages(params);
    SetViewTransform(params);
    // count is in vertices, and each quad gives two triangles: 8 vertices draw 4 triangles.
    device.DrawIndexedPrimitive(e_Primitive::TriangleList, 0, count, 0, count / 2);
}

void DXPrimitiveRenderer::SetBlending(const RenderingParams & params)
{
    SoftwareDevice & device = m_pRenderer->GetDevice();
    // Blending is switched off for None, but the op and factors below are still written.
    device.SetRenderState(e_RenderState::AlphaBlendEnable, params.blendOp != zyn::e_BlendOp::None ? 1 : 0);
    // Every op other than Subtract and ReverseSubtract, None included, uses Add.
    dx8::e_BlendOp op = dx8::e_BlendOp::Add;
    if (params.blendOp == zyn::e_BlendOp::Subtract) {
        op = dx8::e_BlendOp::Subtract;
    } else if (params.blendOp == zyn::e_BlendOp::ReverseSubtract) {
        op = dx8::e_BlendOp::RevSubtract;
    }
    device.SetRenderState(e_RenderState::BlendOp, static_cast<unsigned>(op));
    device.SetRenderState(e_RenderState::SrcBlend, static_cast<unsigned>(FactorOf(params.srcBlend)));
    device.SetRenderState(e_RenderState::DestBlend, static_cast<unsigned>(FactorOf(params.destBlend)));
}

void DXPrimitiveRenderer::SetTextureStages(const RenderingParams & params)
{
    SoftwareDevice & device = m_pRenderer->GetDevice();
    const unsigned format = GetVertexFormat();
    const bool hasColor = HasVertexComponent(format, e_VertexFormat::Color);
    const bool textured = HasVertexComponent(format, e_VertexFormat::Tex1) && params.texture1;
    const e_TextureOp tint = params.colorMode == e_EnvColorMode::Add ? e_TextureOp::Add : e_TextureOp::Modulate;
    // The tint alpha is scaled by the renderer's global alpha: 200 at 0.5 gives 100.
    const auto alpha = static_cast<unsigned>(static_cast<float>(params.color.a) * m_pRenderer->GetGlobalAlpha());
    device.SetRenderState(e_RenderState::TextureFactor, Argb(params.color, alpha));
    const auto tex = e_TextureArg::Texture;
    const auto cur = e_TextureArg::Current;
    const auto dif = e_TextureArg::Diffuse;
    const auto tf = e_TextureArg::TFactor;
    const auto mod = e_TextureOp::Modulate;
    const auto sel = e_TextureOp::SelectArg1;
    // Untextured with vertex colours, stage 0 passes the diffuse colour and stage 1 applies the
    // tint by Add or Modulate, always modulating alpha. Without vertex colours, stage 0 outputs
    // the texture factor alone.
    if (!textured) {
        if (hasColor) {
            SetStage(device, 0, {sel, dif, cur, sel, dif, cur});
            SetStage(device, 1, {tint, cur, tf, mod, cur, tf});
            DisableStage(device, 2);
        } else {
            SetStage(device, 0, {sel, tf, cur, sel, tf, cur});
            DisableStage(device, 1);
            DisableStage(device, 2);
        }
        return;
    }
    // Two stages only when a second texture is bound, the format carries its coordinates and the
    // adapter is not the flagged one.
    const unsigned stages =
        m_NotXpress && params.texture2 && HasVertexComponent(format, e_VertexFormat::Tex2) ? 2u : 1u;
    const unsigned filter =
        static_cast<unsigned>(params.interpolation == e_Interpolation::Linear ? e_Filter::Linear : e_Filter::Point);
    // Filtering and clamping are set only on the stages in use.
    for (unsigned stage = 0; stage < stages; ++stage) {
        device.SetTextureStageState(stage, e_StageState::MinFilter, filter);
        device.SetTextureStageState(stage, e_StageState::MagFilter, filter);
        device.SetTextureStageState(stage, e_StageState::AddressU, static_cast<unsigned>(e_Address::Clamp));
        device.SetTextureStageState(stage, e_StageState::AddressV, static_cast<unsigned>(e_Address::Clamp));
    }
    if (!hasColor) {
        // With no vertex colour, one stage combines the texture with the tint factor.
        SetStage(device, 0, {tint, tex, tf, mod, tex, tf});
        DisableStage(device, 1);
        DisableStage(device, 2);
    } else if (stages == 1) {
        SetStage(device, 0, {mod, tex, dif, mod, tex, dif});
        SetStage(device, 1, {tint, cur, tf, mod, cur, tf});
        DisableStage(device, 2);
    } else {
        // The blend factor, 0 to 1, becomes the factor alpha: 0.25 gives 63, packed as 0x3F000000,
        // which replaces the tint set above. Stage 1 blends the second texture over the first by
        // that alpha, and stage 2 modulates with the vertex colours that PrepareVertices tinted.
        const auto factor = static_cast<std::uint32_t>(params.blendFactor * 255.0f);
        device.SetRenderState(e_RenderState::TextureFactor, factor << 24);
        const auto blend = e_TextureOp::BlendFactorAlpha;
        SetStage(device, 0, {sel, tex, cur, sel, tex, cur});
        SetStage(device, 1, {blend, tex, cur, blend, tex, cur});
        SetStage(device, 2, {mod, cur, dif, mod, cur, dif});
    }
}

void DXPrimitiveRenderer::SetViewTransform(const RenderingParams & params)
{
    const ModelView & view = params.modelView;
    // A unity model view sets the identity and skips the matrix products.
    if (view.IsUnity()) {
        m_pRenderer->GetDevice().SetTransform(e_Transform::View, Matrix::Identity());
        return;
    }
    const PointT<float> & scaling = view.GetScaling();
    const PointT<float> & at = view.GetScalingPosition();
    const PointT<float> & centre = view.GetRotationCenter();
    Matrix scale;
    scale.m[0][0] = scaling.x;
    scale.m[1][1] = scaling.y;
    // The angle is negated and turned into radians: 90 degrees gives -pi/2.
    const float radians = -view.GetRotationAngle() * c_Pi / 180.0f;
    Matrix rotation;
    rotation.m[0][0] = std::cos(radians);
    rotation.m[0][1] = std::sin(radians);
    rotation.m[1][0] = -std::sin(radians);
    rotation.m[1][1] = std::cos(radians);
    // Row vectors apply left to right. The point moves so the scaling position is at the origin,
    // is scaled and moved back, then is rotated about the rotation centre less half a unit. With
    // no rotation, scaling (2,2) at (10,10) maps (12,10) to (14,10).
    const Matrix transform = Translation(-at.x, -at.y) * scale *
                             Translation(at.x - centre.x + 0.5f, at.y - centre.y + 0.5f) * rotation *
                             Translation(centre.x - 0.5f, centre.y - 0.5f);
    m_pRenderer->GetDevice().SetTransform(e_Transform::View, transform);
}

} // namespace zyn::impl
