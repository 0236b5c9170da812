// What one emitter's particles may cost a frame, in both effect formats: an emitter whose
// particles could cover more than the budget of screens together is cut down as its file is
// read, said once with the file and the emitter's line, and one drawn at a scale draws no
// more particles than fit the budget at that scale.
#include "engine/graphics/renderer/SharedBatcher.h"
#include "engine/graphics/renderer/VertexFormat.h"
#include "engine/particles/ParticleEffectsFile.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/magic/MagicParticleEffectsFile.h"
#include "engine/particles/pyro/PyroParticleEffectsFile.h"
#include "engine/runtime/DataMistakes.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/ParticleFrameBudget.h"

#include "support/GameDataFolder.h"
#include "support/LogCapture.h"
#include "support/ParticleEffectFiles.h"
#include "support/PngBytes.h"
#include "support/RecordingFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zyn {
namespace {

struct BudgetCase {
    const char * name;
    // The emitter's size and max keys; all its particles are born at once and live on.
    const char * size;
    unsigned max;
    float scale;
    // The particles drawn, and the warning of the cut (empty: none).
    unsigned drawn;
    std::string warning;
};

std::ostream & operator<<(std::ostream & out, const BudgetCase & c)
{
    return out << c.name;
}

std::string Cut(const std::string & file, unsigned kept, unsigned asked, const std::string & size)
{
    return "The particle effects file '" + file + "' is cut down, line 2: emitter 'heavy' keeps at most " +
           std::to_string(kept) + " particles, not " + std::to_string(asked) + ": particles of size " + size +
           " may cover at most 8 screens of 1024 x 768 together.";
}

bool IsPtc(const std::string & name)
{
    return name.find(".ptc") != std::string::npos;
}

// An emitter of the format of the file named name whose burst particles are all born at once
// and live on where they are born.
std::string StillEmitter(const std::string & name, const std::string & emitter, unsigned burst, unsigned max,
                         const std::string & size)
{
    std::vector<std::string> keys = {"burst " + std::to_string(burst), "max " + std::to_string(max), "rate 0",
                                     "life 3600 3600", "speed 0 0", "size " + size, "duration 0"};
    if (IsPtc(name)) {
        keys.push_back(test::EmbeddedBlock("image dot.png 4 4", test::SolidPng(4, 4, Color::White())));
    }
    return test::EffectEmitter(emitter, keys);
}

std::string EffectBytes(const std::string & name, const std::string & emitters)
{
    return IsPtc(name) ? test::PtcFile(emitters) : test::PyroFile(emitters);
}

std::string EffectFile(const std::string & name, const BudgetCase & c)
{
    return EffectBytes(name, StillEmitter(name, "heavy", c.max, c.max, c.size));
}

// The file named name of the bytes, read as the factory reads it.
RefCounterPtr<ParticleEffectsFile> ReadEffects(Renderer & renderer, const std::string & name,
                                               const std::string & bytes)
{
    RefCounterPtr<MemoryInputStream> stream(new MemoryInputStream(
        reinterpret_cast<const unsigned char *>(bytes.data()), static_cast<unsigned>(bytes.size()), name));
    if (IsPtc(name)) {
        return RefCounterPtr<ParticleEffectsFile>(new MagicParticleEffectsFile(renderer, *stream, name));
    }
    return RefCounterPtr<ParticleEffectsFile>(new PyroParticleEffectsFile(renderer, *stream, name));
}

// The particles drawn by the draw log's particle vertices.
unsigned DrawnInTheLog(const test::RecordingSetup & setup)
{
    unsigned vertices = 0;
    for (const auto & draw : setup.renderer->GetDrawLog()) {
        vertices += draw.vertexFormat == c_ParticleVertexFormat ? draw.count : 0;
    }
    return vertices / 4;
}

// What the emitters draw in each of four frames, each of which steps them a tenth of a second
// and draws them, after a frame that asks nothing, so that the shares begin afresh.
std::vector<unsigned> DrawnInFrames(const test::RecordingSetup & setup,
                                    const std::vector<RefCounterPtr<ParticleEmitter>> & emitters)
{
    std::vector<unsigned> drawn;
    ParticleFrameBudget::Current().BeginFrame();
    for (int frame = 0; frame < 4; ++frame) {
        ParticleFrameBudget::Current().BeginFrame();
        setup.renderer->ClearLogs();
        SharedBatcher batcher(*setup.renderer, c_ParticleVertexFormat);
        EXPECT_TRUE(setup.renderer->BeginScene());
        for (const RefCounterPtr<ParticleEmitter> & emitter : emitters) {
            emitter->Animate(0.1f);
            emitter->Render();
        }
        setup.renderer->EndScene();
        drawn.push_back(DrawnInTheLog(setup));
    }
    return drawn;
}

class ParticleBudgetTest : public ::testing::TestWithParam<BudgetCase> {
protected:
    // The particles that one frame of the emitter of the file draws, and the warnings of its
    // reading.
    unsigned DrawnParticles(const std::string & name, std::vector<std::string> & warnings)
    {
        const BudgetCase & c = GetParam();
        const std::string bytes = EffectFile(name, c);
        test::LogCapture log;
        const RefCounterPtr<ParticleEffectsFile> file = ReadEffects(*setup.renderer, name, bytes);
        warnings = log.Texts(e_LogRecord::Warning);
        RefCounterPtr<ParticleEmitter> emitter;
        file->CreateEmitter("heavy", emitter);
        emitter->SetScaling(c.scale);
        // A frame of its own, as the game's loop begins one.
        ParticleFrameBudget::Current().BeginFrame();
        emitter->Animate(0.1f);
        setup.renderer->ClearLogs();
        {
            SharedBatcher batcher(*setup.renderer, c_ParticleVertexFormat);
            EXPECT_TRUE(setup.renderer->BeginScene());
            emitter->Render();
            setup.renderer->EndScene();
        }
        return DrawnInTheLog(setup);
    }

    test::GameDataFolder data;
    test::RecordingSetup setup;
};

TEST_P(ParticleBudgetTest, AnEmitterDrawsNoMoreThanItsBudgetAndACutIsSaidWithFileAndLine)
{
    const BudgetCase & c = GetParam();
    for (const std::string name : {"fx/heavy.pyro", "fx/heavy.ptc"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> warnings;
        EXPECT_EQ(DrawnParticles(name, warnings), c.drawn);
        if (c.warning.empty()) {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], Cut(name, c.drawn, c.max, c.warning));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Emitters, ParticleBudgetTest,
    ::testing::Values(
        // Every number at its limit: a particle larger than the screen counts as the screen.
        BudgetCase{"ScreenSizedAtEveryLimit", "4096 4096", 16384, 1.0f, 8, "4096"},
        BudgetCase{"Size256AtTheMaximum", "256 256", 16384, 1.0f, 96, "256"},
        BudgetCase{"LargeSmoke", "1024 1024", 1000, 1.0f, 8, "1024"},
        // The larger of the two sizes counts.
        BudgetCase{"ShrinkingFromTheScreen", "4096 0", 200, 1.0f, 8, "4096"},
        // Small particles fit however many the file may ask for.
        BudgetCase{"SmallAtTheMaximum", "8 8", 16384, 1.0f, 16384, ""},
        // The object's scale makes them large: drawn no more than fit at that scale.
        BudgetCase{"SmallScaledUp", "8 8", 16384, 100.0f, 9, ""},
        BudgetCase{"NoSizeAtAll", "0 0", 16384, 1.0f, 16384, ""}),
    [](const ::testing::TestParamInfo<BudgetCase> & info) { return std::string(info.param.name); });

// An effect file of many emitters, each within its own budget, draws in every frame no more
// than one frame's budget, in both formats: three emitters of 8 particles as large as the
// screen draw 8 of them in all, not 24. Each emitter that the frame's budget cuts is said once,
// however many frames cut it, with the file and the line that its reader names it by.
TEST(ParticleFrameBudgetInTheGameTest, ManyEmittersOfOneFileDrawNoMoreThanOneFrame)
{
    test::GameDataFolder data;
    test::RecordingSetup setup;
    const std::vector<std::string> names = {"a", "b", "c"};
    for (const std::string name : {"fx/many.pyro", "fx/many.ptc"}) {
        SCOPED_TRACE(name);
        // 9 of them each, which the reader cuts down to 8, naming each emitter's line.
        std::string body;
        for (const std::string & emitter : names) {
            body += StillEmitter(name, emitter, 9, 9, "4096 4096");
        }
        DataMistakes::Forget();
        RefCounterPtr<ParticleEffectsFile> file;
        std::vector<std::string> read;
        {
            test::LogCapture log;
            file = ReadEffects(*setup.renderer, name, EffectBytes(name, body));
            read = log.Texts(e_LogRecord::Warning);
        }
        std::vector<std::string> expected;
        for (const std::string & cut : read) {
            const std::string prefix = "The particle effects file '" + name + "' is cut down, ";
            ASSERT_EQ(cut.rfind(prefix, 0), 0u) << cut;
            const std::string where = cut.substr(prefix.size(), cut.find(" keeps at most") - prefix.size());
            expected.push_back("The particle effects file '" + name + "' is cut down while it plays, " + where +
                               " keeps only its share of a frame's particles, which may cover at most 8 screens of "
                               "1024 x 768 together with those of every other effect of the frame.");
        }
        ASSERT_EQ(expected.size(), names.size());
        std::vector<RefCounterPtr<ParticleEmitter>> emitters(names.size());
        for (std::size_t k = 0; k < names.size(); ++k) {
            file->CreateEmitter(names[k], emitters[k]);
        }
        test::LogCapture log;
        EXPECT_EQ(DrawnInFrames(setup, emitters), std::vector<unsigned>(4, 8u));
        std::vector<std::string> warnings = log.Texts(e_LogRecord::Warning);
        std::sort(warnings.begin(), warnings.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(warnings, expected);
    }
}

// Emitters that may hold many particles but hold few cost a frame those they hold, in both
// formats: nine that hold 10 small particles each, but may each hold 16384, leave a smoke of 300
// particles of size 128 (4.9 million pixels, which fit the frame's budget) whole in every frame,
// though it steps and draws after them; and no effect is said to be cut.
TEST(ParticleFrameBudgetInTheGameTest, SparseEmittersLeaveAnEffectThatFitsWhole)
{
    test::GameDataFolder data;
    test::RecordingSetup setup;
    for (const std::string extension : {".pyro", ".ptc"}) {
        SCOPED_TRACE(extension);
        DataMistakes::Forget();
        test::LogCapture log;
        const std::string sparseName = "fx/sparse" + extension;
        const std::string smokeName = "fx/smoke" + extension;
        const RefCounterPtr<ParticleEffectsFile> sparse = ReadEffects(
            *setup.renderer, sparseName, EffectBytes(sparseName, StillEmitter(sparseName, "sparse", 10, 16384, "8 8")));
        const RefCounterPtr<ParticleEffectsFile> smoke = ReadEffects(
            *setup.renderer, smokeName, EffectBytes(smokeName, StillEmitter(smokeName, "smoke", 300, 300, "128 128")));
        std::vector<RefCounterPtr<ParticleEmitter>> emitters(10);
        for (std::size_t k = 0; k + 1 < emitters.size(); ++k) {
            sparse->CreateEmitter("sparse", emitters[k]);
        }
        smoke->CreateEmitter("smoke", emitters.back());
        EXPECT_EQ(DrawnInFrames(setup, emitters), std::vector<unsigned>(4, 9u * 10u + 300u));
        const std::vector<std::string> warnings = log.Texts(e_LogRecord::Warning);
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
}

} // namespace
} // namespace zyn
