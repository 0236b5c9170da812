#pragma once

#include "engine/runtime/ParticleCost.h"

#include <string>
#include <vector>

namespace zyn {

// What drawing one emitter's particles may cost a frame. Every number of an effect file has
// its limits, but their product does not: 16384 particles of a screen's size each are 16384
// screens to blend in every frame, which holds the game for seconds a frame. So the particles
// of an emitter may cover together at most c_Screens screens of c_ScreenWidth × c_ScreenHeight
// pixels; a particle larger than the screen counts as the screen, to which it is clipped.
class ParticleBudget {
public:
    static constexpr double c_ScreenWidth = 1024.0;
    static constexpr double c_ScreenHeight = 768.0;
    static constexpr double c_Screens = 8.0;
    static constexpr double c_Pixels = c_Screens * c_ScreenWidth * c_ScreenHeight;
    // A particle of a few pixels or none still costs the work of stepping it and writing its
    // corners, as much as filling this many pixels; it leaves an emitter's 16384 room.
    static constexpr double c_SmallestArea = 64.0;

    // The pixels that one particle of the emitter costs at scale: the square of its larger
    // size, at least c_SmallestArea, at most the screen.
    static double Area(const ParticleCost & cost, float scale);

    // How many particles of the emitter's largest side, drawn at scale, fit the budget (at
    // least one, at most the emitter's own limit).
    static unsigned Count(const ParticleCost & cost, float scale);
    // The limit of particles alive at once of the emitter named emitter, cut down to what fits
    // the budget at scale 1; adds to notes what it cut, as the log tells it ("line 3: emitter
    // 'smoke' keeps at most 10 particles, not 1000: ...").
    static unsigned Fit(const std::string & emitter, const ParticleCost & cost, std::vector<std::string> & notes);
    // Tells in the log, once each, what the reader of the file named cut down.
    static void Report(const std::string & file, const std::vector<std::string> & notes);
};

} // namespace zyn
