#pragma once

// The draw-order stamps live with the renderer's counters.
#include "engine/graphics/ZPosition.h"
