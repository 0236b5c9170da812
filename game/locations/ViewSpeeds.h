#pragma once

#include "engine/runtime/XmlPath.h"

namespace TarnelCore {

// How fast the view travels when a script or the game moves it; any other value counts as
// normal.
enum e_ViewSpeedMode : int {
    ViewSpeedSlow = 0,
    ViewSpeedNormal = 1,
    ViewSpeedFast = 2,
    ViewSpeedCustom = 3,
    ViewSpeedInstant = 4,
};

// The slow, normal and fast speeds of one kind of view motion, read from the project settings.
class ViewSpeeds {
public:
    // A missing key gives 1. A speed that is not a finite number above 0 would stall the
    // motion or run it backwards, so it gives 1 too; the settings' check names it with its
    // file and line, in the words of its limit.
    ViewSpeeds(const zyn::XmlPath & node, const char * slowKey, const char * normalKey, const char * fastKey);

    // The speed of the mode; a custom speed that is not a finite number above 0 gives the
    // normal speed.
    float ForMode(int mode, float customSpeed) const;

private:
    float m_Slow;
    float m_Normal;
    float m_Fast;
};

} // namespace TarnelCore
