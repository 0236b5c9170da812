/*
 * Scales an object to a target through the multiplying steps of LocObjectTargetEffect.
 */
#include "game/locations/effects/LocObjectZoomEffect.h"

#include "game/locations/LocGraphic.h"

namespace TarnelCore {
namespace {

// Only the x scaling is read, for the factor and the checks. Steps multiply x and y alike, so a
// non-uniform scaling keeps its aspect until the final write sets both to the target.
const LocObjectTargetEffect::Channel c_ZoomChannel = {
    [](const LocGraphic & image, zyn::e_ValueTerm term) { return image.GetScaling(term).x; },
    [](LocGraphic & image, float value) { image.SetScaling(value, value, zyn::e_ValueTerm::Term0); },
    [](LocGraphic & image, float factor) {
        const zyn::PointT<float> scaling = image.GetScaling(zyn::e_ValueTerm::Term0);
        image.SetScaling(scaling.x * factor, scaling.y * factor, zyn::e_ValueTerm::Term0);
    },
    false};

} // namespace

LocObjectZoomEffect::LocObjectZoomEffect(LocObject & object, float target, float duration)
    : LocObjectTargetEffect(object, target, duration, c_ZoomChannel)
{
}

} // namespace TarnelCore
