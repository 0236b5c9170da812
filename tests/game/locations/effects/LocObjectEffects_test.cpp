// The object effects stepped at 60 Hz over an object of the tests' kind: their ends, their
// signals, and where they leave the object when they are dropped early.
#include "game/locations/LocEffectList.h"
#include "game/locations/LocGraphic.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObjectFadeEffect.h"
#include "game/locations/effects/LocObjectAlphaEffect.h"
#include "game/locations/effects/LocObjectMoveEffect.h"
#include "game/locations/effects/LocObjectRotateEffect.h"
#include "game/locations/effects/LocObjectSwayEffect.h"
#include "game/locations/effects/LocObjectZoomEffect.h"

#include "support/LocationData.h"
#include "support/TestLocObjects.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::PointT;
using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::PositionText;
using zyn::test::TestLocObject;

// One step of the 60 Hz clock used by Run and Step; the tolerances below are given in frames, e.g.
// 1.5 frames is 0.025 s.
constexpr float c_Frame = 1.0f / 60.0f;

// Counts OnEffectOver calls, so a test can check that an effect reports its end exactly once, or
// not at all.
class EndCounter : public LocEffectEventSink {
public:
    void OnEffectOver(LocEffect &) override { ++overs; }

    int overs = 0;
};

// A value of the object's graphic that an effect animates.
struct Probe {
    const char * name;
    // Three probes read the graphic's combined value: alpha, scale (x only) and angle. c_MoveX
    // reads the placement's translation instead, so "move" targets are offsets from where the
    // object was laid out.
    std::function<float(const LocGraphic &)> read;
};

const Probe c_Alpha{"alpha", [](const LocGraphic & g) { return g.GetAlpha(zyn::e_ValueTerm::Combined); }};
const Probe c_Scale{"scale", [](const LocGraphic & g) { return g.GetScaling(zyn::e_ValueTerm::Combined).x; }};
const Probe c_Angle{"angle", [](const LocGraphic & g) { return g.GetRotationAngle(zyn::e_ValueTerm::Combined); }};
const Probe c_MoveX{"x", [](const LocGraphic & g) { return g.Placement().GetTranslation().x; }};

// A cup at (100, 100) - (140, 140) and a plate at (300, 200) - (340, 240) in one level.
class LocObjectEffectsTest : public ::testing::Test {
protected:
    // The fade rows expect ObjectFadeDuration 0.5 as their duration. The settings are written
    // before any layer or object is built.
    LocObjectEffectsTest()
    {
        data.WriteProjectSettings("<Effects><ObjectFadeDuration>0.5</ObjectFadeDuration></Effects>");
        // The root folder is parsed from XML built in place. The objects below find their layers
        // by the "Level/name" path under it.
        root = new LocLayer(*zyn::test::ParseXml(
                                LayerXml("Folder", "room")
                                    .Add(LayerXml("Folder", "Level")
                                             .Add(LayerXml("Background", "cup").Key("Position", PositionText(100, 140, 100, 140)))
                                             .Add(LayerXml("Background", "plate")
                                                      .Key("Position", PositionText(300, 340, 200, 240))))
                                    .Text()),
                            nullptr);
        // Both objects are backgrounds in one level. Run and Step advance only the cup's design
        // layer.
        cup = new TestLocObject(*root->FindChild("Level/cup"), LocObjectBackground);
        plate = new TestLocObject(*root->FindChild("Level/plate"), LocObjectBackground);
    }

    LocGraphic & Image() const { return cup->GetImage(); }
    // Steps the cup's layer until the effect is over or the time has passed; the seconds
    // stepped.
    float Run(const LocEffect & effect, float limit) const
    {
        float time = 0.0f;
        // Stops after the first frame in which IsOver holds, so the result is a whole number of
        // frames. A 0.5 s effect gives about 30 frames (0.5 s), within the table's 1.5-frame
        // tolerance. An effect that never ends stops after 300 frames at the 5 s limit.
        while (!effect.IsOver() && time < limit) {
            cup->GetDesign().GetLayer().Calc(c_Frame);
            time += c_Frame;
        }
        return time;
    }
    void Step(float seconds) const
    {
        // The 0.0001 slack keeps float rounding from adding a frame. Step(c_Frame) runs exactly
        // one Calc, and Step(0.5f) runs about 30.
        for (float t = 0.0f; t < seconds - 0.0001f; t += c_Frame) {
            cup->GetDesign().GetLayer().Calc(c_Frame);
        }
    }

    zyn::test::LocationDataFolder data;
    RefCounterPtr<LocLayer> root;
    RefCounterPtr<TestLocObject> cup;
    RefCounterPtr<TestLocObject> plate;
};

TEST_F(LocObjectEffectsTest, EachEffectReachesItsTargetAtItsDurationAndSignalsOnce)
{
    // One row per effect kind. before prepares the graphic's Term0 values, make builds the effect
    // from the cup and the plate, and probe, target and duration are what Run must reach.
    const struct {
        const char * name;
        std::function<void(LocGraphic &)> before;
        std::function<LocEffect *(LocObject &, LocObject &)> make;
        Probe probe;
        // For "move onto" the target x of 200 is the plate's left edge 300 minus the cup's 100, so
        // the cup lands on the plate. "fade in" needs its before step to start from alpha 0.
        float target;
        float duration;
    } table[] = {
        {"fade in", [](LocGraphic & g) { g.SetAlpha(0.0f, zyn::e_ValueTerm::Term0); },
         [](LocObject & o, LocObject &) { return new LocObjectFadeEffect(o, true); }, c_Alpha, 1.0f, 0.5f},
        {"fade out", [](LocGraphic &) {}, [](LocObject & o, LocObject &) { return new LocObjectFadeEffect(o, false); },
         c_Alpha, 0.0f, 0.5f},
        {"move", [](LocGraphic &) {},
         [](LocObject & o, LocObject &) { return new LocObjectMoveEffect(o, PointT<float>(90, 30), 1.0f); }, c_MoveX,
         90.0f, 1.0f},
        {"move onto", [](LocGraphic &) {},
         [](LocObject & o, LocObject & other) { return new LocObjectMoveEffect(o, other, 0.5f); }, c_MoveX, 200.0f,
         0.5f},
        {"zoom", [](LocGraphic &) {}, [](LocObject & o, LocObject &) { return new LocObjectZoomEffect(o, 2.0f, 1.0f); },
         c_Scale, 2.0f, 1.0f},
        {"alpha", [](LocGraphic &) {}, [](LocObject & o, LocObject &) { return new LocObjectAlphaEffect(o, 0.25f, 0.5f); },
         c_Alpha, 0.25f, 0.5f},
        {"rotate", [](LocGraphic &) {}, [](LocObject & o, LocObject &) { return new LocObjectRotateEffect(o, 90.0f, 1.0f); },
         c_Angle, 90.0f, 1.0f},
    };
    for (const auto & row : table) {
        SCOPED_TRACE(row.name);
        // The game state, alpha and scaling are reset for every row, and only then does before
        // run, so "fade in" really starts from 0 and no row inherits the last row's alpha or
        // scale.
        cup->GetGameState().Reset();
        Image().SetAlpha(1.0f, zyn::e_ValueTerm::Term0);
        Image().SetScaling(1.0f, 1.0f, zyn::e_ValueTerm::Term0);
        row.before(Image());
        // make returns a plain new pointer. The RefCounterPtr adopts it and keeps the effect alive
        // for the whole row.
        const RefCounterPtr<LocEffect> effect = row.make(*cup, *plate);
        EndCounter counter;
        effect->GetEffectEvents().AddSink(counter);
        EXPECT_FALSE(effect->IsOver());
        const float time = Run(*effect, 5.0f);
        // The end may land within one and a half frames of the nominal duration, because Run
        // counts whole frames.
        EXPECT_NEAR(time, row.duration, 1.5f * c_Frame);
        EXPECT_NEAR(row.probe.read(Image()), row.target, 0.001f);
        if (std::string(row.name) == "move onto") {
            // The cup's anchor lies on the plate's.
            EXPECT_NEAR(cup->GetCenter().x, plate->GetCenter().x, 0.01f);
            EXPECT_NEAR(cup->GetCenter().y, plate->GetCenter().y, 0.01f);
        }
        // Half a second more of stepping after the end, so a repeated end signal would show up in
        // the count.
        Step(0.5f);
        EXPECT_EQ(counter.overs, 1);
        effect->GetEffectEvents().RemoveSink(counter);
    }
}

TEST_F(LocObjectEffectsTest, EffectsWithoutTimeSetTheirTargetAtOnceAndSignalNothing)
{
    // A duration of 0 applies the target in the constructor and is already over. The sink is added
    // only afterwards, and the stepping that follows must not signal.
    const RefCounterPtr<LocEffect> zoom = new LocObjectZoomEffect(*cup, 3.0f, 0.0f);
    EXPECT_TRUE(zoom->IsOver());
    EXPECT_EQ(Image().GetScaling(zyn::e_ValueTerm::Combined), PointT<float>(3.0f, 3.0f));
    EndCounter counter;
    zoom->GetEffectEvents().AddSink(counter);
    Step(0.5f);
    EXPECT_EQ(counter.overs, 0);
    zoom->GetEffectEvents().RemoveSink(counter);

    // From a scaling that no factor can leave, the zoom ends the same way instead of
    // producing scales that are infinite or not numbers.
    for (const float scaling : {0.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(scaling);
        // Each start value is set on Term0 before the zoom is built, because the constructor is
        // where the zoom decides to finish at once.
        Image().SetScaling(scaling, scaling, zyn::e_ValueTerm::Term0);
        const RefCounterPtr<LocEffect> effect = new LocObjectZoomEffect(*cup, 2.0f, 1.0f);
        EXPECT_TRUE(effect->IsOver());
        EXPECT_EQ(Image().GetScaling(zyn::e_ValueTerm::Combined), PointT<float>(2.0f, 2.0f));
    }
    // A negative duration behaves like 0: the translation is (5, 6) at once and the effect is
    // over.
    const RefCounterPtr<LocEffect> move = new LocObjectMoveEffect(*cup, PointT<float>(5, 6), -1.0f);
    EXPECT_TRUE(move->IsOver());
    EXPECT_EQ(Image().Placement().GetTranslation(), PointT<float>(5, 6));
}

TEST_F(LocObjectEffectsTest, AFadeOutOfAnInvisibleObjectEndsInItsFirstFrame)
{
    Image().SetAlpha(0.0f, zyn::e_ValueTerm::Term0);
    // Unlike the zero-duration effects, a fade out from alpha 0 is not over at construction. It
    // needs one Calc to notice that nothing is left to fade.
    const RefCounterPtr<LocEffect> fade = new LocObjectFadeEffect(*cup, false);
    EXPECT_FALSE(fade->IsOver());
    Step(c_Frame);
    EXPECT_TRUE(fade->IsOver());
}

TEST_F(LocObjectEffectsTest, ARotationPastATurnWrapsAndEndsExactlyAtItsTarget)
{
    // Two full turns over 2 s. Between frames the Term0 angle stays inside (-360, 360), yet the
    // final frame must leave exactly 720, not a wrapped 0.
    const RefCounterPtr<LocEffect> rotate = new LocObjectRotateEffect(*cup, 720.0f, 2.0f);
    while (!rotate->IsOver()) {
        Step(c_Frame);
        if (!rotate->IsOver()) {
            const float angle = Image().GetRotationAngle(zyn::e_ValueTerm::Term0);
            ASSERT_GT(angle, -360.0f);
            ASSERT_LT(angle, 360.0f);
        }
    }
    EXPECT_EQ(Image().GetRotationAngle(zyn::e_ValueTerm::Term0), 720.0f);
}

TEST_F(LocObjectEffectsTest, SwaysTurnToTheSideOfTheirAmplitudeAndEndOnlyWithADuration)
{
    // Amplitude 0 keeps the angle at 0. Duration 0 means a sway with no end: after 2 s it is still
    // not over.
    const RefCounterPtr<LocEffect> still = new LocObjectSwayEffect(*cup, 0.0f, 1.0f, 0.0f);
    Step(2.0f);
    EXPECT_EQ(Image().GetRotationAngle(zyn::e_ValueTerm::Combined), 0.0f);
    EXPECT_FALSE(still->IsOver());

    // Amplitude -10 over a period of 1 s: down to -10 in a quarter, up through 0 to +10.
    const RefCounterPtr<LocEffect> sway = new LocObjectSwayEffect(*cup, -10.0f, 1.0f, 0.0f);
    EndCounter counter;
    sway->GetEffectEvents().AddSink(counter);
    Step(c_Frame);
    EXPECT_LT(Image().GetRotationAngle(zyn::e_ValueTerm::Combined), 0.0f);
    Step(0.25f);
    // After 1 + 15 frames the sway is one frame past its -10 trough. It rises 40 degrees a second
    // (4 × 10 degrees per 1 s period), so the expected angle is about -10 + 0.67 = -9.33.
    EXPECT_NEAR(Image().GetRotationAngle(zyn::e_ValueTerm::Combined), -10.0f + 40.0f * c_Frame, 1.5f);
    Step(0.5f);
    EXPECT_NEAR(Image().GetRotationAngle(zyn::e_ValueTerm::Combined), 10.0f, 1.5f);
    // Ten more seconds without a duration: never over and never signalled.
    Step(10.0f);
    EXPECT_FALSE(sway->IsOver());
    EXPECT_EQ(counter.overs, 0);
    sway->GetEffectEvents().RemoveSink(counter);

    // With a duration it signals from then on, every frame, and keeps swaying.
    const RefCounterPtr<LocEffect> timed = new LocObjectSwayEffect(*cup, 10.0f, 1.0f, 0.5f);
    timed->GetEffectEvents().AddSink(counter);
    Step(0.4f);
    EXPECT_EQ(counter.overs, 0);
    Step(0.2f);
    EXPECT_TRUE(timed->IsOver());
    const int overs = counter.overs;
    EXPECT_GE(overs, 1);
    Step(0.1f);
    EXPECT_GT(counter.overs, overs);
    timed->GetEffectEvents().RemoveSink(counter);
}

TEST_F(LocObjectEffectsTest, EffectsDroppedBeforeTheirEndLeaveTheObjectAsTheirKindSays)
{
    const struct {
        const char * name;
        std::function<LocEffect *(LocObject &)> make;
        Probe probe;
        float expected;
    } table[] = {
        {"zoom", [](LocObject & o) { return new LocObjectZoomEffect(o, 2.0f, 1.0f); }, c_Scale, 2.0f},
        {"alpha", [](LocObject & o) { return new LocObjectAlphaEffect(o, 0.0f, 1.0f); }, c_Alpha, 0.0f},
        {"rotate", [](LocObject & o) { return new LocObjectRotateEffect(o, 40.0f, 1.0f); }, c_Angle, 40.0f},
        {"move", [](LocObject & o) { return new LocObjectMoveEffect(o, PointT<float>(60, 0), 1.0f); }, c_MoveX, 60.0f},
        {"fade", [](LocObject & o) { return new LocObjectFadeEffect(o, false); }, c_Alpha, 0.5f},
        {"sway", [](LocObject & o) { return new LocObjectSwayEffect(o, 20.0f, 2.0f, 0.0f); }, c_Angle, 10.0f},
    };
    for (const auto & row : table) {
        SCOPED_TRACE(row.name);
        cup->GetGameState().Reset();
        Image().SetAlpha(1.0f, zyn::e_ValueTerm::Term0);
        Image().SetScaling(1.0f, 1.0f, zyn::e_ValueTerm::Term0);
        {
            // The inner scope drops the effect's last reference after 0.25 s, before any of them
            // is due to end.
            const RefCounterPtr<LocEffect> effect = row.make(*cup);
            Step(0.25f);
        }
        // Zoom, alpha, rotate and move jump to their targets when dropped. Fade and sway stay
        // where 0.25 s took them: the 0.5 s fade out at alpha 0.5, and the sway of 20 over 2 s at
        // 40 × 0.25 = 10 degrees. The check after another 0.5 s shows nothing keeps moving the
        // graphic.
        EXPECT_NEAR(row.probe.read(Image()), row.expected, 0.5f);
        Step(0.5f);
        EXPECT_NEAR(row.probe.read(Image()), row.expected, 0.5f);
    }
}

TEST_F(LocObjectEffectsTest, TheEffectListRelaysEndsAndFreesTheSlot)
{
    // The list passes each member's end to the list's own sinks.
    const RefCounterPtr<LocEffectList> list = new LocEffectList;
    EndCounter counter;
    list->AddSink(counter);
    const RefCounterPtr<LocEffect> alpha = new LocObjectAlphaEffect(*cup, 0.5f, 0.2f);
    const RefCounterPtr<LocEffect> fade = new LocObjectFadeEffect(*plate, false);
    list->Add(*alpha);
    list->Add(*fade);
    // After 0.3 s the 0.2 s alpha effect is over and the 0.5 s fade is not. That gives one relayed
    // end, and alpha's slot, the first, is emptied to null.
    Step(0.3f);
    EXPECT_EQ(counter.overs, 1);
    EXPECT_EQ(list->GetSlots().front().Get(), nullptr);
    list->RemoveSink(counter);
}

} // namespace
} // namespace TarnelCore
