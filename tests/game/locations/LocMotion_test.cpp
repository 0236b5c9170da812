// Motions of location objects of the game's kinds, stepped at 60 Hz without a screen.
#include "engine/runtime/DataMistakes.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"
#include "game/locations/LocGraphic.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocMotion.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"

#include "support/LocationData.h"
#include "support/LogCapture.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::PositionText;

// One frame at 60 Hz; Step turns seconds into whole frames of this length.
constexpr float c_Frame = 1.0f / 60.0f;

// One second over ten frames: the picture moves from where it stands 100 units to the right.
const char c_Timeline[] =
    "<TimelineAnimation><FrameCount>10</FrameCount><ObjectAnimation><ObjectId>TimelineSpeed</ObjectId><KeyFrame>"
    "<Type>speed</Type><Frame>0</Frame><FrameTime>0.1</FrameTime></KeyFrame></ObjectAnimation><ObjectAnimation>"
    "<ObjectId>LocMotionSprite</ObjectId><KeyFrame><Type>position</Type><Frame>0</Frame><Position>0, 0</Position>"
    "</KeyFrame><KeyFrame><Type>position</Type><Frame>10</Frame><Position>100, 0</Position></KeyFrame>"
    "</ObjectAnimation></TimelineAnimation>";

// Records the name of each object whose motion reports its end, so a test can check that the
// report comes only once.
class MotionLog : public LocationEventSink {
public:
    void OnMotionOver(Location &, LocObject & object) override { overs.push_back(object.GetName()); }

    std::vector<std::string> overs;
};

// The sky: a bird (a background) and a flag (an animation), each with the motion its
// settings give.
class LocMotionTest : public ::testing::Test {
protected:
    // Writes the description and settings of "sky" into the data folder and builds the Location
    // from them; the motions go into Object1 and Object2, whose numbers match the ExtractIds of
    // the bird and the flag. Each call replaces location, so a loop that builds again removes the
    // sink from the old location first.
    void Build(const std::string & birdMotion, const std::string & flagMotion = std::string())
    {
        data.WriteDescription("sky", LayerXml("Folder", "sky")
                                         .Add(LayerXml("Folder", "level")
                                                  .Add(LayerXml("Background", "bird")
                                                           .Key("ExtractId", "1")
                                                           .Key("Position", PositionText(0, 20, 0, 20)))
                                                  .Add(LayerXml("Animation", "flag")
                                                           .Key("ExtractId", "2")
                                                           .Add(LayerXml("Image", "cloth").Key("Source", "gfx/cloth")))));
        data.WriteSettings("sky", "<Dimensions>800, 600</Dimensions><OriginalDimensions>800, 600</OriginalDimensions>"
                                  "<Object1>" + birdMotion + "</Object1><Object2>" + flagMotion + "</Object2>");
        location = new Location("sky", *vocabulary);
        location->GetGameState().ResetGameState(true);
        location->AddSink(log);
    }
    // Runs before the members are destroyed, so the sink leaves the location while both still
    // exist; location is null if Build never ran.
    ~LocMotionTest() override
    {
        if (location) {
            location->RemoveSink(log);
        }
    }

    LocObject & Bird() const { return zyn::test::LevelObject(*location, "bird"); }
    LocMotion & BirdMotion() const { return *Bird().GetMotion(); }
    // The bird starts at x 0, so its x is the distance it has moved.
    float BirdX() const { return Bird().GetImage().Placement().GetPosition(false).x; }
    void Step(float seconds) const
    {
        // Rounds to whole frames: 0.5 s gives 30 frames and 0.6 s gives 36. Each frame runs Calc
        // on the root layer, which drives the motions.
        for (int i = 0; i < static_cast<int>(seconds / c_Frame + 0.5f); ++i) {
            location->GetRootLayer().Calc(c_Frame);
        }
    }
    // Places the given keys before the shared timeline inside one Motion element.
    static std::string Motion(const std::string & keys) { return "<Motion>" + keys + c_Timeline + "</Motion>"; }

    zyn::test::LocationDataFolder data;
    RefCounterPtr<LocVocabulary> vocabulary = new LocVocabulary;
    RefCounterPtr<Location> location;
    MotionLog log;
};

TEST_F(LocMotionTest, OnlyOnEnterMotionsStartWithTheLoop)
{
    const struct {
        const char * keys;
        bool starts;
    } cases[] = {{"", false}, {"<StartCondition>ByScript</StartCondition>", false},
                 {"<StartCondition>onenter</StartCondition>", false}, {"<StartCondition>OnEnter</StartCondition>", true}};
    // Only the exact word OnEnter starts a motion on StartOnEnterAnimations; a missing condition,
    // ByScript and lowercase onenter do not.
    for (const auto & c : cases) {
        SCOPED_TRACE(c.keys);
        Build(Motion(c.keys));
        location->StartOnEnterAnimations();
        EXPECT_EQ(BirdMotion().IsStarted(), c.starts);
        location->RemoveSink(log);
    }
    // An animation's own motion is left alone: only its cases hear of the loop.
    Build(Motion(""), Motion("<StartCondition>OnEnter</StartCondition>"));
    location->StartOnEnterAnimations();
    EXPECT_FALSE(zyn::test::LevelObject(*location, "flag").GetMotion()->IsStarted());
}

TEST_F(LocMotionTest, AMotionMovesThePictureAndReportsItsEndOnce)
{
    const zyn::test::LogCapture capture;
    Build(Motion("<StartCondition>OnEnter</StartCondition>"));
    location->StartOnEnterAnimations();
    // 30 frames of 1/60 s cover half of the one-second timeline, which is 50 of its 100 units.
    Step(0.5f);
    EXPECT_NEAR(BirdX(), 50.0f, 0.5f);
    // Hidden, the bird halts; shown again, it goes on from where it was.
    Bird().GetGameState().SetHidden(true);
    Step(0.5f);
    EXPECT_NEAR(BirdX(), 50.0f, 0.5f);
    Bird().GetGameState().SetHidden(false);
    // Another 0.6 s runs past the end: the bird stands at 100, and the motion is no longer
    // started.
    Step(0.6f);
    EXPECT_NEAR(BirdX(), 100.0f, 0.01f);
    EXPECT_FALSE(BirdMotion().IsStarted());
    // Further steps after the end add no second report.
    Step(0.5f);
    EXPECT_EQ(log.overs, std::vector<std::string>{"bird"});
    bool logged = false;
    for (const auto & record : capture.Records()) {
        logged = logged || record.second == "SIGNAL OnMotionOver: 'bird'";
    }
    EXPECT_TRUE(logged);
}

TEST_F(LocMotionTest, TheStateWritesItsStopFrameOnlyWhenThereIsOne)
{
    Build(Motion(""));
    // Saves the bird's state into a new State root on each call.
    const auto saved = [this] {
        RefCounterPtr<zyn::XmlNode> state;
        zyn::XmlFactory::CreateNewRoot("State", state);
        Bird().GetGameState().Save(*state);
        return state;
    };
    // With no stop frame set, nothing is written; "none" is the default returned for a missing
    // key.
    EXPECT_EQ(saved()->GetString("Motion/StopFrame", "none"), "none");
    // A stop frame of 0 is written as "0", so the unset value read back below is -1, not 0.
    BirdMotion().SetStopFrame(0.0f);
    BirdMotion().Start();
    BirdMotion().SetPaused(true);
    const RefCounterPtr<zyn::XmlNode> state = saved();
    EXPECT_EQ(state->GetString("Motion/StopFrame", "none"), "0");
    EXPECT_EQ(state->GetString("Motion/AnimationStarted", ""), "true");
    EXPECT_EQ(state->GetString("Motion/Paused", ""), "true");
    // Loaded without "Motion", the motion is reset; with it, it comes back.
    Bird().GetGameState().Load(*zyn::test::ParseXml("<State/>"));
    EXPECT_FALSE(BirdMotion().IsStarted());
    EXPECT_EQ(BirdMotion().GetStopFrame(), -1.0f);
    Bird().GetGameState().Load(*state);
    EXPECT_TRUE(BirdMotion().IsStarted());
    EXPECT_TRUE(BirdMotion().IsPaused());
    EXPECT_EQ(BirdMotion().GetStopFrame(), 0.0f);
}

// A saved speed of 0 or less, which the game never writes, would hold the motion where it
// stands for good: it moves at its own speed, and one line names the speed with its file and
// line and the 1 used.
TEST_F(LocMotionTest, ASavedSpeedOfZeroOrLessIsNamedAndTheMotionMovesAtItsOwnSpeed)
{
    // Clears the recorded data mistakes before each case, since each case expects its own warning
    // line.
    for (const char * speed : {"0", "-2", "-0.001"}) {
        SCOPED_TRACE(speed);
        zyn::DataMistakes::Forget();
        Build(Motion(""));
        const zyn::test::LogCapture capture;
        Bird().GetGameState().Load(*zyn::test::ParseXml(
            std::string("<State>\n<Motion>\n<AnimationStarted>true</AnimationStarted>\n<SpeedMultiplier>") + speed +
                "</SpeedMultiplier>\n</Motion>\n</State>",
            "save.xml"));
        ASSERT_TRUE(BirdMotion().IsStarted());
        Step(0.5f);
        // At speed 1, the bird covers the same 50 units in half a second as a motion with no saved
        // speed.
        EXPECT_NEAR(BirdX(), 50.0f, 0.5f);
        EXPECT_EQ(capture.Texts(zyn::e_LogRecord::Warning),
                  std::vector<std::string>{std::string("save.xml, line 4: SpeedMultiplier holds '") + speed +
                                           "', which is not a number above 0; 1 is used."});
    }
}

TEST_F(LocMotionTest, SettingsWithoutMotionReleaseIt)
{
    Build(Motion("<StartCondition>OnEnter</StartCondition>"));
    RefCounterPtr<zyn::XmlNode> settings;
    zyn::XmlFactory::CreateNewRoot("Object1", settings);
    // The written settings carry the start condition and the whole timeline.
    Bird().GetSettings().Write(*settings);
    EXPECT_EQ(settings->GetString("Motion/StartCondition", ""), "OnEnter");
    EXPECT_EQ(settings->GetString("Motion/TimelineAnimation/FrameCount", ""), "10");
    // Settings with no Motion leave the bird without one; reading the written settings back gives
    // it a new motion with OnEnter.
    Bird().GetSettings().Read(*zyn::test::ParseXml("<Object1/>"));
    EXPECT_EQ(Bird().GetMotion(), nullptr);
    Bird().GetSettings().Read(*settings);
    ASSERT_NE(Bird().GetMotion(), nullptr);
    EXPECT_EQ(BirdMotion().GetStartCondition(), LocMotion::StartOnEnter);
}

TEST_F(LocMotionTest, AStopFrameHaltsTheMotion)
{
    Build(Motion(""));
    BirdMotion().Start();
    // Stop frame 4 of 10 halts the bird at 40 units after two seconds, with the motion still
    // started and no end reported.
    BirdMotion().SetStopFrame(4.0f);
    Step(2.0f);
    EXPECT_TRUE(BirdMotion().IsStarted());
    EXPECT_NEAR(BirdX(), 40.0f, 0.01f);
    // ShowFrame(7) puts the bird at 70, and a further second of steps leaves it there.
    BirdMotion().ShowFrame(7.0f);
    Step(1.0f);
    EXPECT_NEAR(BirdX(), 70.0f, 0.01f);
    EXPECT_TRUE(log.overs.empty());
}

} // namespace
} // namespace TarnelCore
