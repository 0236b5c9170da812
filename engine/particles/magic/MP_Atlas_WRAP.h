#pragma once

#include "engine/graphics/renderer/RenderingParams.h"
#include "engine/graphics/renderer/SharedBatcher.h"
#include "engine/graphics/renderer/VertexFormat.h"
#include "engine/particles/magic/MP_Atlas.h"

#include <memory>
#include <string>
#include <vector>

namespace zyn {

// One atlas texture on one renderer; particles are queued as quads and drawn through the
// renderer's shared particle batcher in runs of at most 64.
class MP_Atlas_WRAP : public MP_Atlas_Impl {
public:
    static constexpr unsigned c_MaxVertices = 256;

    // An empty texture of the size, or for a static atlas the picture folder + the file's
    // base name + "_atlas" of any picture format.
    MP_Atlas_WRAP(Renderer & renderer, int width, int height, const std::string & file, const std::string & folder);
    ~MP_Atlas_WRAP() override;

    void SetIntense(bool intense) override;
    void Flush() override;
    void DrawParticle(const ParticleVertices & particle) override;
    void PutImage(Image & image, const PointT<int> & position) override;

    Texture * GetTexture() const { return m_Params.texture1.Get(); }

private:
    Renderer * m_pRenderer;
    std::unique_ptr<SharedBatcher> m_pBatcher;
    std::vector<ParticleVertex> m_Vertices;
    unsigned m_Queued = 0;
    RenderingParams m_Params;
};

} // namespace zyn
