/*
 * Builds atlases for the particle manager on registered renderers. In single mode the first
 * renderer registered is used for every atlas; in multi-renderer mode each atlas is an
 * MP_Atlas_MultiRenderer listed here, so renderers registered or unregistered later are added to
 * or removed from all of them. Renderers must be registered before atlases are created in single
 * mode.
 */
#include "engine/particles/magic/MP_Factory_WRAP.h"

#include "engine/particles/magic/MP_Atlas_MultiRenderer.h"
#include "engine/particles/magic/MP_Atlas_WRAP.h"
#include "engine/particles/magic/MP_Platform_WRAP.h"
#include "engine/graphics/renderer/Renderer.h"

#include <algorithm>

namespace zyn {

MP_Factory_WRAP::MP_Factory_WRAP(bool multiRenderer) : m_MultiRenderer(multiRenderer) {}

MP_Factory_WRAP::~MP_Factory_WRAP() = default;

MP_Platform * MP_Factory_WRAP::CreatePlatform()
{
    return new MP_Platform_WRAP();
}

MP_Atlas * MP_Factory_WRAP::CreateAtlas(int width, int height, const std::string & file, const std::string & folder)
{
    if (m_MultiRenderer) {
        auto * atlas = new MP_Atlas_MultiRenderer(width, height, file, folder);
        // A new atlas receives every renderer already registered, and later ones reach it through
        // RegisterRenderer.
        for (const RendererUse & use : m_Renderers) {
            atlas->AddRenderer(*use.renderer);
        }
        m_MultiAtlases.push_back(atlas);
        return atlas;
    }
    if (m_Renderers.empty()) {
        // With no renderer yet, the atlas is null, and the manager skips load and clean changes
        // for null atlases.
        return nullptr;
    }
    return new MP_Atlas_WRAP(*m_Renderers.front().renderer, width, height, file, folder);
}

void MP_Factory_WRAP::DestroyAtlas(MP_Atlas * atlas)
{
    // Non-multi atlases are not in the list, so removing them from it changes nothing.
    m_MultiAtlases.erase(std::remove(m_MultiAtlases.begin(), m_MultiAtlases.end(), atlas), m_MultiAtlases.end());
    delete atlas;
}

void MP_Factory_WRAP::RegisterRenderer(Renderer & renderer)
{
    if (!m_MultiRenderer) {
        // Only the first renderer is kept, and its count stays at 1 because single mode never
        // unregisters.
        if (m_Renderers.empty()) {
            m_Renderers.push_back({RefCounterPtr<Renderer>(&renderer), 1});
        }
        return;
    }
    for (RendererUse & use : m_Renderers) {
        if (use.renderer.Get() == &renderer) {
            // Registrations are counted: registering A twice and unregistering once keeps A and
            // its atlases.
            ++use.count;
            return;
        }
    }
    m_Renderers.push_back({RefCounterPtr<Renderer>(&renderer), 1});
    for (MP_Atlas_MultiRenderer * atlas : m_MultiAtlases) {
        atlas->AddRenderer(renderer);
    }
}

void MP_Factory_WRAP::UnregisterRenderer(Renderer & renderer)
{
    if (!m_MultiRenderer) {
        return;
    }
    for (auto use = m_Renderers.begin(); use != m_Renderers.end(); ++use) {
        if (use->renderer.Get() == &renderer && --use->count == 0) {
            // Returning right after the erase means the invalidated iterator is never advanced.
            m_Renderers.erase(use);
            for (MP_Atlas_MultiRenderer * atlas : m_MultiAtlases) {
                atlas->RemoveRenderer(renderer);
            }
            return;
        }
    }
}

} // namespace zyn
