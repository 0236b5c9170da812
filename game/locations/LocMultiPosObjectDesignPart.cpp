#include "game/locations/LocMultiPosObjectDesignPart.h"

#include "game/locations/LocLayer.h"
#include "game/locations/LocMultiPosMember.h"
#include "game/locations/LocObject.h"

namespace TarnelCore {

LocMultiPosObjectDesignPart::LocMultiPosObjectDesignPart(LocObject & object, LocMultiPosMember & member)
    : m_Object(&object), m_Member(&member)
{
}

LocMultiPosObjectDesignPart::~LocMultiPosObjectDesignPart() = default;

std::string LocMultiPosObjectDesignPart::GetTypeName() const
{
    return m_Object->GetDesign().GetTypeName();
}

void LocMultiPosObjectDesignPart::GetName(std::string & name, bool withPath) const
{
    const LocLayer & layer = m_Member->GetLayer();
    if (!layer.IsMultiPosition()) {
        name = layer.GetName(withPath);
        return;
    }
    std::string baseName;
    std::string tail;
    LocLayer::SplitName(layer.GetRawName(), baseName, tail);
    const std::string path = withPath ? layer.GetPath() : std::string();
    name = (path.empty() ? std::string() : path + "/") + baseName + " (" + tail + ")";
}

std::string LocMultiPosObjectDesignPart::GetSource() const
{
    return m_Member->GetLayer().GetSource();
}

std::string LocMultiPosObjectDesignPart::GetDescription() const
{
    std::string text;
    m_Object->GetDesign().Describe(text, m_Member->GetLayer(), m_Member->GetAttributes());
    return text;
}

int LocMultiPosObjectDesignPart::GetPositionNumber() const
{
    return m_Member->GetPosition();
}

} // namespace TarnelCore
