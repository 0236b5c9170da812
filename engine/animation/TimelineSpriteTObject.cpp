/*
 * Adapts a screen object for timeline animation by handing the timeline sprite base the object's
 * graphic in capable form. The editor view converts coordinates through the object's screen.
 */
#include "engine/animation/TimelineSpriteTObject.h"

#include "engine/graphics/drawables/DummyCapableGraphic.h"
#include "engine/graphics/drawables/PseudoCapableGraphic.h"
#include "engine/screens/Screen.h"
#include "engine/tobjects/TObject.h"

namespace zyn {

// CastCapableGraphic runs in the base initializer, before m_pObject is set, so it takes the object
// as an argument.
TimelineSpriteTObject::TimelineSpriteTObject(TObject & object)
    : TimelineSpriteCapableGraphic(*CastCapableGraphic(object), this), m_pObject(&object)
{
}

TimelineSpriteTObject::~TimelineSpriteTObject() = default;

CoordConv TimelineSpriteTObject::GetCoordConv() const
{
    // The object's screen is read on every call, so the conversion follows the screen the object
    // is on at that time.
    return m_pObject->GetScreen().GetCoordConv();
}

RefCounterPtr<CapableGraphic> TimelineSpriteTObject::CastCapableGraphic(TObject & object)
{
    Graphic * graphic = object.GetGraphic();
    if (!graphic) {
        return new DummyCapableGraphic();
    }
    // dynamic_cast gives null for a graphic of any other type, which then falls through to the
    // wrapper.
    if (CapableGraphic * capable = dynamic_cast<CapableGraphic *>(graphic)) {
        return capable;
    }
    return new PseudoCapableGraphic(*graphic);
}

} // namespace zyn
