/*
 * Tests for the credits screen, built from a credits description written fresh for each case. The
 * fixture writes the data files, a fixed-width font, a red logo picture and two languages, and
 * sets the game version to 1.0.30. `Make` then builds and starts a screen, and `Turns` steps it
 * frame by frame to record where the bouncing logo turns. The tests cover four things: how the
 * logo swings into place, how its fade ratio is clamped, where the logo comes from, and how the
 * version lines and voice credits are filled in.
 */
#include "frontend/BrimCreditsScreen.h"

#include "engine/graphics/fonts/Text.h"
#include "engine/resources/Locale.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/GameVersion.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"

#include "support/GameDataFolder.h"
#include "support/ManualGraphicsTime.h"
#include "support/OutsideTools.h"
#include "support/ScreenSetup.h"
#include "support/TestPictures.h"
#include "support/TwoLanguages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace Brim {
namespace {

using namespace zyn;
using ::testing::ElementsAre;

constexpr float c_Frame = 1.0f / 32.0f;

// The logo is 50 x 100 at (100, 100) of an 800 x 600 screen. The voice credits stand
// between "Names" and "After" in the scroll panel.
std::string Description(const std::string & keys, const std::string & logo)
{
    return R"(<?xml version="1.0"?>
<credits><Game>)" + keys + R"(
  <TObjects>
    )" + logo + R"(
    <TText>
      <Version><Source>gfx/fonts/Fixed</Source><Position>abs 10, abs 10</Position>
        <Text>Version {GameMajor}.{GameMinor}.{GameBuild}</Text></Version>
    </TText>
    <TScrollPanel>
      <ScrollPanel><Position>abs 0, abs 300</Position><Width>400</Width><Height>250</Height><TObjects><TText>
        <Names><Source>gfx/fonts/Fixed</Source><Text>Names</Text></Names>
        <Version1><Source>gfx/fonts/Fixed</Source><Text>Build {GameBuild}</Text></Version1>
        <VoiceCap><Source>gfx/fonts/Fixed</Source><Text>Voices</Text></VoiceCap>
        <Voice><Source>gfx/fonts/Fixed</Source></Voice>
        <VoiceDelimiter><Source>gfx/fonts/Fixed</Source><Text>--</Text></VoiceDelimiter>
        <After><Source>gfx/fonts/Fixed</Source><Text>The end</Text></After>
      </TText></TObjects></ScrollPanel>
    </TScrollPanel>
  </TObjects>
</Game></credits>)";
}

// A red 50 x 100 picture at (100, 100); its height of 100 becomes the first swing target checked
// below.
const char c_Logo[] = "<TImage><Logo><Source>gfx/logo</Source><Position>abs 100, abs 100</Position></Logo></TImage>";

class BrimCreditsScreenTest : public ::testing::Test {
protected:
    BrimCreditsScreenTest()
    {
        data.Write("xml/framework.xml", "<framework/>");
        // Only English has a text for "Voice", so switching to the other language leaves the voice
        // credits empty.
        data.Write("xml/text_credits.xml",
                   test::TextDocument("<Game><TObjects><TScrollPanel><ScrollPanel><TObjects><TText><Voice>"
                                      "<EN>Anna Voice</EN></Voice></TText></TObjects></ScrollPanel></TScrollPanel>"
                                      "</TObjects></Game>"));
        test::WriteFixedFont(data, "gfx/fonts/Fixed", test::PrintableAscii());
        MakePicture("gfx/logo", "50x100", "red");
        test::TwoLanguages languages;
        Locale::Instance().LoadLocale(languages);
        Locale::Instance().SetLanguageId("EN", false);
        // These numbers fill the placeholders in the description, giving "Version 1.0.30" and
        // "Build 30".
        GameVersion::Set(1, 0, 30);
    }
    // The locale is a shared instance that outlives the fixture, so a test that switches to German
    // would otherwise leave German set for the next test.
    ~BrimCreditsScreenTest() override { Locale::Instance().SetLanguageId("EN", false); }

    void MakePicture(const std::string & name, const std::string & size, const std::string & colour) const
    {
        const std::string path = data.Path() + "/GameData/" + name + ".png";
        // The "PNG32:" prefix makes ImageMagick write a 32-bit PNG; a nonzero exit throws so that
        // a missing tool fails the fixture instead of the test.
        if (test::RunCommand("convert -size " + size + " xc:" + colour + " " + test::QuoteForShell("PNG32:" + path)) != 0) {
            throw std::runtime_error("ImageMagick could not make " + path);
        }
    }

    RefCounterPtr<BrimCreditsScreen> Make(const std::string & keys, const std::string & logo = c_Logo) const
    {
        data.Write("xml/credits.xml", Description(keys, logo));
        // The description file was just rewritten under the same path, so clearing the cache makes
        // each call read the new one.
        ResourceLoader::Instance().ClearCache();
        RefCounterPtr<BrimCreditsScreen> screen(
            new BrimCreditsScreen(*setup.context, XmlPath("credits/Game"), ProgressInfo::NoProgress()));
        // The screen is activated and its loop initialised before any frame, as it would be when
        // shown.
        screen->SetActive(true);
        screen->InitScreenLoop(false);
        return screen;
    }

    // The offsets at which the logo turned or came to rest, until it rests or limit frames pass.
    std::vector<float> Turns(BrimCreditsScreen & screen, int limit) const
    {
        // A turn is recorded as the target held before the frame whenever the frame changes the
        // speed, including the final change to zero when the logo rests.
        std::vector<float> turns;
        // Stopping once the speed is zero keeps resting frames out of the list; `limit` bounds the
        // loop in case the logo never rests.
        for (int frame = 0; frame < limit && screen.GetLogoSpeed() != 0.0f; ++frame) {
            const float speed = screen.GetLogoSpeed();
            const float target = screen.GetLogoLimit();
            setup.AdvanceClocks(c_Frame);
            screen.CalcScene();
            if (screen.GetLogoSpeed() != speed) {
                turns.push_back(target);
            }
        }
        return turns;
    }

    static float TopOf(const BrimCreditsScreen & screen, const std::string & name)
    {
        RefCounterPtr<TText> text;
        screen.GetObjects().FindTypedObjectDeep(name, text);
        return text->GetGraphic()->GetPlacementRect(false).top;
    }

    test::GameDataFolder data;
    test::ManualGraphicsTime time;
    test::ScreenSetup setup;
};

// Each swing is half the one before, until the next would be under one unit.
TEST_F(BrimCreditsScreenTest, TheLogoBouncesIntoPlace)
{
    const RefCounterPtr<BrimCreditsScreen> screen = Make("<LogoSlideSpeed>50</LogoSlideSpeed>");
    EXPECT_EQ(screen->GetLogoOffset(), -200.0f) << "just above the screen";
    EXPECT_EQ(screen->GetLogoLimit(), 100.0f);
    // Each swing halves the previous one: 1.5625 would halve to 0.78125, which is under one unit,
    // so the logo rests at offset 0 after seven turns.
    EXPECT_THAT(Turns(*screen, 5000), ElementsAre(100.0f, -50.0f, 25.0f, -12.5f, 6.25f, -3.125f, 1.5625f));
    EXPECT_EQ(screen->GetLogoSpeed(), 0.0f);
    EXPECT_EQ(screen->GetLogoOffset(), 0.0f);
}

// Ratios of zero or below make the logo rest on its first arrival. A negative speed starts the
// logo at 500 instead of -200. A ratio of 1.5 still ends, after 459 turns, within the very large
// frame limit.
TEST_F(BrimCreditsScreenTest, TheRatioIsKeptBelowOne)
{
    const struct {
        const char * keys;
        float start;
        std::size_t turns;
    } cases[] = {
        {"<LogoSlidingFadeRatio>0</LogoSlidingFadeRatio>", -200.0f, 1},
        {"<LogoSlidingFadeRatio>-0.5</LogoSlidingFadeRatio>", -200.0f, 1},
        {"<LogoSlideSpeed>-80</LogoSlideSpeed><LogoSlidingFadeRatio>0</LogoSlidingFadeRatio>", 500.0f, 1},
        {"<LogoSlidingFadeRatio>1.5</LogoSlidingFadeRatio>", -200.0f, 459},
    };
    for (const auto & entry : cases) {
        const RefCounterPtr<BrimCreditsScreen> screen = Make(entry.keys);
        EXPECT_EQ(screen->GetLogoOffset(), entry.start) << entry.keys;
        const std::vector<float> turns = Turns(*screen, 1000000);
        EXPECT_EQ(turns.size(), entry.turns) << entry.keys;
        EXPECT_EQ(screen->GetLogoSpeed(), 0.0f) << entry.keys;
        EXPECT_EQ(screen->GetLogoOffset(), 0.0f) << entry.keys;
    }
}

// A placeholder's picture is the language's variant; without any logo nothing moves.
TEST_F(BrimCreditsScreenTest, TheLogoComesFromThePlaceholderOrTheDescription)
{
    // Only the English variant of the badge exists, so the placeholder's "gfx/badge" must resolve
    // to "gfx/badge_EN".
    MakePicture("gfx/badge_EN", "40x40", "blue");
    const std::string placeholder = "<Placeholder><Logo><Source>gfx/badge</Source>"
                                    "<Position>abs 300, abs 300</Position></Logo></Placeholder>";
    RefCounterPtr<BrimCreditsScreen> screen = Make(placeholder);
    ASSERT_NE(screen->GetLogo(), nullptr);
    EXPECT_EQ(screen->GetLogo()->GetSource(), "gfx/badge_EN");
    // The placeholder logo is moved to the end of the object list, and its 40-unit height becomes
    // the first target.
    EXPECT_EQ(screen->GetObjects().GetObjectVector().back().Get(), screen->GetLogo());
    EXPECT_EQ(screen->GetLogoLimit(), 40.0f);

    // With no picture behind "gfx/none", the description's own logo is kept.
    screen = Make("<Placeholder><Logo><Source>gfx/none</Source></Logo></Placeholder>");
    ASSERT_NE(screen->GetLogo(), nullptr);
    EXPECT_EQ(screen->GetLogo()->GetSource(), "gfx/logo");

    screen = Make("", "");
    EXPECT_EQ(screen->GetLogo(), nullptr);
    // Without any logo the speed starts at zero, so `Turns` returns at once.
    EXPECT_TRUE(Turns(*screen, 100).empty());
}

TEST_F(BrimCreditsScreenTest, VersionLinesAndVoiceCredits)
{
    RefCounterPtr<BrimCreditsScreen> screen = Make("");
    screen->CalcScene();
    // The lambda captures `screen` by reference, so after `screen` is reassigned it searches the
    // new screen.
    const auto text = [&](const std::string & name) {
        RefCounterPtr<TText> found;
        screen->GetObjects().FindTypedObjectDeep(name, found);
        return found;
    };
    EXPECT_EQ(text("Version")->GetText().GetText(), "Version 1.0.30");
    EXPECT_EQ(text("Version1")->GetText().GetText(), "Build 30");
    for (const char * name : {"Voice", "VoiceCap", "VoiceDelimiter"}) {
        EXPECT_TRUE(text(name)->IsEnabled()) << name;
    }
    const float withVoices = TopOf(*screen, "After");

    Locale::Instance().SetLanguageId("DE", false);
    screen = Make("");
    for (const char * name : {"Voice", "VoiceCap", "VoiceDelimiter"}) {
        EXPECT_FALSE(text(name)->IsEnabled()) << name;
    }
    const float line = 20.0f + 10.0f;
    EXPECT_FLOAT_EQ(TopOf(*screen, "After"), withVoices - 3.0f * line) << "the panel closes the gap";
}

} // namespace
} // namespace Brim
