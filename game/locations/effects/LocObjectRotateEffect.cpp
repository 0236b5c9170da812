/*
 * Turns an object to a target angle through LocObjectTargetEffect, adding a constant rate each
 * frame.
 */
#include "game/locations/effects/LocObjectRotateEffect.h"

#include "game/locations/LocGraphic.h"

namespace TarnelCore {
namespace {

// Wrap keeps each stepped angle within one turn by fmod 360; the final write uses the target as
// given.
const LocObjectTargetEffect::Channel c_RotateChannel = {
    [](const LocGraphic & image, zyn::e_ValueTerm term) { return image.GetRotationAngle(term); },
    [](LocGraphic & image, float value) { image.SetRotationAngle(value, zyn::e_ValueTerm::Term0); },
    nullptr, true};

} // namespace

LocObjectRotateEffect::LocObjectRotateEffect(LocObject & object, float target, float duration)
    : LocObjectTargetEffect(object, target, duration, c_RotateChannel)
{
}

} // namespace TarnelCore
