#include "game/locations/LocPassageDesignPart.h"

#include "game/locations/LocImage.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocPassage.h"

namespace TarnelCore {

LocPassageDesignPart::LocPassageDesignPart(LocPassage & passage, LocImage & image)
    : m_Passage(&passage), m_Image(&image)
{
}

std::string LocPassageDesignPart::GetTypeName() const
{
    return static_cast<const LocObject &>(*m_Passage).GetDesign().GetTypeName();
}

void LocPassageDesignPart::GetName(std::string & name, bool withPath) const
{
    name = m_Image->GetLayer().GetName(withPath);
}

std::string LocPassageDesignPart::GetSource() const
{
    return m_Image->GetLayer().GetSource();
}

std::string LocPassageDesignPart::GetDescription() const
{
    const LocObject & object = *m_Passage;
    std::string text;
    object.GetDesign().Describe(text, m_Image->GetLayer(), object.GetSettings().GetAttributes());
    if (m_Image.Get() == &m_Passage->GetOpenImage()) {
        text += " Goto:" + m_Passage->GetGotoLocation();
    }
    return text;
}

} // namespace TarnelCore
