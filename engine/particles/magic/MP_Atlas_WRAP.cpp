/*
 * Keeps one atlas texture on one renderer and batches particle quads into it. DrawParticle copies
 * each particle's four corners into a 256-vertex buffer, and Flush sends what is queued to the
 * shared batcher with the current blend set by SetIntense. PutImage writes frames into the
 * texture.
 */
#include "engine/particles/magic/MP_Atlas_WRAP.h"

#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/pictures/ImageResourceLoader.h"
#include "engine/graphics/pictures/PixelType.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/textures/TextureTraits.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FilePath.h"

namespace zyn {

MP_Atlas_WRAP::MP_Atlas_WRAP(Renderer & renderer, int width, int height, const std::string & file,
                             const std::string & folder)
    : m_pRenderer(&renderer), m_pBatcher(new SharedBatcher(renderer, c_ParticleVertexFormat)),
      m_Vertices(c_MaxVertices), m_Params(e_Interpolation::Linear)
{
    try {
        GraphicFactory & factory = renderer.GetGraphicFactory();
        // With no file, the library fills a blank texture of the given size frame by frame through
        // PutImage.
        if (file.empty()) {
            factory.CreateTexture(c_TextureLeaveBlankAreas, PointT<int>(width, height), e_PixelType::RGBA8,
                                  m_Params.texture1);
            return;
        }
        std::string baseName;
        // Only the base name of the file is used, so a file "fire.ptc" looks up "fire_atlas" in
        // the folder.
        FilePath::SplitName(file, &baseName, nullptr);
        RefCounterPtr<Image> image;
        ResourceLoader::Instance().Image().LoadImageW(ResourceLocator(folder + baseName + "_atlas"), image);
        factory.CreateTexture(c_TextureLeaveBlankAreas, *image, image->GetRect(), m_Params.texture1);
    } catch (const Exception &) {
        m_Params.texture1.Reset();
    }
}

MP_Atlas_WRAP::~MP_Atlas_WRAP() = default;

void MP_Atlas_WRAP::SetIntense(bool intense)
{
    // Intense particles add onto the background, and the others blend by their alpha.
    m_Params.destBlend = intense ? e_Blend::One : e_Blend::InvSrcAlpha;
}

void MP_Atlas_WRAP::Flush()
{
    if (m_Queued > 0) {
        m_pBatcher->GetBatcher().RenderQuads(m_Vertices.data(), 0, m_Queued, m_Params);
    }
    // The count is reset even when nothing was queued, so the next draw starts at vertex 0.
    m_Queued = 0;
}

void MP_Atlas_WRAP::DrawParticle(const ParticleVertices & particle)
{
    if (!m_Params.texture1) {
        return;
    }
    // Each particle adds 4 vertices, so 64 particles fill the 256 slots. The 65th sees 256 + 4 >
    // 256, flushes, and is written from slot 0.
    if (m_Queued + 4 > c_MaxVertices && m_Queued > 0) {
        Flush();
    }
    for (int i = 0; i < 4; ++i) {
        ParticleVertex & vertex = m_Vertices[m_Queued++];
        vertex.x = particle.corners[i][0];
        vertex.y = particle.corners[i][1];
        vertex.z = 0.0f;
        // Swaps the library's blue and red bytes into the vertex's red-first order.
        vertex.color[0] = particle.color[2];
        vertex.color[1] = particle.color[1];
        vertex.color[2] = particle.color[0];
        vertex.color[3] = particle.color[3];
        vertex.u = particle.corners[i][2];
        vertex.v = particle.corners[i][3];
    }
}

void MP_Atlas_WRAP::PutImage(Image & image, const PointT<int> & position)
{
    if (m_Params.texture1) {
        m_Params.texture1->UpdatePiece(0, image, position);
    }
}

} // namespace zyn
