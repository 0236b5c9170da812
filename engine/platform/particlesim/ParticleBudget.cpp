/*
 * Turns an emitter's largest particle size into a pixel cost and caps its live particles so they
 * fit the frame's budget. Area gives the cost of one particle. Count divides the budget by that
 * cost. Fit uses Count at scale 1 while a file is read, cuts maxParticles and collects a note for
 * each cut. Report passes those notes on as data mistakes.
 */
#include "engine/platform/particlesim/ParticleBudget.h"

#include "engine/runtime/DataMistakes.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace zyn::impl {

double ParticleBudget::Area(const ParticleParams & params, float scale)
{
    // Only the larger of the start and end sizes counts, so a particle is costed at its biggest; a
    // negative scale costs the same as a positive one.
    const double side = static_cast<double>(std::max(params.sizeStart, params.sizeEnd)) * std::fabs(scale);
    // For example, sizes 8 and 16 at scale 2 give a side of 32 and an area of 1024, unless the
    // clamp bounds it.
    return std::clamp(side * side, c_SmallestArea, c_ScreenWidth * c_ScreenHeight);
}

unsigned ParticleBudget::Count(const ParticleParams & params, float scale)
{
    // At least one particle always fits, even when one particle's area would exceed the whole
    // budget.
    const double fitting = std::max(1.0, std::floor(c_Pixels / Area(params, scale)));
    return static_cast<unsigned>(std::min(fitting, static_cast<double>(params.maxParticles)));
}

void ParticleBudget::Fit(int line, const std::string & emitter, ParticleParams & params,
                         std::vector<std::string> & notes)
{
    // The line is recorded even when nothing is cut, so later costs of the emitter still name
    // where it begins.
    params.line = line;
    const unsigned fitting = Count(params, 1.0f);
    if (params.maxParticles <= fitting) {
        return;
    }
    std::ostringstream note;
    note << "line " << line << ": emitter '" << emitter << "' keeps at most " << fitting << " particles, not "
         << params.maxParticles << ": particles of size " << std::max(params.sizeStart, params.sizeEnd)
         << " may cover at most " << c_Screens << " screens of " << c_ScreenWidth << " x " << c_ScreenHeight
         << " together";
    notes.push_back(note.str());
    params.maxParticles = fitting;
}

void ParticleBudget::Report(const std::string & file, const std::vector<std::string> & notes)
{
    for (const std::string & note : notes) {
        // Gives one report per note; an empty list reports nothing.
        DataMistakes::Report("The particle effects file '" + file + "' is cut down, " + note + ".");
    }
}

} // namespace zyn::impl
