#pragma once

#include "engine/graphics/drawables/CapableGraphic.h"
#include "engine/runtime/Point.h"

namespace Brim {

// Moves the graphic's pivot (its centre, in fractions of its size) to fraction and shifts
// its first position term so that the graphic stays where it is drawn, so that scaling and
// turning act about that point.
void SetPivotInPlace(zyn::CapableGraphic & graphic, const zyn::PointT<float> & fraction);

} // namespace Brim
