/*
 * Builds the whole-object entry of the design and debug views by forwarding to the object's
 * design. Also builds the description text that several kinds share.
 */
#include "game/locations/LocObjectDesignPart.h"

#include "game/locations/LocLayer.h"
#include "game/locations/LocLayerId.h"
#include "game/locations/LocObject.h"

namespace TarnelCore {
namespace {

std::string JoinAttributeNames(const LocAttributeList & attributes)
{
    std::string names;
    for (const auto & attribute : attributes) {
        // Names are joined with single spaces; an empty list gives "".
        names += (names.empty() ? "" : " ") + attribute->GetName();
    }
    return names;
}

} // namespace

LocObjectDesignPartImpl::LocObjectDesignPartImpl(LocObject & object) : m_pObject(&object)
{
}

std::string LocObjectDesignPartImpl::GetTypeName() const
{
    return m_pObject->GetDesign().GetTypeName();
}

void LocObjectDesignPartImpl::GetName(std::string & name, bool withPath) const
{
    m_pObject->GetDesign().GetName(name, withPath);
}

std::string LocObjectDesignPartImpl::GetSource() const
{
    return m_pObject->GetDesign().GetMainLayer().GetSource();
}

std::string LocObjectDesignPartImpl::GetDescription() const
{
    std::string text;
    const LocObjectDesign & design = m_pObject->GetDesign();
    // The settings' own list is passed here, so DescribeLocObject lists these attribute names only
    // once.
    design.Describe(text, design.GetLayer(), m_pObject->GetSettings().GetAttributes());
    return text;
}

std::string DescribeLocObject(const LocObject & object, LocLayer & layer, const LocAttributeList & attributes)
{
    std::string text = MakeLocLayerId(object.GetDesign().GetExtractId()) + " '" + object.GetName() + "'";
    const LocAttributeList & own = object.GetSettings().GetAttributes();
    // Compares addresses, not contents. Only a different list, such as one position's attributes,
    // adds the settings' names in front of its own.
    if (&attributes != &own) {
        text += " " + JoinAttributeNames(own);
    }
    text += " " + JoinAttributeNames(attributes);
    if (layer.FindMaskLayer()) {
        text += " &mask";
    }
    return text;
}

} // namespace TarnelCore
