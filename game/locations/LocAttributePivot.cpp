/*
 * Stores one point under the "Pivot" key, and finds a list's pivot with the rect's centre as the
 * fallback.
 */
#include "game/locations/LocAttributePivot.h"

#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlValue.h"

namespace TarnelCore {

const char * const LocAttributePivot::c_Name = "pivot";

std::string LocAttributePivot::GetName() const
{
    return c_Name;
}

std::unique_ptr<LocAttribute> LocAttributePivot::Clone() const
{
    return std::make_unique<LocAttributePivot>(*this);
}

void LocAttributePivot::Write(zyn::XmlNode & node) const
{
    node.SetValue("Pivot", m_Pivot);
}

void LocAttributePivot::Read(const zyn::XmlNode & node)
{
    // The current point is the default, so a node without the key keeps it.
    m_Pivot = node.GetValue("Pivot", m_Pivot);
}

zyn::PointT<float> FindPivotOrCentre(const LocAttributeList & attributes, const zyn::RectT<float> & rect)
{
    const int pivot = FindLocAttribute(LocAttributePivot::c_Name, attributes);
    if (pivot != -1) {
        // Only the first "pivot" entry is tried; if it is another class, the centre is used even
        // when a later entry would match.
        if (const auto * attribute = dynamic_cast<const LocAttributePivot *>(attributes[pivot].get())) {
            return attribute->GetPivot();
        }
    }
    return rect.GetCenter();
}

} // namespace TarnelCore
