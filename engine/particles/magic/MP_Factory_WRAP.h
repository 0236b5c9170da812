#pragma once

#include "engine/particles/magic/MP_Factory.h"
#include "engine/runtime/RefCounter.h"

#include <vector>

namespace zyn {

class MP_Atlas_MultiRenderer;
class Renderer;

// Atlases on the engine's renderers: on the first renderer ever registered, or, in
// multi-renderer mode, on every registered renderer at once.
class MP_Factory_WRAP : public MP_Factory {
public:
    explicit MP_Factory_WRAP(bool multiRenderer);
    ~MP_Factory_WRAP() override;

    MP_Platform * CreatePlatform() override;
    MP_Atlas * CreateAtlas(int width, int height, const std::string & file, const std::string & folder) override;
    void DestroyAtlas(MP_Atlas * atlas) override;

    // Without multi-renderer mode only the first renderer counts; later ones are ignored.
    void RegisterRenderer(Renderer & renderer);
    void UnregisterRenderer(Renderer & renderer);

    bool IsMultiRenderer() const { return m_MultiRenderer; }

private:
    // The renderers are held, so an atlas never outlives its renderer.
    struct RendererUse {
        RefCounterPtr<Renderer> renderer;
        int count;
    };

    bool m_MultiRenderer;
    std::vector<RendererUse> m_Renderers;
    std::vector<MP_Atlas_MultiRenderer *> m_MultiAtlases;
};

} // namespace zyn
