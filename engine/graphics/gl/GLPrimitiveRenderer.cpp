/*
 * Draws batches of quads through the fixed-function OpenGL pipeline from a vertex buffer held in
 * system memory. Callers lock a range of m_Vertices and fill it, and PrepareVertices folds the
 * tint into vertex colours where the texture environment cannot apply it. DrawQuads later copies
 * the range into a scratch buffer, points client arrays at that copy, sets blending, the texture
 * environment and the model-view matrix, and draws the quads as indexed triangles. Up to three
 * texture units are used: two cross-fade between textures and a third modulates the result by the
 * primary colour.
 */
#include "engine/graphics/gl/GLPrimitiveRenderer.h"

#include "engine/graphics/gl/GLRenderer.h"
#include "engine/graphics/gl/GLTexture.h"
#include "engine/graphics/renderer/VertexFormat.h"

#include <cstring>

namespace zyn::impl {
namespace {

// Maps the engine's blend factors to OpenGL enums; any value without a case here becomes GL_ZERO.
GLenum BlendFactor(e_Blend blend)
{
    switch (blend) {
    case e_Blend::One:
        return GL_ONE;
    case e_Blend::DestColor:
        return GL_DST_COLOR;
    case e_Blend::InvDestColor:
        return GL_ONE_MINUS_DST_COLOR;
    case e_Blend::SrcAlpha:
        return GL_SRC_ALPHA;
    case e_Blend::InvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case e_Blend::DestAlpha:
        return GL_DST_ALPHA;
    case e_Blend::InvDestAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case e_Blend::SrcAlphaSat:
        return GL_SRC_ALPHA_SATURATE;
    case e_Blend::SrcColor:
        return GL_SRC_COLOR;
    case e_Blend::InvSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    default:
        return GL_ZERO;
    }
}

// Finds a component's byte offset by asking VertexStructOffset for its address inside a scratch
// vertex and subtracting the start; the array serves only as a base address, and its contents are
// left uninitialised.
unsigned ComponentOffset(unsigned format, e_VertexFormat component)
{
    unsigned char vertex[64];
    return static_cast<unsigned>(VertexStructOffset(vertex, format, component) - vertex);
}

// Selects a texture unit for both texture state and client arrays; each call is skipped when its
// entry point was not loaded, and the selection then stays on whatever unit was current.
void SelectUnit(GLenum unit)
{
    if (glActiveTexture) {
        glActiveTexture(unit);
    }
    if (glClientActiveTexture) {
        glClientActiveTexture(unit);
    }
}

// One combiner stage: function of two or three sources, for colour and alpha alike.
void SetCombiner(GLenum function, GLenum source0, GLenum source1, GLenum source2, GLenum operand2)
{
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, static_cast<GLint>(function));
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, static_cast<GLint>(function));
    const GLenum sources[3] = {source0, source1, source2};
    const GLenum rgbSources[3] = {GL_SRC0_RGB, GL_SRC1_RGB, GL_SRC2_RGB};
    const GLenum alphaSources[3] = {GL_SRC0_ALPHA, GL_SRC1_ALPHA, GL_SRC2_ALPHA};
    const GLenum rgbOperands[3] = {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB};
    const GLenum alphaOperands[3] = {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA};
    // Sources 0 and 1 use their colour and alpha as they are; only source 2 takes operand2, which
    // for GL_INTERPOLATE decides how the constant's alpha weights the mix.
    for (int i = 0; i < 3; ++i) {
        const bool last = i == 2;
        glTexEnvi(GL_TEXTURE_ENV, rgbSources[i], static_cast<GLint>(sources[i]));
        glTexEnvi(GL_TEXTURE_ENV, alphaSources[i], static_cast<GLint>(sources[i]));
        glTexEnvi(GL_TEXTURE_ENV, rgbOperands[i], static_cast<GLint>(last ? operand2 : GL_SRC_COLOR));
        glTexEnvi(GL_TEXTURE_ENV, alphaOperands[i], static_cast<GLint>(last ? operand2 : GL_SRC_ALPHA));
    }
}

} // namespace

GLPrimitiveRenderer::GLPrimitiveRenderer(GLRenderer & renderer, unsigned vertexCount, unsigned vertexSize,
                                         unsigned vertexFormat)
    : PrimitiveRenderer(renderer, vertexCount, vertexSize, vertexFormat),
      m_GLRenderer(renderer),
      m_pRendererHold(&renderer),
      m_Vertices(static_cast<std::size_t>(vertexCount) * vertexSize)
{
}

void GLPrimitiveRenderer::PrepareVertices(void * vertices, unsigned count, const RenderingParams & params,
                                          int sourceOrder)
{
    PrimitiveRenderer::PrepareVertices(vertices, count, params, sourceOrder);
    const unsigned format = GetVertexFormat();
    if (!HasVertexComponent(format, e_VertexFormat::Color)) {
        return;
    }
    // The vertex colour replaces the current colour, so the tint must travel in it: always
    // for cross-fades (the modulating stage reads it), and in colour mode 0 for every
    // vertex-coloured draw, so that fades and tints reach particles, too.
    const bool twoTextures = HasVertexComponent(format, e_VertexFormat::Tex2) && params.texture2;
    // With a single texture in add mode the texture environment's constant carries the tint
    // instead, so the vertex colours are left untouched.
    if (!twoTextures && params.colorMode != e_EnvColorMode::Multiply) {
        return;
    }
    const float globalAlpha = GetRenderer().GetGlobalAlpha();
    auto * bytes = static_cast<unsigned char *>(vertices);
    for (unsigned i = 0; i < count; ++i, bytes += GetVertexSize()) {
        unsigned char * colorBytes = VertexStructOffset(bytes, format, e_VertexFormat::Color);
        Color color;
        std::memcpy(&color, colorBytes, sizeof(color));
        // Add mode reaches this point only with two textures; every other colour mode multiplies
        // the vertex colour by the tint.
        if (params.colorMode == e_EnvColorMode::Add) {
            color += params.color;
        } else {
            color *= params.color;
        }
        // Only alpha takes the global alpha, and the fraction is truncated: a tinted alpha of 200
        // at a global alpha of 0.5 becomes 100.
        color.a = static_cast<std::uint8_t>(color.a * globalAlpha);
        std::memcpy(colorBytes, &color, sizeof(color));
    }
}

// Returns a pointer straight into m_Vertices, so nothing needs flushing on unlock; the append flag
// is ignored. A range past the end gives nullptr: with 100 vertices, first 98 and count 4 reach
// 102 and are refused.
void * GLPrimitiveRenderer::LockVertices(unsigned first, unsigned count, bool)
{
    if (first + count > GetVertexCount()) {
        return nullptr;
    }
    return m_Vertices.data() + static_cast<std::size_t>(first) * GetVertexSize();
}

void GLPrimitiveRenderer::SetBlending(const RenderingParams & params) const
{
    if (params.blendOp == e_BlendOp::None) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(BlendFactor(params.srcBlend), BlendFactor(params.destBlend));
    // Without glBlendEquation the blend equation stays as it was, so subtract modes are not
    // applied on such contexts.
    if (!glBlendEquation) {
        return;
    }
    switch (params.blendOp) {
    case e_BlendOp::Subtract:
        glBlendEquation(GL_FUNC_SUBTRACT);
        break;
    case e_BlendOp::ReverseSubtract:
        glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);
        break;
    default:
        glBlendEquation(GL_FUNC_ADD);
        break;
    }
}

bool GLPrimitiveRenderer::SetTextureEnvironment(const RenderingParams & params, bool twoTextures) const
{
    const Color & c = params.color;
    const float globalAlpha = GetRenderer().GetGlobalAlpha();
    // glColor carries the tint with the global alpha folded into its alpha; it is the primary
    // colour whenever no colour array is enabled.
    const auto alpha = static_cast<GLubyte>(c.a * globalAlpha);
    glColor4ub(c.r, c.g, c.b, alpha);
    if (twoTextures) {
        SelectUnit(GL_TEXTURE0);
        // GL_REPLACE uses only source 0, so unit 0 passes its texture through unchanged.
        SetCombiner(GL_REPLACE, GL_TEXTURE, GL_PREVIOUS, GL_CONSTANT, GL_SRC_ALPHA);
        SelectUnit(GL_TEXTURE1);
        // Only the alpha of the environment colour matters: it is the cross-fade weight.
        const GLfloat factor[4] = {0.0f, 0.0f, 0.0f, params.blendFactor};
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
        // previous x (1 - factor) + texture x factor.
        SetCombiner(GL_INTERPOLATE, GL_PREVIOUS, GL_TEXTURE, GL_CONSTANT, GL_ONE_MINUS_SRC_ALPHA);
        // With a third unit the cross-fade is multiplied by the primary colour, which holds the
        // tint that PrepareVertices folded in; with two units this path applies no tint.
        if (m_pRendererHold->GetTextureUnitCount() >= 3) {
            SelectUnit(GL_TEXTURE2);
            SetCombiner(GL_MODULATE, GL_PREVIOUS, GL_PRIMARY_COLOR, GL_CONSTANT, GL_SRC_ALPHA);
        }
        SelectUnit(GL_TEXTURE0);
        return true;
    }
    SelectUnit(GL_TEXTURE0);
    // GL_MODULATE multiplies the texture by the primary colour, which is either glColor or the
    // vertex colours.
    if (params.colorMode == e_EnvColorMode::Multiply) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        return false;
    }
    // Add mode adds the tint's RGB to the texture and multiplies the texture's alpha by the tint
    // alpha with the global alpha folded in: tint alpha 255 at global alpha 0.5 gives 0.5 and
    // halves the texture's alpha.
    const GLfloat constant[4] = {c.GetFloatR(), c.GetFloatG(), c.GetFloatB(), globalAlpha * c.a / 255.0f};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_ADD);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
    for (GLenum source : {GL_SRC0_RGB, GL_SRC0_ALPHA}) {
        glTexEnvi(GL_TEXTURE_ENV, source, GL_TEXTURE);
    }
    for (GLenum source : {GL_SRC1_RGB, GL_SRC1_ALPHA}) {
        glTexEnvi(GL_TEXTURE_ENV, source, GL_CONSTANT);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    return false;
}

// The unity shortcut leaves the identity matrix loaded.
void GLPrimitiveRenderer::SetModelView(const ModelView & modelView) const
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (modelView.IsUnity()) {
        return;
    }
    // Scaled about the scaling position, then rotated about the rotation centre.
    const PointT<float> & center = modelView.GetRotationCenter();
    const PointT<float> & position = modelView.GetScalingPosition();
    const PointT<float> & scaling = modelView.GetScaling();
    // Applied to a vertex right to left: shift so the scaling position is the origin, scale, shift
    // by the offset from the rotation centre, rotate, then move back to the centre. A vertex at
    // the scaling position is therefore not moved by the scaling and is only rotated about the
    // centre.
    glTranslatef(center.x, center.y, 0.0f);
    glRotatef(-modelView.GetRotationAngle(), 0.0f, 0.0f, 1.0f);
    glTranslatef(position.x - center.x, position.y - center.y, 0.0f);
    glScalef(scaling.x, scaling.y, 1.0f);
    glTranslatef(-position.x, -position.y, 0.0f);
}

void GLPrimitiveRenderer::BindTextureUnit(GLenum unit, GLTexture & texture, unsigned piece,
                                          e_Interpolation interpolation, unsigned coordOffset, unsigned count)
{
    SelectUnit(unit);
    const PointT<int> sheetSize = texture.BindPiece(piece, interpolation);
    // Points at the first vertex's coordinate pair; adding the vertex size reaches the pair of
    // each following vertex. m_Scratch must already hold the copied range.
    unsigned char * coords = m_Scratch.data() + coordOffset;
    // Rectangle targets take texel coordinates, so the normalized values are multiplied by the
    // sheet size that BindPiece returns: a u of 0.5 on a 256-wide sheet becomes 128. Only the
    // scratch copy changes, so m_Vertices keeps normalized values for later draws.
    if (texture.GetTarget() == GL_TEXTURE_RECTANGLE_ARB) {
        for (unsigned i = 0; i < count; ++i) {
            float uv[2];
            unsigned char * vertex = coords + static_cast<std::size_t>(i) * GetVertexSize();
            std::memcpy(uv, vertex, sizeof(uv));
            uv[0] *= static_cast<float>(sheetSize.x);
            uv[1] *= static_cast<float>(sheetSize.y);
            std::memcpy(vertex, uv, sizeof(uv));
        }
    }
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, static_cast<GLsizei>(GetVertexSize()), coords);
}

void GLPrimitiveRenderer::DrawQuads(unsigned first, unsigned count, const RenderingParams & params)
{
    // Nothing is drawn when the context cannot be made current.
    if (!m_GLRenderer.MakeCurrent()) {
        return;
    }
    const unsigned format = GetVertexFormat();
    auto * texture1 = dynamic_cast<GLTexture *>(params.texture1.Get());
    auto * texture2 = dynamic_cast<GLTexture *>(params.texture2.Get());
    const bool useTexture1 = HasVertexComponent(format, e_VertexFormat::Tex1) && texture1;
    // A second texture needs the multitexture entry point, Tex2 coordinates, a GL texture and two
    // units; otherwise only texture 1 is drawn. GetTextureUnitCount never reports fewer than 2.
    const bool twoTextures = useTexture1 && glActiveTexture && HasVertexComponent(format, e_VertexFormat::Tex2) &&
                             texture2 && m_GLRenderer.GetTextureUnitCount() >= 2;
    const bool thirdUnit = twoTextures && m_GLRenderer.GetTextureUnitCount() >= 3;

    SetBlending(params);
    SetTextureEnvironment(params, twoTextures);
    SetModelView(params.modelView);

    const std::size_t stride = GetVertexSize();
    // Copies the requested range so that coordinate scaling leaves the locked buffer alone. With
    // first 8, count 4 and stride 24, bytes 192 to 287 are copied. The client arrays point into
    // this copy, so it must not be reallocated before glDrawElements.
    m_Scratch.assign(m_Vertices.begin() + static_cast<std::ptrdiff_t>(first * stride),
                     m_Vertices.begin() + static_cast<std::ptrdiff_t>((first + count) * stride));
    unsigned char * base = m_Scratch.data();
    const auto glStride = static_cast<GLsizei>(stride);
    if (HasVertexComponent(format, e_VertexFormat::Position)) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, glStride, base + ComponentOffset(format, e_VertexFormat::Position));
    }
    if (HasVertexComponent(format, e_VertexFormat::Normal)) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, glStride, base + ComponentOffset(format, e_VertexFormat::Normal));
    }
    if (HasVertexComponent(format, e_VertexFormat::Color)) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, glStride, base + ComponentOffset(format, e_VertexFormat::Color));
    }
    if (useTexture1) {
        BindTextureUnit(GL_TEXTURE0, *texture1, params.texture1Piece, params.interpolation,
                        ComponentOffset(format, e_VertexFormat::Tex1), count);
    }
    if (twoTextures) {
        BindTextureUnit(GL_TEXTURE1, *texture2, params.texture2Piece, params.interpolation,
                        ComponentOffset(format, e_VertexFormat::Tex2), count);
    }
    if (thirdUnit) {
        // The modulating stage is active only with a texture enabled on it.
        SelectUnit(GL_TEXTURE2);
        texture2->BindPiece(params.texture2Piece, params.interpolation);
    }

    // Built once for the full vertex capacity at 6 indices per 4 vertices, so 400 vertices give
    // 600 indices. The arrays start at the copied range, so indices from 0 serve any first.
    if (m_Indices.empty()) {
        m_Indices.resize(static_cast<std::size_t>(GetVertexCount() / 4) * 6);
        PrepareQuadsByTrianglesIndexBuffer(m_Indices.data(), GetVertexCount() / 4);
    }
    // A trailing partial quad is dropped: a count of 10 draws 2 quads with 12 indices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count / 4 * 6), GL_UNSIGNED_SHORT, m_Indices.data());

    // The normal array is disabled even when it was not enabled. Units are released from the
    // highest down, which leaves unit 0 selected whenever texture 1 was used.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    if (thirdUnit) {
        SelectUnit(GL_TEXTURE2);
        glDisable(texture2->GetTarget());
    }
    if (twoTextures) {
        SelectUnit(GL_TEXTURE1);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(texture2->GetTarget());
    }
    if (useTexture1) {
        SelectUnit(GL_TEXTURE0);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(texture1->GetTarget());
    }
}

} // namespace zyn::impl
