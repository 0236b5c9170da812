/*
 * Bounds one emitter by the pixels its particles cover: Area prices one particle, Count fits them
 * into c_Pixels, and Fit applies Count at scale 1 to the emitter's limit, keeping a note of each
 * cut for Report.
 */
#include "engine/runtime/ParticleBudget.h"

#include "engine/runtime/DataMistakes.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace zyn {

double ParticleBudget::Area(const ParticleCost & cost, float scale)
{
    const double side = static_cast<double>(cost.size) * std::fabs(scale);
    // fabs makes a negative scale cost as much as a positive one; size 32 at scale 1 is 1024
    // pixels.
    return std::clamp(side * side, c_SmallestArea, c_ScreenWidth * c_ScreenHeight);
}

unsigned ParticleBudget::Count(const ParticleCost & cost, float scale)
{
    // Size 32 gives floor(6291456 / 1024) = 6144 particles; a particle the size of the screen
    // gives 8, and a larger one 8 as well.
    const double fitting = std::max(1.0, std::floor(c_Pixels / Area(cost, scale)));
    return static_cast<unsigned>(std::min(fitting, static_cast<double>(cost.maxParticles)));
}

unsigned ParticleBudget::Fit(const std::string & emitter, const ParticleCost & cost, std::vector<std::string> & notes)
{
    const unsigned fitting = Count(cost, 1.0f);
    if (cost.maxParticles <= fitting) {
        return cost.maxParticles;
    }
    std::ostringstream note;
    note << "line " << cost.line << ": emitter '" << emitter << "' keeps at most " << fitting << " particles, not "
         << cost.maxParticles << ": particles of size " << cost.size << " may cover at most " << c_Screens
         << " screens of " << c_ScreenWidth << " x " << c_ScreenHeight << " together";
    notes.push_back(note.str());
    return fitting;
}

void ParticleBudget::Report(const std::string & file, const std::vector<std::string> & notes)
{
    for (const std::string & note : notes) {
        DataMistakes::Report("The particle effects file '" + file + "' is cut down, " + note + ".");
    }
}

} // namespace zyn
