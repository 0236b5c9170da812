#pragma once

#include "engine/graphics/drawables/CapableGraphic.h"
#include "engine/runtime/RefCounter.h"

#include <string>

namespace Brim {

// One part of a popup that its transition animates on its own, with the animation names
// the part asks for itself (empty ones take the transition's names).
struct PopupElement {
    zyn::RefCounterPtr<zyn::CapableGraphic> graphic;
    std::string openAnimation;
    std::string closeAnimation;
};

} // namespace Brim
