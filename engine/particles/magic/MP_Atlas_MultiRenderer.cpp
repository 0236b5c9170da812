/*
 * Spreads one atlas over several renderers. Every frame PutImage receives is stored and also
 * forwarded to each renderer's own MP_Atlas_WRAP. AddRenderer replays the stored frames in order,
 * so a renderer added late ends with the same picture as the others.
 */
#include "engine/particles/magic/MP_Atlas_MultiRenderer.h"

#include "engine/graphics/pictures/Image.h"
#include "engine/particles/magic/MP_Atlas_WRAP.h"

namespace zyn {

MP_Atlas_MultiRenderer::MP_Atlas_MultiRenderer(int width, int height, const std::string & file,
                                               const std::string & folder)
    : m_Width(width), m_Height(height), m_File(file), m_Folder(folder)
{
}

MP_Atlas_MultiRenderer::~MP_Atlas_MultiRenderer() = default;

MP_Atlas * MP_Atlas_MultiRenderer::GetAtlasFor(Renderer & renderer)
{
    const auto found = m_Atlases.find(&renderer);
    // An unregistered renderer gets null here, where the base class would return this.
    return found == m_Atlases.end() ? nullptr : found->second.get();
}

void MP_Atlas_MultiRenderer::PutImage(Image & image, const PointT<int> & position)
{
    // The image is kept alive by the stored pointer so that it can be replayed later.
    m_Frames.push_back({RefCounterPtr<Image>(&image), position});
    for (auto & entry : m_Atlases) {
        entry.second->PutImage(image, position);
    }
}

void MP_Atlas_MultiRenderer::AddRenderer(Renderer & renderer)
{
    auto atlas = std::make_unique<MP_Atlas_WRAP>(renderer, m_Width, m_Height, m_File, m_Folder);
    for (const StoredFrame & frame : m_Frames) {
        atlas->PutImage(*frame.image, frame.position);
    }
    // Registering a renderer again replaces its atlas, and the old one is destroyed.
    m_Atlases[&renderer] = std::move(atlas);
}

void MP_Atlas_MultiRenderer::RemoveRenderer(Renderer & renderer)
{
    m_Atlases.erase(&renderer);
}

} // namespace zyn
