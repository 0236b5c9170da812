#pragma once

#include "engine/graphics/gl/GLTextureTargetInfo.h"
#include "engine/graphics/renderer/PrimitiveRenderer.h"

#include <vector>

namespace zyn::impl {

class GLRenderer;
class GLTexture;

// Draws quads from a vertex buffer in system memory through the fixed-function pipeline's
// client arrays.
class GLPrimitiveRenderer : public PrimitiveRenderer {
public:
    GLPrimitiveRenderer(GLRenderer & renderer, unsigned vertexCount, unsigned vertexSize, unsigned vertexFormat);

    int GetColorOrder() const override { return 0; }
    // Besides the colour order: draws whose vertex colours stand in for the tint (two
    // textures, or any vertex colours in colour mode 0) get the tint and the global alpha
    // folded into them.
    void PrepareVertices(void * vertices, unsigned count, const RenderingParams & params, int sourceOrder) override;
    void * LockVertices(unsigned first, unsigned count, bool append) override;
    void UnlockVertices() override {}

protected:
    bool HasVertexBuffer() const override { return true; }
    void DrawQuads(unsigned first, unsigned count, const RenderingParams & params) override;

private:
    void SetBlending(const RenderingParams & params) const;
    // Answers whether the two-texture stages were set up.
    bool SetTextureEnvironment(const RenderingParams & params, bool twoTextures) const;
    void SetModelView(const ModelView & modelView) const;
    // Binds the texture to the unit and points the unit's coordinates at offset; scales
    // them to texels for rectangle targets.
    void BindTextureUnit(GLenum unit, GLTexture & texture, unsigned piece, e_Interpolation interpolation,
                         unsigned coordOffset, unsigned count);

    GLRenderer & m_GLRenderer;
    RefCounterPtr<GLRenderer> m_pRendererHold;
    std::vector<unsigned char> m_Vertices;
    std::vector<unsigned char> m_Scratch;
    std::vector<unsigned short> m_Indices;
};

} // namespace zyn::impl
