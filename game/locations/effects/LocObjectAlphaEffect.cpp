/*
 * Fades an object by bringing its alpha to a target through LocObjectTargetEffect.
 */
#include "game/locations/effects/LocObjectAlphaEffect.h"

#include "game/locations/LocGraphic.h"

namespace TarnelCore {
namespace {

// Steps add without wrapping: alpha is read from any term, written to term 0, and has no
// multiplier.
const LocObjectTargetEffect::Channel c_AlphaChannel = {
    [](const LocGraphic & image, zyn::e_ValueTerm term) { return image.GetAlpha(term); },
    [](LocGraphic & image, float value) { image.SetAlpha(value, zyn::e_ValueTerm::Term0); },
    nullptr, false};

} // namespace

LocObjectAlphaEffect::LocObjectAlphaEffect(LocObject & object, float target, float duration)
    : LocObjectTargetEffect(object, target, duration, c_AlphaChannel)
{
}

} // namespace TarnelCore
