/*
 * Shares one frame's pixels among all emitters, separately for stepping and drawing: BeginFrame,
 * called once before each frame's requests, moves asked into askedBefore and also clears
 * ParticleLoadBudget; ForStep and ForDrawing price particles by ParticleBudget's Area and hand
 * them to Take.
 */
#include "engine/runtime/ParticleFrameBudget.h"

#include "engine/runtime/DataMistakes.h"
#include "engine/runtime/ParticleBudget.h"
#include "engine/runtime/ParticleLoadBudget.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace zyn {

ParticleFrameBudget & ParticleFrameBudget::Current()
{
    static ParticleFrameBudget budget;
    return budget;
}

void ParticleFrameBudget::BeginFrame()
{
    for (Use * use : {&m_Stepping, &m_Drawing}) {
        use->askedBefore = use->asked;
        use->asked = 0.0;
        use->spent = 0.0;
    }
    ++m_Frame;
    ParticleLoadBudget::Current().BeginFrame();
}

std::size_t ParticleFrameBudget::Take(Use & use, std::size_t count, double area, int line)
{
    const double wanted = static_cast<double>(count);
    // All that is asked is counted, before any cut, so the next frame's shares follow what was
    // wanted, not what was granted.
    use.asked += wanted * area;
    // Rounded up, so that each of many effects that ask alike gets at least one particle
    // while the frame has room; what the frame has left bounds it all the same.
    const double share =
        use.askedBefore > ParticleBudget::c_Pixels ? std::ceil(wanted * ParticleBudget::c_Pixels / use.askedBefore) : wanted;
    // If twice the budget was asked last frame, 100 particles of area 1024 get a share of 50; if
    // only 20480 pixels are left, 20 are granted.
    const double left = std::max(0.0, std::floor((ParticleBudget::c_Pixels - use.spent) / area));
    const std::size_t granted = static_cast<std::size_t>(std::min({wanted, share, left}));
    use.spent += static_cast<double>(granted) * area;
    // Any grant below count is one cut, whichever bound made it, and its line is kept for
    // SayCutSince.
    if (granted < count) {
        ++m_Cuts;
        m_LastCutLine = line;
    }
    return granted;
}

void ParticleFrameBudget::GiveBack(const StepShare & share, double area)
{
    m_Stepping.asked -= static_cast<double>(share.wanted) * area;
    m_Stepping.spent -= static_cast<double>(share.count) * area;
}

unsigned ParticleFrameBudget::ForStep(StepShare & share, const ParticleCost & cost, unsigned wanted)
{
    const double area = ParticleBudget::Area(cost, 1.0f);
    // Only a share taken in this frame is given back, so a second step within a frame replaces the
    // first; an older share was already cleared by BeginFrame.
    if (share.frame == m_Frame) {
        GiveBack(share, area);
    }
    share.frame = m_Frame;
    share.wanted = wanted;
    share.count = static_cast<unsigned>(Take(m_Stepping, wanted, area, cost.line));
    // Step work counts at least one particle, as ParticleLoadBudget::StepCost does, so a step
    // granted none still adds its area.
    m_StepWork += std::max(1u, share.count) * area;
    m_LastStepLine = cost.line;
    return share.count;
}

std::size_t ParticleFrameBudget::ForDrawing(std::size_t count, const ParticleCost & cost, float scale)
{
    const std::size_t own = std::min<std::size_t>(count, ParticleBudget::Count(cost, scale));
    return Take(m_Drawing, own, ParticleBudget::Area(cost, scale), cost.line);
}

void ParticleFrameBudget::SayCutSince(std::uint64_t cuts, const std::string & file, const std::string & emitter)
{
    if (m_Cuts == cuts) {
        return;
    }
    std::ostringstream text;
    text << "The particle effects file '" << file << "' is cut down while it plays, line " << m_LastCutLine
         << ": emitter '" << emitter << "' keeps only its share of a frame's particles, which may cover at most "
         << ParticleBudget::c_Screens << " screens of " << ParticleBudget::c_ScreenWidth << " x "
         << ParticleBudget::c_ScreenHeight << " together with those of every other effect of the frame.";
    DataMistakes::Report(text.str());
}

} // namespace zyn
