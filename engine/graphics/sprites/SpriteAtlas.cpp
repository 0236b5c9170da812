#include "engine/graphics/sprites/SpriteAtlas.h"

#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlValue.h"

#include <algorithm>

namespace zyn {

namespace {

int ReadInt(const XmlNodeAttributes & attributes, const char * name, int defaultValue)
{
    int value = 0;
    bool missing = false;
    const std::string text = attributes.GetString(name, std::string(), &missing);
    return !missing && FromXml(text, value) ? value : defaultValue;
}

bool NameLess(const AtlasSpriteDescriptor & a, const AtlasSpriteDescriptor & b)
{
    return a.name < b.name;
}

} // namespace

SpriteAtlas::SpriteAtlas(const XmlNode & atlasNode)
{
    for (RefCounterPtr<XmlNode> child = atlasNode.GetFirstChild(); child; child = child->GetNextSibling()) {
        const XmlNodeAttributes attributes = child->Attributes();
        const int x = ReadInt(attributes, "x", 0);
        const int y = ReadInt(attributes, "y", 0);
        const int w = ReadInt(attributes, "w", 0);
        const int h = ReadInt(attributes, "h", 0);
        const int ox = ReadInt(attributes, "oX", 0);
        const int oy = ReadInt(attributes, "oY", 0);
        const int ow = ReadInt(attributes, "oW", w);
        const int oh = ReadInt(attributes, "oH", h);
        AtlasSpriteDescriptor sprite;
        sprite.name = attributes.GetString("n", std::string());
        sprite.textureRect = RectT<int>(x, y, x + w, y + h);
        sprite.untrimmedRect = RectT<int>(x - ox, y - oy, x - ox + ow, y - oy + oh);
        m_Sprites.push_back(std::move(sprite));
    }
    std::stable_sort(m_Sprites.begin(), m_Sprites.end(), NameLess);
}

bool SpriteAtlas::GetSpriteRects(const std::string & name, RectT<int> & textureRect, RectT<int> & untrimmedRect) const
{
    AtlasSpriteDescriptor key;
    key.name = name;
    const auto found = std::lower_bound(m_Sprites.begin(), m_Sprites.end(), key, NameLess);
    if (found == m_Sprites.end() || found->name != name) {
        return false;
    }
    textureRect = found->textureRect;
    untrimmedRect = found->untrimmedRect;
    return true;
}

} // namespace zyn
