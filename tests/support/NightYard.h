#pragma once

#include "engine/runtime/Color.h"

#include "support/LocationData.h"

namespace zyn::test {

const Color c_Wall(200, 120, 40, 255);
const Color c_Box(40, 160, 220, 255);

// The location "yard" of 800 x 600: a wall picture over all of it and a box picture at
// (300, 200)-(500, 400), the Background objects "wall" and "box"; the location screen's
// "FlashlightNormal" of 200 x 200, opaque white around a transparent square of 100 x 100;
// the night mode and the night's saturation.
void WriteYard(LocationDataFolder & data, bool night, float saturation);

} // namespace zyn::test
