#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/renderer/PrimitiveRendererEvents.h"
#include "engine/graphics/renderer/SharedBatcher.h"
#include "engine/particles/ParticleFactory.h"
#include "engine/particles/magic/MP_Atlas.h"
#include "engine/particles/magic/MP_Atlas_WRAP.h"
#include "engine/particles/magic/MP_Manager.h"
#include "engine/particles/magic/MP_ManagerSentry.h"
#include "engine/particles/magic/MP_Platform.h"
#include "engine/particles/magic/MP_Platform_WRAP.h"
#include "engine/particles/magic/MagicParticleEffectsFile.h"
#include "engine/particles/magic/MagicParticleEmitter.h"
#include "engine/resources/ResourceLocator.h"
#include "engine/resources/SettingsNode.h"
#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/DataMistakes.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/ParticleFrameBudget.h"
#include "engine/runtime/ParticleLoadBudget.h"
#include "engine/runtime/PlatformServices.h"
#include "engine/runtime/Random.h"

#include "support/ChildRun.h"
#include "support/GameDataFolder.h"
#include "support/LogCapture.h"
#include "support/ParticleEffectFiles.h"
#include "support/PngBytes.h"
#include "support/RecordingFixture.h"
#include "support/ScopedDataLocation.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"
#include "support/XmlText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <list>
#include <sstream>
#include <string>
#include <vector>

namespace zyn {
namespace {

std::string Spark(const std::string & name, const std::vector<std::string> & extra = {})
{
    std::vector<std::string> keys = {"burst 100", "rate 0", "life 1 1", "speed 0 0", "size 4 4", "max 500",
                                     "color 1 0 0 1 1 0 0 1"};
    keys.insert(keys.end(), extra.begin(), extra.end());
    keys.push_back(test::EmbeddedBlock("image spark.png 4 4", test::SolidPng(4, 4, Color::White())));
    return test::EffectEmitter(name, keys);
}

// Counts the draws a renderer's batchers and primitive renderers announce.
class DrawCounter : public PrimitiveRendererEventSink {
public:
    DrawCounter() { PrimitiveRendererEvents::Instance().AddSink(*this); }
    ~DrawCounter() override { PrimitiveRendererEvents::Instance().RemoveSink(*this); }
    void OnBeforeRenderPrimitives(PrimitiveRenderer &) override { ++count; }
    int count = 0;
};

class MagicParticlesTest : public ::testing::Test {
protected:
    RefCounterPtr<MagicParticleEffectsFile> Open(const std::string & bytes, Renderer * renderer = nullptr,
                                                 const std::string & name = "fx.ptc")
    {
        m_Bytes.push_back(bytes);
        const std::string & kept = m_Bytes.back();
        RefCounterPtr<MemoryInputStream> stream(new MemoryInputStream(
            reinterpret_cast<const unsigned char *>(kept.data()), static_cast<unsigned>(kept.size()), name));
        return RefCounterPtr<MagicParticleEffectsFile>(
            new MagicParticleEffectsFile(renderer ? *renderer : *setup.renderer, *stream, name));
    }

    RefCounterPtr<MagicParticleEmitter> Emitter(ParticleEffectsFile & file, const std::string & name)
    {
        RefCounterPtr<ParticleEmitter> emitter;
        file.CreateEmitter(name, emitter);
        return RefCounterPtr<MagicParticleEmitter>(static_cast<MagicParticleEmitter *>(emitter.Get()));
    }

    test::GameDataFolder data;
    test::RecordingSetup setup;

private:
    std::list<std::string> m_Bytes;
};

TEST_F(MagicParticlesTest, FilesShareOneManagerWhileAnyLives)
{
    RefCounterPtr<MagicParticleEffectsFile> first = Open(test::PtcFile(Spark("a")));
    MP_ManagerSentry * sentry = MagicParticleEffectsFile::s_pSentry;
    ASSERT_NE(sentry, nullptr);
    RefCounterPtr<MagicParticleEffectsFile> second = Open(test::PtcFile(Spark("b")));
    EXPECT_EQ(MagicParticleEffectsFile::s_pSentry, sentry);
    first.Reset();
    second.Reset();
    EXPECT_EQ(MagicParticleEffectsFile::s_pSentry, nullptr);
    RefCounterPtr<MagicParticleEffectsFile> third = Open(test::PtcFile(Spark("c")));
    EXPECT_NE(MagicParticleEffectsFile::s_pSentry, nullptr);
}

TEST_F(MagicParticlesTest, WithoutMultiRendererModeAtlasesStayOnTheFirstRenderer)
{
    ASSERT_FALSE(MagicParticleEmitter::IsMultiRenderersSupportEnabled());
    test::RecordingSetup other;
    RefCounterPtr<MagicParticleEffectsFile> first = Open(test::PtcFile(Spark("a")));
    RefCounterPtr<MagicParticleEffectsFile> second = Open(test::PtcFile(Spark("b")), other.renderer.Get());
    RefCounterPtr<MagicParticleEmitter> emitter = Emitter(*second, "b");
    emitter->Animate(0.1f);
    emitter->Render();
    ASSERT_TRUE(setup.renderer->BeginScene());
    setup.renderer->EndScene();
    EXPECT_EQ(setup.renderer->GetDrawLog().size(), 1u);
    EXPECT_TRUE(other.renderer->GetDrawLog().empty());
}

TEST_F(MagicParticlesTest, EmittersAreFoundInFoldersInFileOrder)
{
    const std::string body = "folder one\n" + Spark("x") + "folder two\n" + Spark("y") + "end\nend\n" + Spark("z");
    RefCounterPtr<MagicParticleEffectsFile> file = Open(test::PtcFile(body));
    ASSERT_EQ(file->GetEmitterCount(), 3u);
    EXPECT_EQ(file->GetEmitterName(0), "x");
    EXPECT_EQ(file->GetEmitterName(1), "y");
    EXPECT_EQ(file->GetEmitterName(2), "z");
    EXPECT_EQ(test::ThrownMessage([&] { Emitter(*file, "w"); }), "Invalid particle emitter: w.");

    // Bytes the library cannot read give a file without emitters; folder names that would
    // lead the search back up (or to the top) are refused.
    for (const std::string & broken :
         {std::string("PTC 2\n"), test::PtcFile("emitter q\nrate -1\nend\n"), test::PtcFile("folder f\n" + Spark("q")),
          std::string(), test::PtcFile("folder ..\n" + Spark("q") + "end\n"),
          test::PtcFile(std::string("folder \0\n", 9) + Spark("q") + "end\n")}) {
        RefCounterPtr<MagicParticleEffectsFile> empty = Open(broken);
        EXPECT_EQ(empty->GetEmitterCount(), 0u);
        EXPECT_EQ(test::ThrownMessage([&] { Emitter(*empty, "q"); }), "Invalid particle emitter: q.");
    }
}

// A file that the library refuses is named with its line: a number outside the limits of its
// key (a picture larger than the library's atlases, a particle larger than any screen, one
// that outlives the game) refuses it as a whole, as any mistake does; the limits themselves
// are taken.
TEST_F(MagicParticlesTest, ARefusedFileIsNamedWithTheLineOfItsMistake)
{
    struct Case {
        const char * key;
        const char * reason;
    };
    const Case cases[] = {
        {"image huge.png 1025 16 4", "'image' needs a width and a height, each a whole number from 0 to 1024"},
        {"image huge.png 16 16 67108865", "'image' needs a byte count, a whole number from 0 to 67108864"},
        {"atlas a.png 64 64 0 0 16385 8", "'atlas' needs 6 numbers, each a whole number from 0 to 16384"},
        {"atlas a.png 64 -64 0 0 8 8", "'atlas' needs 6 numbers, each a whole number from 0 to 16384"},
        {"size 8 1e9", "'size' needs 2 numbers, each a number from 0 to 4096"},
        {"life 1e9 1e9", "'life' needs 2 numbers, each a number from 0 to 3600"},
        {"rate 1e9", "'rate' needs a number from 0 to 100000"},
        {"interval1 3601", "'interval1' needs a number from 0 to 3600 (seconds)"},
        // Hexadecimal is no number here, as in the XML files.
        {"rate 0x10", "'rate' needs a number from 0 to 100000"},
        {"color 0x1 1 1 1 1 1 1 0", "'color' needs 8 numbers, each a number from 0 to 255"},
        {"interval1 0x2", "'interval1' needs a number from 0 to 3600 (seconds)"},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.key);
        // Each case is data read anew: a refusal worded as an earlier one's is told again.
        DataMistakes::Forget();
        test::LogCapture log;
        RefCounterPtr<MagicParticleEffectsFile> refused = Open(test::PtcFile(test::EffectEmitter("huge", {c.key})));
        EXPECT_EQ(refused->GetEmitterCount(), 0u);
        const std::vector<std::string> warnings = log.Texts(e_LogRecord::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], std::string("The particle effects file 'fx.ptc' is refused, line 3: ") + c.reason +
                                   "; it has no emitters.");
    }
    for (const char * key : {"size 4096 0", "life 3600 3600", "rate 100000"}) {
        EXPECT_EQ(Open(test::PtcFile(test::EffectEmitter("edge", {key})))->GetEmitterCount(), 1u) << key;
    }
}

TEST_F(MagicParticlesTest, MoreThanSixtyFourParticlesDrawInTwoBatches)
{
    RefCounterPtr<MagicParticleEffectsFile> file = Open(test::PtcFile(Spark("many") + Spark("few", {"burst 64"})));
    struct Case {
        std::string name;
        int batches;
    };
    for (const Case & c : {Case{"many", 2}, Case{"few", 1}}) {
        RefCounterPtr<MagicParticleEmitter> emitter = Emitter(*file, c.name);
        emitter->Animate(0.1f);
        // A batcher of the particle format that already exists counts only the emitter's draws.
        SharedBatcher batcher(*setup.renderer, c_ParticleVertexFormat);
        DrawCounter counter;
        emitter->Render();
        EXPECT_EQ(counter.count, c.batches) << c.name;
    }
}

TEST_F(MagicParticlesTest, IntenseListsDrawAdditivelyWithFramesFromTheAtlas)
{
    RefCounterPtr<MagicParticleEffectsFile> file =
        Open(test::PtcFile(Spark("soft", {"burst 2"}) + Spark("bright", {"burst 2", "intense yes"})));
    SharedBatcher batcher(*setup.renderer, c_ParticleVertexFormat);
    for (const char * name : {"soft", "bright"}) {
        RefCounterPtr<MagicParticleEmitter> emitter = Emitter(*file, name);
        emitter->Placement().SetPosition(200.0f, 100.0f, e_ValueTerm::Term0);
        emitter->Placement().SetTranslation(5.0f, 0.0f, e_ValueTerm::Term0);
        emitter->Animate(0.1f);
        emitter->Render();
    }
    ASSERT_TRUE(setup.renderer->BeginScene());
    setup.renderer->EndScene();
    const auto & draws = setup.renderer->GetDrawLog();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].params.destBlend, e_Blend::InvSrcAlpha);
    EXPECT_EQ(draws[1].params.destBlend, e_Blend::One);
    EXPECT_EQ(draws[0].params.srcBlend, e_Blend::SrcAlpha);
    const auto & topLeft = draws[1].VertexAt<ParticleVertex>(0);
    const auto & bottomRight = draws[1].VertexAt<ParticleVertex>(2);
    // Simulated at the plain anchor, drawn shifted by the translation; red in RGBA order.
    EXPECT_FLOAT_EQ((topLeft.x + bottomRight.x) / 2, 205.0f);
    EXPECT_FLOAT_EQ((topLeft.y + bottomRight.y) / 2, 100.0f);
    EXPECT_EQ(topLeft.color[0], 255);
    EXPECT_EQ(topLeft.color[2], 0);
    // The second emitter's frame lies beside the first in one atlas of at most 1024 pixels.
    EXPECT_FLOAT_EQ(topLeft.u, 5.0f / 1024.0f);
    EXPECT_FLOAT_EQ(bottomRight.u, 9.0f / 1024.0f);
    EXPECT_NE(draws[1].texture1, nullptr);
}

// Keeps what a frame load puts into the atlas.
class CapturingAtlas : public MP_Atlas_Impl {
public:
    void PutImage(Image & image, const PointT<int> & position) override
    {
        images.emplace_back(&image);
        positions.push_back(position);
    }
    std::vector<RefCounterPtr<Image>> images;
    std::vector<PointT<int>> positions;
};

TEST_F(MagicParticlesTest, FramesOfAnotherSizeAreResampledByNearestNeighbour)
{
    const std::vector<std::uint8_t> png = test::EncodePng(2, 1, 2, {255, 0, 0, 0, 0, 255});
    CapturingAtlas atlas;
    MAGIC_CHANGE_ATLAS change;
    change.x = 7;
    change.y = 9;
    change.width = 4;
    change.height = 2;
    change.file = "frame.png";
    change.data = png.data();
    change.length = png.size();
    atlas.LoadFrame(change);
    ASSERT_EQ(atlas.images.size(), 1u);
    const Image & image = *atlas.images[0];
    EXPECT_EQ(atlas.positions[0], PointT<int>(7, 9));
    ASSERT_EQ(image.GetSize(), PointT<int>(4, 2));
    const Color red(255, 0, 0, 255);
    const Color blue(0, 0, 255, 255);
    const Color expected[2][4] = {{red, red, blue, blue}, {red, red, blue, blue}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(image.GetPixelColor(PointT<int>(x, y)), expected[y][x]) << x << "," << y;
        }
    }
    // Bytes that are no picture leave the atlas as it was.
    const unsigned char junk[] = {1, 2, 3, 4};
    change.data = junk;
    change.length = sizeof(junk);
    atlas.LoadFrame(change);
    EXPECT_EQ(atlas.images.size(), 1u);
}

TEST_F(MagicParticlesTest, StaticAtlasesAreReadFromTheEffectsFolder)
{
    data.Write("a/b/fx_atlas.png", std::string(reinterpret_cast<const char *>(test::SolidPng(32, 16, Color::White()).data()),
                                                test::SolidPng(32, 16, Color::White()).size()));
    data.Write("a/b/fx.ptc", test::PtcFile(test::EffectEmitter("s", {"burst 1", "atlas fx.tga 32 16 0 0 8 8"})));
    RefCounterPtr<ParticleEffectsFile> file;
    ParticleFactory::Instance().CreateParticleEffectsFile(*setup.renderer, ResourceLocator("a/b/fx.ptc"), file);
    ASSERT_EQ(file->GetEmitterCount(), 1u);
    auto * atlas = dynamic_cast<MP_Atlas_WRAP *>(MagicParticleEffectsFile::s_pSentry->GetManager().GetAtlas(0));
    ASSERT_NE(atlas, nullptr);
    ASSERT_NE(atlas->GetTexture(), nullptr);
    EXPECT_EQ(atlas->GetTexture()->GetPieceSize(0), PointT<int>(32, 16));
}

TEST_F(MagicParticlesTest, StoppingLetsParticlesPlayOutAndLoopModesComeFromTheKeys)
{
    RefCounterPtr<MagicParticleEffectsFile> file =
        Open(test::PtcFile(Spark("p", {"rate 50", "duration 0", "life 0.5 0.5"})));
    RefCounterPtr<MagicParticleEmitter> emitter = Emitter(*file, "p");
    RefCounterPtr<SettingsNode> none(new SettingsNode(SettingsNode::DataNodes{test::ParseXml("<E/>")}, nullptr));
    emitter->SetSpecialParameters(*none);
    EXPECT_EQ(emitter->GetLoopMode(), e_MagicLoopMode::None);
    EXPECT_FALSE(emitter->IsEndless());
    RefCounterPtr<SettingsNode> keys(new SettingsNode(
        SettingsNode::DataNodes{test::ParseXml("<E><LoopMode>forever</LoopMode><Direction>45</Direction></E>")},
        nullptr));
    emitter->SetSpecialParameters(*keys);
    EXPECT_EQ(emitter->GetLoopMode(), e_MagicLoopMode::Forever);
    EXPECT_TRUE(emitter->IsEndless());
    EXPECT_FLOAT_EQ(emitter->GetDirection(), 45.0f);

    emitter->Animate(1.0f);
    EXPECT_TRUE(emitter->IsAlive());
    emitter->SetEmitting(false);
    int steps = 0;
    while (emitter->IsAlive() && steps < 50) {
        emitter->Animate(0.1f);
        ++steps;
    }
    EXPECT_GE(steps, 4);
    EXPECT_LT(steps, 50);
    setup.renderer->ClearLogs();
    emitter->Render();
    EXPECT_TRUE(setup.renderer->GetDrawLog().empty());
    emitter->SetEmitting(true);
    emitter->Reset();
    emitter->Animate(0.1f);
    EXPECT_TRUE(emitter->IsAlive());
}

TEST_F(MagicParticlesTest, SnapshotsLiveInAPrivateFolderForTheManagersLife)
{
    // What a run that crashed left behind goes when the manager starts.
    const std::string root = ApplicationDataStorage::Instance().GetRootDirectory();
    FileSystem::Instance().CreateFolder(root + "/ParticleSnapshots.old1");
    RefCounterPtr<MagicParticleEffectsFile> file = Open(test::PtcFile(Spark("warm", {"interval1 0.5", "rate 20"})));
    Random::Seed(3);
    const int expected = Random::Next();
    Random::Seed(3);
    RefCounterPtr<MagicParticleEmitter> emitter = Emitter(*file, "warm");
    RefCounterPtr<MagicParticleEmitter> second = Emitter(*file, "warm");
    // Making the snapshot takes nothing from the engine's generator.
    EXPECT_EQ(Random::Next(), expected);
    EXPECT_EQ(MagicParticleEffectsFile::s_pSentry->GetManager().GetSnapshotCount(), 1u);

    const std::string folder = MagicParticleEffectsFile::s_pSentry->GetManager().GetPlatform().GetTempFolder();
    EXPECT_THAT(folder, ::testing::HasSubstr("/ParticleSnapshots."));
    struct stat info;
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(::stat((folder + "/mp0").c_str(), &info), 0);

    // Both start at the snapshot: the same particles, already under way.
    emitter->Animate(0.01f);
    second->Animate(0.01f);
    EXPECT_TRUE(emitter->IsAlive());
    emitter->Render();
    second->Render();
    ASSERT_TRUE(setup.renderer->BeginScene());
    setup.renderer->EndScene();
    ASSERT_FALSE(setup.renderer->GetDrawLog().empty());

    EXPECT_NE(::stat((root + "/ParticleSnapshots.old1").c_str(), &info), 0);

    emitter.Reset();
    second.Reset();
    file.Reset();
    EXPECT_NE(::stat(folder.c_str(), &info), 0);
}

// An emitter of the keys with a picture, shown interval1 seconds into its life.
std::string SteppedAheadFile(const std::string & keys)
{
    std::vector<std::string> lines = {"duration 0", "speed 0 0"};
    std::istringstream words(keys);
    for (std::string key; std::getline(words, key, ',');) {
        lines.push_back(key);
    }
    lines.push_back(test::EmbeddedBlock("image spark.png 4 4", test::SolidPng(4, 4, Color::White())));
    return test::PtcFile(test::EffectEmitter("heavy", lines));
}

struct StepsAheadCase {
    const char * name;
    const char * keys;
    // How far the emitter is simulated ahead when the budget cuts it (0: not cut).
    int seconds;
};

std::ostream & operator<<(std::ostream & out, const StepsAheadCase & c)
{
    return out << c.name;
}

class MagicStepsAheadTest : public MagicParticlesTest, public ::testing::WithParamInterface<StepsAheadCase> {};

// The steps that bring an emitter to its interval1 as it loads cost together no more than the
// load budget, counted as the particles they leave times the area of one, however far ahead
// its file asks and whatever its other numbers; the cut is said once with the file and the
// emitter's line, and the emitter is shown at once as at its interval1.
TEST_P(MagicStepsAheadTest, TheStepsAheadCostNoMoreThanTheLoadBudget)
{
    const StepsAheadCase & c = GetParam();
    DataMistakes::Forget();
    test::LogCapture log;
    // A frame of its own, as the game's loop begins them.
    ParticleFrameBudget::Current().BeginFrame();
    RefCounterPtr<MagicParticleEffectsFile> file = Open(SteppedAheadFile(c.keys));
    const double before = ParticleLoadBudget::Current().GetSpent();
    RefCounterPtr<MagicParticleEmitter> emitter = Emitter(*file, "heavy");
    RefCounterPtr<MagicParticleEmitter> second = Emitter(*file, "heavy");
    const double spent = ParticleLoadBudget::Current().GetSpent() - before;
    EXPECT_GT(spent, 0.0);
    EXPECT_LE(spent, ParticleLoadBudget::c_Pixels);
    std::vector<std::string> cuts;
    for (const std::string & warning : log.Texts(e_LogRecord::Warning)) {
        if (warning.find(" is simulated ahead ") != std::string::npos) {
            cuts.push_back(warning);
        }
    }
    if (c.seconds == 0) {
        EXPECT_TRUE(cuts.empty()) << cuts.front();
    } else {
        ASSERT_EQ(cuts.size(), 1u);
        EXPECT_THAT(cuts[0], ::testing::StartsWith("The particle effects file 'fx.ptc' is cut down, line 2: emitter "
                                                   "'heavy' is simulated ahead for " +
                                                   std::to_string(c.seconds) + " seconds, not "));
    }
    // Frames of their own, the first asking nothing, as the game's loop begins them.
    ParticleFrameBudget::Current().BeginFrame();
    ParticleFrameBudget::Current().BeginFrame();
    emitter->Animate(0.01f);
    emitter->Render();
    ASSERT_TRUE(setup.renderer->BeginScene());
    setup.renderer->EndScene();
    EXPECT_FALSE(setup.renderer->GetDrawLog().empty()) << "the emitter is not shown at its interval1";
}

INSTANTIATE_TEST_SUITE_P(
    Emitters, MagicStepsAheadTest,
    ::testing::Values(
        // Every number at its limit: 8 particles as large as the screen fill a frame's budget.
        StepsAheadCase{"EveryNumberAtItsLimit", "interval1 3600,burst 16384,max 16384,rate 100000,life 3600 3600,size 4096 4096", 10},
        StepsAheadCase{"Size256AtTheMaximum", "interval1 3600,max 16384,rate 100000,life 3600 3600,size 256 256", 10},
        // Small particles count as 8 x 8 pixels each: 16384 of them go six times further.
        StepsAheadCase{"SmallAtTheMaximum", "interval1 3600,max 16384,rate 100000,life 3600 3600,size 8 8", 60},
        StepsAheadCase{"NoSizeAtAll", "interval1 3600,max 16384,rate 100000,life 3600 3600,size 0 0", 60},
        StepsAheadCase{"JustBeyondTheBudget", "interval1 60.05,max 16384,rate 100000,life 3600 3600,size 8 8", 60},
        StepsAheadCase{"JustWithinTheBudget", "interval1 60,max 16384,rate 100000,life 3600 3600,size 8 8", 0},
        // An ordinary effect goes its whole hour.
        StepsAheadCase{"AnHourOfAFewSmallOnes", "interval1 3600,max 200,rate 20,life 1 1,size 8 8", 0}),
    [](const ::testing::TestParamInfo<StepsAheadCase> & info) { return std::string(info.param.name); });

// The game asked to end while an emitter is simulated ahead stops the steps within a few
// frames' budget of stepping, and keeps no snapshot of the start-up cut short: the next start
// simulates it again.
TEST_F(MagicParticlesTest, TheStepsAheadStopWhenTheGameIsToEnd)
{
    // How many times the game is asked whether it is to end before it is.
    static int answersBeforeTheEnd = 0;
    const PlatformServices::Entries saved = PlatformServices::Get();
    PlatformServices::Entries entries = saved;
    entries.isQuitRequested = [] { return answersBeforeTheEnd-- <= 0; };
    PlatformServices::Register(entries);
    const std::string keys = "interval1 3600,max 16384,rate 100000,life 3600 3600,size 8 8";
    // Asked before the first step, and after a few looks.
    for (const int answers : {0, 3}) {
        SCOPED_TRACE(answers);
        // A frame of its own, as the game's loop begins them.
        ParticleFrameBudget::Current().BeginFrame();
        RefCounterPtr<MagicParticleEffectsFile> file = Open(SteppedAheadFile(keys));
        answersBeforeTheEnd = answers;
        double before = ParticleLoadBudget::Current().GetSpent();
        RefCounterPtr<MagicParticleEmitter> ended = Emitter(*file, "heavy");
        EXPECT_LE(ParticleLoadBudget::Current().GetSpent() - before, answers * ParticleLoadBudget::c_PollPixels);
        answersBeforeTheEnd = 1 << 30;
        before = ParticleLoadBudget::Current().GetSpent();
        // Its first step starts it, at the snapshot if one was kept.
        RefCounterPtr<MagicParticleEmitter> next = Emitter(*file, "heavy");
        next->Animate(0.01f);
        EXPECT_GT(ParticleLoadBudget::Current().GetSpent() - before, (answers + 1) * ParticleLoadBudget::c_PollPixels)
            << "the start-up cut short was kept";
    }
    PlatformServices::Register(saved);
}

// An emitter that alone fills the budget of steps ahead (16384 particles of size 8, an hour
// ahead), shown in fifty distinct files.
const std::string c_FillsTheStepsAhead = "interval1 3600,max 16384,rate 100000,life 3600 3600,size 8 8";

// The warnings that say that the steps ahead of the emitter 'heavy' of the file were cut as it
// started.
std::size_t CutsAsItStarts(const test::LogCapture & log, const std::string & file)
{
    const std::string cut = "The particle effects file '" + file + "' is cut down as it starts, line 2: emitter 'heavy' "
                            "is simulated ahead only part of the way: ";
    std::size_t count = 0;
    for (const std::string & warning : log.Texts(e_LogRecord::Warning)) {
        count += warning.rfind(cut, 0) == 0 ? 1 : 0;
    }
    return count;
}

// Fifty distinct files started in one frame, as a location loads its effects, each of which
// alone fills the budget of steps ahead: together they step ahead no more than that one
// budget, the first the whole way, and each that it left short is named once with its file
// and line. A start-up cut short keeps no snapshot: started again in a frame of its own, it
// goes the whole way, and then jumps to what it kept at no cost.
TEST_F(MagicParticlesTest, EffectsStartedInOneFrameShareOneBudgetOfStepsAhead)
{
    DataMistakes::Forget();
    test::LogCapture log;
    std::vector<RefCounterPtr<MagicParticleEffectsFile>> files;
    for (int i = 0; i < 50; ++i) {
        files.push_back(Open(SteppedAheadFile(c_FillsTheStepsAhead), nullptr, "fx" + std::to_string(i) + ".ptc"));
    }
    ParticleLoadBudget & budget = ParticleLoadBudget::Current();
    ParticleFrameBudget::Current().BeginFrame();
    double before = budget.GetSpent();
    std::vector<RefCounterPtr<MagicParticleEmitter>> emitters;
    for (const auto & file : files) {
        emitters.push_back(Emitter(*file, "heavy"));
        // A second of its effects, as a location with two samples of one file has.
        emitters.push_back(Emitter(*file, "heavy"));
    }
    EXPECT_LE(budget.GetSpent() - before, ParticleLoadBudget::c_Pixels);
    EXPECT_GT(budget.GetSpent() - before, ParticleLoadBudget::c_Pixels / 2) << "the first is cut down";
    EXPECT_EQ(CutsAsItStarts(log, "fx0.ptc"), 0u);
    for (int i = 1; i < 50; ++i) {
        EXPECT_EQ(CutsAsItStarts(log, "fx" + std::to_string(i) + ".ptc"), 1u) << i;
    }
    for (const std::size_t cut : {2u, 98u}) {
        SCOPED_TRACE(cut);
        ParticleFrameBudget::Current().BeginFrame();
        before = budget.GetSpent();
        emitters[cut]->Reset();
        EXPECT_GT(budget.GetSpent() - before, ParticleLoadBudget::c_Pixels / 2) << "the start-up cut short was kept";
        before = budget.GetSpent();
        emitters[cut + 1]->Reset();
        EXPECT_EQ(budget.GetSpent() - before, 0.0) << "the whole start-up was not kept";
    }
}

// A script's start of an effect some time ahead, after effects that started in the same frame
// spent the budget of steps ahead, takes only its first step, which the frame's own budget
// bounds, and is named once with its file and line; in a frame of its own it goes the whole way.
TEST_F(MagicParticlesTest, ARewindAfterTheStepsAheadOfTheFrameTakesOnlyItsFirstStep)
{
    DataMistakes::Forget();
    test::LogCapture log;
    RefCounterPtr<MagicParticleEffectsFile> filling = Open(SteppedAheadFile(c_FillsTheStepsAhead), nullptr, "fill.ptc");
    RefCounterPtr<MagicParticleEffectsFile> file =
        Open(SteppedAheadFile("max 16384,rate 100000,life 3600 3600,size 8 8"), nullptr, "smoke.ptc");
    ParticleFrameBudget::Current().BeginFrame();
    RefCounterPtr<MagicParticleEmitter> first = Emitter(*filling, "heavy");
    RefCounterPtr<MagicParticleEmitter> emitter = Emitter(*file, "heavy");
    for (int rewind = 0; rewind < 2; ++rewind) {
        emitter->Rewind(30.0f);
    }
    EXPECT_FLOAT_EQ(emitter->GetEffectTime(), 0.4f);
    EXPECT_EQ(CutsAsItStarts(log, "smoke.ptc"), 1u);
    ParticleFrameBudget::Current().BeginFrame();
    emitter->Rewind(30.0f);
    EXPECT_NEAR(emitter->GetEffectTime(), 30.4f, 0.01f);
    EXPECT_EQ(CutsAsItStarts(log, "smoke.ptc"), 1u);
}

// A snapshot folder of an earlier run that cannot go (something in it that the game's user
// may not remove, as a folder of root's) stays, which its failure says; every other leftover
// still goes, and the manager still makes its own folder.
TEST(MagicParticlesLeftoversTest, ALeftoverThatCannotGoKeepsNeitherTheOthersNorTheNewFolder)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to start as the user nobody beside a folder of root's";
    }
    const test::TempFolder folder;
    ::chmod(folder.Path().c_str(), 0755);
    const std::string home = folder / "home";
    const std::string kept = home + "/ParticleSnapshots.old1";
    const std::string gone = home + "/ParticleSnapshots.old2";
    std::filesystem::create_directories(kept + "/root");
    std::filesystem::create_directories(gone);
    test::WriteFileBytes(kept + "/root/mp0", "root's");
    test::WriteFileBytes(gone + "/mp0", "the run before");
    for (const std::string & path : {home, kept, gone, gone + "/mp0"}) {
        ASSERT_EQ(::lchown(path.c_str(), 65534, 65534), 0) << path;
    }
    const std::string answer = test::RunInAChild(test::BecomeNobody, [&] {
        FrameworkSingletonFactory::DeleteAllObjects();
        test::HoldAsDataHome(home);
        ApplicationDataStorage::Instance().SetCustomLocation(home);
        MP_Platform_WRAP platform;
        const std::string made = platform.GetTempFolder();
        const bool there = !made.empty() && std::filesystem::is_directory(made);
        FrameworkSingletonFactory::DeleteAllObjects();
        return there ? std::string("made") : "no folder made";
    });
    if (answer.rfind("skipped: ", 0) == 0) {
        GTEST_SKIP() << answer;
    }
    EXPECT_EQ(answer, "made");
    EXPECT_FALSE(std::filesystem::exists(gone)) << "the leftovers' removal stopped";
    EXPECT_EQ(test::ReadFileBytes(kept + "/root/mp0"), "root's");
}

} // namespace
} // namespace zyn
