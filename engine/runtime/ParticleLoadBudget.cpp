/*
 * Bounds the simulation of effects ahead by counted pixels: StepCost prices a step as all possible
 * particles at their largest area, while Fit and StepsBetweenPolls bound one emitter alone. The
 * shared instance tracks what was spent in this frame and in all; ForSteps and HasRoom only check,
 * so the caller must Spend what it did, and each shortfall is a cut that SayCutSince names later.
 */
#include "engine/runtime/ParticleLoadBudget.h"

#include "engine/runtime/DataMistakes.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace zyn {

double ParticleLoadBudget::StepCost(const ParticleCost & cost)
{
    // An emitter that may hold no particle still costs the step of its emission.
    return std::max(1u, cost.maxParticles) * ParticleBudget::Area(cost, 1.0f);
}

unsigned ParticleLoadBudget::Fit(const std::string & emitter, const ParticleCost & cost, float seconds, float step,
                                 std::vector<std::string> & notes)
{
    // As many steps as bring the emitter nearest to the time, as the library takes them.
    const double wanted = std::max(0.0, std::ceil(static_cast<double>(seconds) / step - 0.5));
    // An emitter of 6144 particles of size 32 costs 6291456 a step, a whole frame's budget, so 300
    // steps fit: 10 seconds at 1/30 second a step.
    const double fitting = std::floor(c_Pixels / StepCost(cost));
    if (wanted <= fitting) {
        return static_cast<unsigned>(wanted);
    }
    std::ostringstream note;
    note << "line " << cost.line << ": emitter '" << emitter << "' is simulated ahead for " << fitting * step
         << " seconds, not " << seconds << ": its steps ahead, each of up to " << std::max(1u, cost.maxParticles)
         << " particles of size " << cost.size << ", may cover at most "
         << c_Steps << " times " << ParticleBudget::c_Screens << " screens of " << ParticleBudget::c_ScreenWidth
         << " x " << ParticleBudget::c_ScreenHeight << " together";
    notes.push_back(note.str());
    return static_cast<unsigned>(fitting);
}

unsigned ParticleLoadBudget::StepsBetweenPolls(const ParticleCost & cost)
{
    // At least one step between polls; a step costing 6291456 gives floor(12582912 / 6291456) = 2.
    return static_cast<unsigned>(std::max(1.0, std::floor(c_PollPixels / StepCost(cost))));
}

ParticleLoadBudget & ParticleLoadBudget::Current()
{
    static ParticleLoadBudget budget;
    return budget;
}

void ParticleLoadBudget::BeginFrame()
{
    m_Spent = 0.0;
}

unsigned ParticleLoadBudget::ForSteps(unsigned steps, double cost, int line)
{
    // Spend is not bounded, so m_Spent may pass c_Pixels; max keeps left at zero rather than
    // negative.
    const double left = std::max(0.0, std::floor((c_Pixels - m_Spent) / cost));
    if (left >= steps) {
        return steps;
    }
    Cut(line);
    return static_cast<unsigned>(left);
}

bool ParticleLoadBudget::HasRoom(int line)
{
    // Only whether anything is left is checked, not whether a whole step fits, so the last step
    // taken may go past c_Pixels.
    if (m_Spent < c_Pixels) {
        return true;
    }
    Cut(line);
    return false;
}

void ParticleLoadBudget::Spend(double pixels)
{
    m_Spent += pixels;
    m_Total += pixels;
}

void ParticleLoadBudget::Cut(int line)
{
    ++m_Cuts;
    m_LastCutLine = line;
}

void ParticleLoadBudget::SayCutSince(std::uint64_t cuts, const std::string & file, const std::string & emitter) const
{
    if (m_Cuts == cuts) {
        return;
    }
    std::ostringstream text;
    text << "The particle effects file '" << file << "' is cut down as it starts, line " << m_LastCutLine
         << ": emitter '" << emitter << "' is simulated ahead only part of the way: the steps ahead of all effects "
         << "that start in one frame may cover at most " << c_Steps << " times " << ParticleBudget::c_Screens
         << " screens of " << ParticleBudget::c_ScreenWidth << " x " << ParticleBudget::c_ScreenHeight << " together.";
    DataMistakes::Report(text.str());
}

} // namespace zyn
