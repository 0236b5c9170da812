// The ambience of location screens over the real sound engine and a small catalogue.
#include "engine/screens/GameContext.h"
#include "engine/sound/GameSound.h"
#include "game/locations/Location.h"
#include "game/locations/screen/LocationScreen.h"
#include "game/locations/screen/LocationSound.h"

#include "support/OggBytes.h"
#include "support/PaintedLocation.h"
#include "support/ScreenSetup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;

const char c_Dimensions[] = "<Dimensions>1600, 1200</Dimensions><OriginalDimensions>1600, 1200</OriginalDimensions>";

class EnvironmentChooser : public LocationScreenEventSink {
public:
    void OnLocationWantEnvironment(LocationScreen &, std::string & name) override { name = environment; }

    std::string environment;
};

// A hall whose environment is rain and a cellar without one, over a catalogue of rain and
// birds.
class LocationSoundTest : public ::testing::Test {
protected:
    static bool WriteSound(const zyn::test::GameDataFolder & folder)
    {
        const std::vector<unsigned char> tone = zyn::test::EncodeOggTone(2.0f, 440.0f, 8000);
        folder.Write("sfx/tone.ogg", std::string(tone.begin(), tone.end()));
        folder.Write("xml/sfx.xml", "<sfx><rain><File1>tone.ogg</File1></rain><birds><File1>tone.ogg</File1></birds></sfx>");
        return true;
    }

    LocationSoundTest()
    {
        zyn::test::WritePaintedLocation(data, "hall", 1, 1);
        data.WriteSettings("hall", std::string(c_Dimensions) + "<CADIEnvironment><Start>rain</Start></CADIEnvironment>");
        zyn::test::WritePaintedLocation(data, "cellar", 1, 1);
        hall.reset(new zyn::test::PaintedLocationScene(*setup.context, "hall", false, {}));
        cellar.reset(new zyn::test::PaintedLocationScene(*setup.context, "cellar", false, {}));
    }

    static void BeginLoop(const zyn::test::PaintedLocationScene & scene)
    {
        scene.location->Signal(&LocationEventSink::OnBeginLocationLoop, *scene.location);
    }
    zyn::CadiSoundEngine & Engine() const { return setup.context->GetSound().CadiEngine(); }
    // The events that play and are not on their way out.
    std::vector<std::string> Playing() const
    {
        std::vector<std::string> events;
        for (const auto & cue : Engine().GetRunningSounds()) {
            if (!cue->IsFinishing()) {
                events.push_back(cue->GetEvent() + "/" + cue->GetTag());
            }
        }
        return events;
    }

    zyn::test::LocationDataFolder data;
    bool soundWritten = WriteSound(data);
    zyn::test::ScreenSetup setup;
    std::unique_ptr<zyn::test::PaintedLocationScene> hall;
    std::unique_ptr<zyn::test::PaintedLocationScene> cellar;
};

TEST_F(LocationSoundTest, TwoLoopsOfOneLocationStartTheAmbienceOnce)
{
    BeginLoop(*hall);
    ASSERT_EQ(Playing(), std::vector<std::string>{"rain/locenv"});
    const RefCounterPtr<zyn::CadiSound> first = Engine().GetRunningSounds().front();
    BeginLoop(*hall);
    EXPECT_EQ(Playing(), std::vector<std::string>{"rain/locenv"});
    EXPECT_EQ(Engine().GetRunningSounds().front(), first);
}

TEST_F(LocationSoundTest, ALocationWithoutEnvironmentOnlyStopsTheOldOne)
{
    BeginLoop(*hall);
    BeginLoop(*cellar);
    EXPECT_TRUE(Playing().empty());
}

TEST_F(LocationSoundTest, AScreenSinkChoosesTheEnvironmentOfOneLoop)
{
    EnvironmentChooser chooser;
    chooser.environment = "birds";
    hall->screen->GetScreenEvents().AddSink(chooser);
    BeginLoop(*hall);
    EXPECT_EQ(Playing(), std::vector<std::string>{"birds/locenv"});
    hall->screen->GetScreenEvents().RemoveSink(chooser);
    BeginLoop(*hall);
    EXPECT_EQ(Playing(), std::vector<std::string>{"rain/locenv"});
    // A sound of another tag is left alone.
    Engine().StartSound("birds", false);
    BeginLoop(*cellar);
    EXPECT_EQ(Playing(), std::vector<std::string>{"birds/"});
}

} // namespace
} // namespace TarnelCore
