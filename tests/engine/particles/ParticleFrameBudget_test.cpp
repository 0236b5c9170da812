// What the particles of all effects of a frame may cost together: however many emitters a
// frame steps and draws, within their own budgets each, the frame's pixels stay within one
// budget, shared in proportion and alike in every frame of a scene that stays the same, and
// an emitter that fits keeps all its particles.
#include "engine/platform/particlesim/ParticleSimulation.h"
#include "engine/runtime/DataMistakes.h"
#include "engine/runtime/ParticleBudget.h"
#include "engine/runtime/ParticleFrameBudget.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

using impl::ParticleParams;

// Every test begins as a game does, with a budget that no frame has spent: tests that step and
// draw effects without the game's loop, which begins each frame, would otherwise spend one
// frame together for the whole run.
class FreshParticleFrame : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override
    {
        ParticleFrameBudget::Current() = ParticleFrameBudget();
    }
};
const bool c_FreshParticleFrames =
    (::testing::UnitTest::GetInstance()->listeners().Append(new FreshParticleFrame), true);

struct Emitters {
    float size;
    // As its file was read: cut down to its own budget.
    unsigned max;
    float scale;
    unsigned copies;
};

struct FrameCase {
    const char * name;
    std::vector<Emitters> emitters;
    // What the emitters draw, one after another, in a frame after one alike: the first
    // `full` draw `many` each, the others `few` each.
    unsigned full;
    unsigned many;
    unsigned few;
};

std::ostream & operator<<(std::ostream & out, const FrameCase & c)
{
    return out << c.name;
}

std::vector<ParticleParams> AllEmitters(const FrameCase & c)
{
    std::vector<ParticleParams> all;
    for (const Emitters & emitters : c.emitters) {
        ParticleParams params;
        params.sizeStart = emitters.size;
        params.sizeEnd = emitters.size;
        params.maxParticles = emitters.max;
        all.insert(all.end(), emitters.copies, params);
    }
    return all;
}

std::vector<float> AllScales(const FrameCase & c)
{
    std::vector<float> all;
    for (const Emitters & emitters : c.emitters) {
        all.insert(all.end(), emitters.copies, emitters.scale);
    }
    return all;
}

class ParticleFrameBudgetTest : public ::testing::TestWithParam<FrameCase> {};

// In every frame, the first included, the particles stepped and those drawn each cover at most
// the budget's pixels together; from the second frame on, every emitter steps and draws its
// share, the same in every frame.
TEST_P(ParticleFrameBudgetTest, AFrameStepsAndDrawsNoMoreThanItsBudgetSharedAlikeInEveryFrame)
{
    const FrameCase & c = GetParam();
    const std::vector<ParticleParams> emitters = AllEmitters(c);
    const std::vector<float> scales = AllScales(c);
    ParticleFrameBudget budget;
    std::vector<ParticleFrameBudget::StepShare> shares(emitters.size());
    std::vector<unsigned> previous;
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        budget.BeginFrame();
        std::vector<unsigned> drawn;
        double stepped = 0.0;
        double covered = 0.0;
        for (std::size_t k = 0; k < emitters.size(); ++k) {
            const unsigned step = budget.ForStep(shares[k], emitters[k].Cost(), emitters[k].maxParticles);
            // Asked again within the frame (a rewind's steps): the same, taken once.
            EXPECT_EQ(budget.ForStep(shares[k], emitters[k].Cost(), emitters[k].maxParticles), step);
            stepped += step * ParticleBudget::Area(emitters[k].Cost(), 1.0f);
            drawn.push_back(static_cast<unsigned>(budget.ForDrawing(emitters[k].maxParticles, emitters[k].Cost(), scales[k])));
            covered += drawn.back() * ParticleBudget::Area(emitters[k].Cost(), scales[k]);
        }
        EXPECT_LE(stepped, ParticleBudget::c_Pixels);
        EXPECT_LE(covered, ParticleBudget::c_Pixels);
        if (frame == 0) {
            continue;
        }
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            EXPECT_EQ(drawn[k], k < c.full ? c.many : c.few) << "emitter " << k;
        }
        if (frame > 1) {
            EXPECT_EQ(drawn, previous);
        }
        previous = drawn;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ParticleFrameBudgetTest,
    ::testing::Values(
        // One effect within its own budget keeps every particle, however large.
        FrameCase{"OneAtEveryLimit", {{4096.0f, 8, 1.0f, 1}}, 1, 8, 0},
        FrameCase{"OneOf256AtTheMaximum", {{256.0f, 96, 1.0f, 1}}, 1, 96, 0},
        FrameCase{"OneOfNoSizeAtTheMaximum", {{0.0f, 16384, 1.0f, 1}}, 1, 16384, 0},
        // Several that fit together keep theirs too.
        FrameCase{"TenSmallOnesThatFitTogether", {{8.0f, 1000, 1.0f, 10}}, 10, 1000, 0},
        // Fifty at every limit: eight screens in all, one particle of a screen for each of
        // the first eight.
        FrameCase{"FiftyAtEveryLimit", {{4096.0f, 8, 1.0f, 50}}, 8, 1, 0},
        // Two that each fill nearly the budget share it in halves.
        FrameCase{"TwoOfNearlyTheBudget", {{19.0f, 16384, 1.0f, 2}}, 1, 8714, 8713},
        // Tiny particles cost at least the smallest area: 96 of 16384 each would be 1.5
        // million particles to step and draw.
        FrameCase{"ManyOfNoSize", {{0.0f, 16384, 1.0f, 96}}, 96, 1024, 0},
        // Scaled up, an emitter draws no more than fit at its scale, and shares that.
        // (Shares are rounded up, so that many alike each get one: the last takes what is left.)
        FrameCase{"SmallOnesScaledUp", {{8.0f, 16384, 100.0f, 3}}, 2, 4, 1}),
    [](const ::testing::TestParamInfo<FrameCase> & info) { return std::string(info.param.name); });

// A frame that asks more than the one before (an effect that starts) keeps the shares of the
// effects that were there; the new one takes what is left, and from its second frame on its
// share.
TEST(ParticleFrameBudgetTest, AnEffectThatStartsTakesWhatIsLeftThenItsShare)
{
    ParticleParams large;
    large.sizeStart = large.sizeEnd = 1024.0f;
    large.maxParticles = 8;
    ParticleFrameBudget budget;
    budget.BeginFrame();
    EXPECT_EQ(budget.ForDrawing(8, large.Cost(), 1.0f), 8u);
    budget.BeginFrame();
    EXPECT_EQ(budget.ForDrawing(8, large.Cost(), 1.0f), 8u);
    EXPECT_EQ(budget.ForDrawing(8, large.Cost(), 1.0f), 0u);
    budget.BeginFrame();
    EXPECT_EQ(budget.ForDrawing(8, large.Cost(), 1.0f), 4u);
    EXPECT_EQ(budget.ForDrawing(8, large.Cost(), 1.0f), 4u);
}

// A step again within the frame (a rewind's) asks anew in place of the step before: an effect
// that grows as it goes ahead gets what it holds now, and what it held before is not counted
// twice, nor kept from the others once it holds less.
TEST(ParticleFrameBudgetTest, AStepAgainWithinTheFrameAsksAnewInPlaceOfTheOneBefore)
{
    // 8 particles as large as the screen: the whole budget.
    const ParticleCost large{8, 1024.0f, 3};
    ParticleFrameBudget budget;
    budget.BeginFrame();
    ParticleFrameBudget::StepShare growing;
    ParticleFrameBudget::StepShare other;
    EXPECT_EQ(budget.ForStep(growing, large, 1), 1u);
    EXPECT_EQ(budget.ForStep(growing, large, 5), 5u);
    EXPECT_EQ(budget.ForStep(growing, large, 8), 8u);
    EXPECT_EQ(budget.ForStep(other, large, 8), 0u);
    EXPECT_EQ(budget.ForStep(growing, large, 2), 2u);
    EXPECT_EQ(budget.ForStep(other, large, 8), 6u);
}

// What the budget cuts is named with the effect file and the emitter's line, once however
// many frames cut it; a frame that cuts nothing names nothing.
TEST(ParticleFrameBudgetTest, ACutIsNamedOnceWithFileAndLine)
{
    ParticleParams large;
    large.sizeStart = large.sizeEnd = 4096.0f;
    large.maxParticles = 8;
    large.line = 7;
    ParticleFrameBudget budget;
    DataMistakes::Forget();
    test::LogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
        budget.BeginFrame();
        for (int k = 0; k < 2; ++k) {
            const std::uint64_t cuts = budget.GetCuts();
            budget.ForDrawing(8, large.Cost(), 1.0f);
            budget.SayCutSince(cuts, "fx/heavy.pyro", "heavy");
        }
    }
    EXPECT_EQ(log.Texts(e_LogRecord::Warning),
              std::vector<std::string>{
                  "The particle effects file 'fx/heavy.pyro' is cut down while it plays, line 7: emitter 'heavy' keeps "
                  "only its share of a frame's particles, which may cover at most 8 screens of 1024 x 768 together "
                  "with those of every other effect of the frame."});
}

// A simulation held to fewer particles than it has steps the oldest only and gives birth to
// none; the others wait as they are, and the emitter goes on where it stood once it may.
TEST(ParticleFrameBudgetTest, ASimulationHeldToFewerStepsTheOldestAndTheOthersWait)
{
    ParticleParams params;
    params.burst = 5;
    params.rate = 100.0f;
    params.maxParticles = 100;
    params.lifeMin = params.lifeMax = 10.0f;
    params.duration = 0.0f;
    impl::ParticleSimulation simulation(params);
    simulation.Emit(0.0f, 0.0f, 0.0f, true);
    ASSERT_EQ(simulation.GetParticles().size(), 5u);
    simulation.SetLimit(2);
    simulation.Advance(1.0f, 0.0f, 0.0f);
    simulation.Emit(1.0f, 0.0f, 0.0f, true);
    const std::vector<impl::Particle> & particles = simulation.GetParticles();
    ASSERT_EQ(particles.size(), 5u);
    const std::vector<float> ages = {particles[0].age, particles[1].age, particles[2].age, particles[3].age,
                                     particles[4].age};
    EXPECT_EQ(ages, (std::vector<float>{1.0f, 1.0f, 0.0f, 0.0f, 0.0f}));
    simulation.SetLimit(0);
    const float emitted = simulation.GetEmissionTime();
    simulation.Advance(1.0f, 0.0f, 0.0f);
    simulation.Emit(1.0f, 0.0f, 0.0f, true);
    EXPECT_EQ(simulation.GetParticles()[0].age, 1.0f);
    EXPECT_EQ(simulation.GetEmissionTime(), emitted);
    simulation.SetLimit(100);
    simulation.Advance(1.0f, 0.0f, 0.0f);
    simulation.Emit(0.1f, 0.0f, 0.0f, true);
    EXPECT_EQ(simulation.GetParticles()[4].age, 1.0f);
    EXPECT_EQ(simulation.GetParticles().size(), 15u);
}

} // namespace
} // namespace zyn
