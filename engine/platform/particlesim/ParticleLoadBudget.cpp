/*
 * Bounds how far an emitter is simulated ahead when it loads, and keeps a running total of what
 * stepping ahead has cost. Fit turns the wanted seconds into a step count and cuts it to what
 * c_Pixels allows. StepsBetweenPolls spaces out checks for the game's end. Spend and GetSpent add
 * to and read one counter shared by every emitter.
 */
#include "engine/platform/particlesim/ParticleLoadBudget.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace zyn::impl {

namespace {
// Only Spend adds to this total, and nothing here resets it.
double s_Spent = 0.0;
} // namespace

double ParticleLoadBudget::StepCost(const ParticleParams & params)
{
    // An emitter that may hold no particle still costs the step of its emission.
    return std::max(1u, params.maxParticles) * ParticleBudget::Area(params, 1.0f);
}

unsigned ParticleLoadBudget::Fit(int line, const std::string & emitter, const ParticleParams & params, float seconds,
                                 float step, std::vector<std::string> & notes)
{
    // As many steps as bring the emitter nearest to the time, as the library takes them.
    const double wanted = std::max(0.0, std::ceil(static_cast<double>(seconds) / step - 0.5));
    // Each step is charged at its worst case from StepCost, not at what it really holds.
    const double fitting = std::floor(c_Pixels / StepCost(params));
    if (wanted <= fitting) {
        return static_cast<unsigned>(wanted);
    }
    std::ostringstream note;
    // The note gives the time the allowed steps really reach, fitting times step, not a recomputed
    // budget time.
    note << "line " << line << ": emitter '" << emitter << "' is simulated ahead for " << fitting * step
         << " seconds, not " << seconds << ": its steps ahead, each of up to " << std::max(1u, params.maxParticles)
         << " particles of size " << std::max(params.sizeStart, params.sizeEnd) << ", may cover at most "
         << c_Steps << " times " << ParticleBudget::c_Screens << " screens of " << ParticleBudget::c_ScreenWidth
         << " x " << ParticleBudget::c_ScreenHeight << " together";
    notes.push_back(note.str());
    return static_cast<unsigned>(fitting);
}

unsigned ParticleLoadBudget::StepsBetweenPolls(const ParticleParams & params)
{
    // This always returns at least 1, so even an emitter whose single step exceeds the poll budget
    // still checks the game's end after every step.
    return static_cast<unsigned>(std::max(1.0, std::floor(c_PollPixels / StepCost(params))));
}

void ParticleLoadBudget::Spend(std::size_t count, const ParticleParams & params)
{
    // This charges the particles actually held after the step, unlike StepCost, which charges the
    // most the emitter may hold.
    s_Spent += static_cast<double>(count) * ParticleBudget::Area(params, 1.0f);
}

double ParticleLoadBudget::GetSpent()
{
    return s_Spent;
}

} // namespace zyn::impl
