/*
 * A member keeps its layer and number. Its rectangle is read from the layer at each call.
 */
#include "game/locations/LocMultiPosMember.h"

#include "game/locations/LocLayer.h"
#include "game/locations/LocMultiPosObjectDesignPart.h"

namespace TarnelCore {

LocMultiPosMember::LocMultiPosMember(LocLayer & layer, int position) : m_Position(position), m_pLayer(&layer)
{
}

LocMultiPosMember::~LocMultiPosMember() = default;

zyn::RectT<float> LocMultiPosMember::GetRect() const
{
    return m_pLayer->GetRect();
}

void LocMultiPosMember::CreateDesignParts(LocObject & object, LocObjectDesignParts & parts)
{
    // The appended part is made for the given object and refers back to this member.
    parts.emplace_back(new LocMultiPosObjectDesignPart(object, *this));
}

} // namespace TarnelCore
