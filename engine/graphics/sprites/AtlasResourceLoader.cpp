/*
 * Creates the atlas loader on its first request and caches SpriteAtlas objects by image name,
 * reading each XML description once.
 */
#include "engine/graphics/sprites/AtlasResourceLoader.h"

#include "engine/resources/CheckedXmlLoader.h"
#include "engine/resources/EngineDataSchemas.h"
#include "engine/resources/ResourceLocator.h"
#include "engine/resources/XmlResourceLoader.h"

namespace zyn {

AtlasResourceLoader & ResourceLoader::Atlas()
{
    if (!m_pAtlas) {
        m_pAtlas = std::make_unique<AtlasResourceLoader>(Xml());
    }
    return static_cast<AtlasResourceLoader &>(*m_pAtlas);
}

void AtlasResourceLoader::GetSpriteAtlas(const std::string & imageName, RefCounterPtr<SpriteAtlas> & out)
{
    // operator[] inserts a null entry on first use. If loading throws, the entry stays null, so
    // the next request loads again.
    RefCounterPtr<SpriteAtlas> & entry = m_Atlases[imageName];
    if (!entry) {
        const std::string fileName = imageName + "_atlas.xml";
        RefCounterPtr<XmlNode> node;
        // Kept once checked: the lookup of its root below reads the same tree.
        CheckedXmlLoader::Load(ResourceLocator(fileName), node, true, EngineDataSchemas::SpriteAtlas());
        m_Xml.GetXmlNode(ResourceLocator(fileName), XmlPath("TextureAtlas"), node);
        // The atlas keeps the file name along with the node it reads.
        entry = new SpriteAtlas(*node, fileName);
    }
    out = entry;
}

} // namespace zyn
