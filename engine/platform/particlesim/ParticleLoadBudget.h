#pragma once

#include "engine/platform/particlesim/ParticleBudget.h"
#include "engine/platform/particlesim/ParticleSimulation.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zyn::impl {

// What simulating an emitter ahead may cost while it loads. An emitter may be first shown as
// it would be seconds into its life (up to an hour), which its library reaches in short steps:
// an hour is over a hundred thousand steps of up to 16384 particles, a load of many seconds in
// which the game hears nothing, not even its end. So the steps ahead of one emitter may cost
// together at most c_Steps steps of a whole frame's particle budget, every step counted as the
// frame's budget counts one (the particles it may hold times the area of one): an emitter that
// fills the budget goes ten seconds ahead at thirty steps a second, one of small particles
// further. One that would go further is simulated ahead only as far as that, said as its
// file is read; and the steps look every c_PollPixels whether the game is to end.
class ParticleLoadBudget {
public:
    static constexpr double c_Steps = 300.0;
    static constexpr double c_Pixels = c_Steps * ParticleBudget::c_Pixels;
    // Between two looks at the game's end: two frames' budget, a few milliseconds of stepping.
    static constexpr double c_PollPixels = 2.0 * ParticleBudget::c_Pixels;

    // How many steps of step seconds the emitter of params that begins at the line takes to
    // go seconds ahead: no more than fit the budget, in which case notes gets what it cut, as
    // the log tells it ("line 3: emitter 'smoke' is simulated ahead for 10 seconds, not 3600: ...").
    static unsigned Fit(int line, const std::string & emitter, const ParticleParams & params, float seconds, float step,
                        std::vector<std::string> & notes);
    // After how many steps ahead the emitter of params looks again whether the game is to end.
    static unsigned StepsBetweenPolls(const ParticleParams & params);

    // Counts a step ahead that left the emitter of params holding count particles.
    static void Spend(std::size_t count, const ParticleParams & params);
    // The pixels that every step ahead of every emitter has cost since the program began.
    static double GetSpent();

private:
    // What one step of the emitter of params may cost: all its particles, at their largest.
    static double StepCost(const ParticleParams & params);
};

} // namespace zyn::impl
