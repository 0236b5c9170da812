#pragma once

#include "engine/runtime/Point.h"
#include "engine/runtime/Rect.h"
#include "game/locations/LocAttribute.h"

namespace TarnelCore {

// The point, in location coordinates, that stands for the object's position when the
// screen aims at it. Kind "pivot", value "Pivot".
class LocAttributePivot : public LocAttribute {
public:
    static const char * const c_Name;

    std::string GetName() const override;
    std::unique_ptr<LocAttribute> Clone() const override;
    void Write(zyn::XmlNode & node) const override;
    void Read(const zyn::XmlNode & node) override;

    const zyn::PointT<float> & GetPivot() const { return m_Pivot; }
    void SetPivot(const zyn::PointT<float> & pivot) { m_Pivot = pivot; }

private:
    zyn::PointT<float> m_Pivot;
};

// The point of the list's first "pivot" attribute when it is a LocAttributePivot, else the
// centre of rect.
zyn::PointT<float> FindPivotOrCentre(const LocAttributeList & attributes, const zyn::RectT<float> & rect);

} // namespace TarnelCore
