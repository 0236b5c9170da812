/*
 * Shows one position of a multi-position object as an entry of the design and debug views. The
 * type name and the description come from the owning object's design. The name, source and
 * position number come from the position's own member and layer. Describe receives this position's
 * layer and attributes, so each entry describes its own place.
 */
#include "game/locations/LocMultiPosObjectDesignPart.h"

#include "game/locations/LocLayer.h"
#include "game/locations/LocMultiPosMember.h"
#include "game/locations/LocObject.h"

namespace TarnelCore {

LocMultiPosObjectDesignPart::LocMultiPosObjectDesignPart(LocObject & object, LocMultiPosMember & member)
    : m_pObject(&object), m_pMember(&member)
{
}

LocMultiPosObjectDesignPart::~LocMultiPosObjectDesignPart() = default;

std::string LocMultiPosObjectDesignPart::GetTypeName() const
{
    return m_pObject->GetDesign().GetTypeName();
}

void LocMultiPosObjectDesignPart::GetName(std::string & name, bool withPath) const
{
    const LocLayer & layer = m_pMember->GetLayer();
    if (!layer.IsMultiPosition()) {
        name = layer.GetName(withPath);
        return;
    }
    std::string baseName;
    std::string tail;
    // For a raw name split into base "cup" and tail "2" under path "room", asking with the path
    // gives "room/cup (2)". An empty path adds no slash.
    LocLayer::SplitName(layer.GetRawName(), baseName, tail);
    const std::string path = withPath ? layer.GetPath() : std::string();
    name = (path.empty() ? std::string() : path + "/") + baseName + " (" + tail + ")";
}

std::string LocMultiPosObjectDesignPart::GetSource() const
{
    return m_pMember->GetLayer().GetSource();
}

std::string LocMultiPosObjectDesignPart::GetDescription() const
{
    std::string text;
    m_pObject->GetDesign().Describe(text, m_pMember->GetLayer(), m_pMember->GetAttributes());
    return text;
}

int LocMultiPosObjectDesignPart::GetPositionNumber() const
{
    return m_pMember->GetPosition();
}

} // namespace TarnelCore
