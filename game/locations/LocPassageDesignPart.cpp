/*
 * Stands for one passage picture in design views: the type comes from the passage's design, the
 * name and source from the picture's layer. The description is the passage's description of that
 * layer.
 */
#include "game/locations/LocPassageDesignPart.h"

#include "game/locations/LocImage.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocPassage.h"

namespace TarnelCore {

LocPassageDesignPart::LocPassageDesignPart(LocPassage & passage, LocImage & image)
    : m_pPassage(&passage), m_pImage(&image)
{
}

std::string LocPassageDesignPart::GetTypeName() const
{
    return static_cast<const LocObject &>(*m_pPassage).GetDesign().GetTypeName();
}

void LocPassageDesignPart::GetName(std::string & name, bool withPath) const
{
    name = m_pImage->GetLayer().GetName(withPath);
}

std::string LocPassageDesignPart::GetSource() const
{
    return m_pImage->GetLayer().GetSource();
}

std::string LocPassageDesignPart::GetDescription() const
{
    const LocObject & object = *m_pPassage;
    std::string text;
    object.GetDesign().Describe(text, m_pImage->GetLayer(), object.GetSettings().GetAttributes());
    // A passage with one shared picture also gets the Goto text, since its closed picture is the
    // open one.
    if (m_pImage.Get() == &m_pPassage->GetOpenImage()) {
        text += " Goto:" + m_pPassage->GetGotoLocation();
    }
    return text;
}

} // namespace TarnelCore
