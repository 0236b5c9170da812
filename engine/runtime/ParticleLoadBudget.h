#pragma once

#include "engine/runtime/ParticleBudget.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zyn {

// What simulating effects ahead may cost, all of them together, in one frame (and so in a
// location's load, or a script's start of many effects, which happen within a frame). An
// emitter may be first shown as it would be seconds into its life (up to an hour), which its
// library reaches in short steps, and a script may start an effect some time ahead: an hour is
// over a hundred thousand steps of up to 16384 particles, a load of many seconds in which the
// game hears nothing, not even its end, and fifty such effects fifty times that. So the steps
// ahead of all effects of a frame may cost together at most c_Steps steps of a whole frame's
// particle budget, every step counted as the frame's budget counts one (the particles the
// emitter may hold times the area of one): work counted, not timed, so that what is cut is the
// same on every machine. One emitter alone fits it by construction: its file's reader cuts
// what would go further (ten seconds ahead for an emitter that fills a frame's budget, at
// thirty steps a second), said as the file is read; the effects that start after the budget
// is spent are simulated ahead only as far as what is left, said once each as they start. The
// steps look every c_PollPixels whether the game is to end.
class ParticleLoadBudget {
public:
    static constexpr double c_Steps = 300.0;
    static constexpr double c_Pixels = c_Steps * ParticleBudget::c_Pixels;
    // Between two looks at the game's end: two frames' budget, a few milliseconds of stepping.
    static constexpr double c_PollPixels = 2.0 * ParticleBudget::c_Pixels;

    // How many steps of step seconds the emitter named emitter takes to go seconds ahead: no
    // more than fit the budget alone, in which case notes gets what it cut, as the log tells it
    // ("line 3: emitter 'smoke' is simulated ahead for 10 seconds, not 3600: ...").
    static unsigned Fit(const std::string & emitter, const ParticleCost & cost, float seconds, float step,
                        std::vector<std::string> & notes);
    // After how many steps ahead the emitter looks again whether the game is to end.
    static unsigned StepsBetweenPolls(const ParticleCost & cost);
    // What one step of the emitter may cost: all its particles, at their largest.
    static double StepCost(const ParticleCost & cost);

    // The one budget that the steps ahead of every effect of a frame share.
    static ParticleLoadBudget & Current();

    // A new frame begins: nothing is spent.
    void BeginFrame();
    // How many of steps, each of cost, the emitter that begins at the line may take with what
    // the frame has left; fewer is a cut of it. Takes nothing: Spend counts what is done.
    unsigned ForSteps(unsigned steps, double cost, int line);
    // Whether what is spent leaves room for another step; no room is a cut of the emitter that
    // begins at the line, which wanted one.
    bool HasRoom(int line);
    // Counts the pixels of steps ahead that were taken.
    void Spend(double pixels);
    // The pixels that every step ahead of every emitter has cost since the game began.
    double GetSpent() const { return m_Total; }

    // How many times an emitter got fewer steps ahead than it asked, since the game began.
    std::uint64_t GetCuts() const { return m_Cuts; }
    // Says in the log, once as every data mistake, that the emitter of file named emitter was
    // cut down since GetCuts() gave cuts.
    void SayCutSince(std::uint64_t cuts, const std::string & file, const std::string & emitter) const;

private:
    void Cut(int line);

    double m_Spent = 0.0;
    double m_Total = 0.0;
    std::uint64_t m_Cuts = 0;
    int m_LastCutLine = 0;
};

} // namespace zyn
