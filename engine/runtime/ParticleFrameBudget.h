#pragma once

#include "engine/runtime/ParticleCost.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace zyn {

// What the particles of all effects together may cost one frame. The budget of one emitter
// bounds that emitter alone, but a location with fifty effects, a file with many emitters or
// many objects playing one effect add up to as many times that, which holds every frame
// for seconds and the game's end with it. So the particles that a frame steps, and those it
// draws, may each cover together at most the screens of one emitter's budget, every particle
// counted as the square of its larger size (at least ParticleBudget's smallest area).
//
// What an emitter asks is what it holds, not what it may hold: an emitter that may hold
// thousands but holds ten costs the frame ten, and leaves the rest to the others. Effects
// share the budget in proportion to what they asked in the frame before, so that a scene
// that stays the same gets the same shares in every frame, and no share is larger than
// what is left in the frame: the first effects of a frame that asks more than the frame
// before keep theirs, the rest take what remains. Effects that hold together no more than
// the budget keep all their particles and play as they would alone.
class ParticleFrameBudget {
public:
    // What an emitter asked and was allowed to step in the frame it last asked.
    struct StepShare {
        std::uint64_t frame = 0;
        unsigned wanted = 0;
        unsigned count = 0;
    };

    // The one budget that every effect of every frame shares.
    static ParticleFrameBudget & Current();

    // A new frame begins: nothing is spent, of the frame's particles nor of its steps ahead
    // (ParticleLoadBudget), and the shares follow what the frame that ended asked.
    void BeginFrame();
    // How many particles (the oldest first) the emitter may hold and step in its next step,
    // which would have it hold wanted: those it holds and those it may give birth to. A step
    // again within the frame (a rewind's) asks anew in place of the one before, so that an
    // effect that grows as it goes ahead is not held to what it held at first.
    unsigned ForStep(StepShare & share, const ParticleCost & cost, unsigned wanted);
    // How many of its count particles, the oldest first, the emitter may draw at scale in this
    // frame: no more than its own budget lets it, and what the frame has left.
    std::size_t ForDrawing(std::size_t count, const ParticleCost & cost, float scale);

    // What every step that the budget let go has cost since the game began: each of them the
    // particles it let the emitter hold (at least one) times the area of one, as the load
    // budget counts a step ahead.
    double GetStepWork() const { return m_StepWork; }
    // The line of the effect file where the emitter of the last step begins.
    int GetLastStepLine() const { return m_LastStepLine; }

    // How many times an emitter got less than it asked, since the game began.
    std::uint64_t GetCuts() const { return m_Cuts; }
    // Says in the log, once as every data mistake, that the emitter of file named emitter
    // was cut down since GetCuts() gave cuts.
    void SayCutSince(std::uint64_t cuts, const std::string & file, const std::string & emitter);

private:
    // One kind of the frame's work: its pixels asked and spent in the frame under way, and
    // those asked in the frame before.
    struct Use {
        double asked = 0.0;
        double spent = 0.0;
        double askedBefore = 0.0;
    };

    std::size_t Take(Use & use, std::size_t count, double area, int line);
    // Gives back what the emitter of share took of the frame's steps.
    void GiveBack(const StepShare & share, double area);

    Use m_Stepping;
    Use m_Drawing;
    double m_StepWork = 0.0;
    int m_LastStepLine = 0;
    std::uint64_t m_Frame = 1;
    std::uint64_t m_Cuts = 0;
    int m_LastCutLine = 0;
};

} // namespace zyn
