#pragma once

#include "engine/graphics/sprites/SpriteAtlas.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/RefCounter.h"

#include <map>
#include <string>

namespace zyn {

class XmlResourceLoader;

// Sprite atlases by image name, each read once from "IMAGE_atlas.xml" (node "TextureAtlas")
// and kept until the resource loader's cache is cleared.
class AtlasResourceLoader : public ResourceLoader::UpperLoader {
public:
    explicit AtlasResourceLoader(XmlResourceLoader & xml) : m_Xml(xml) {}

    // A missing description or node throws; the next request tries again.
    void GetSpriteAtlas(const std::string & imageName, RefCounterPtr<SpriteAtlas> & out);

private:
    XmlResourceLoader & m_Xml;
    // Null stands for an atlas whose last load failed.
    std::map<std::string, RefCounterPtr<SpriteAtlas>> m_Atlases;
};

} // namespace zyn
