/*
 * Checks that the GameExtraSettingsObserver singleton keeps the expert mode, parallax and tutorial
 * switches per player. It reads them from the active player's "framework" document when that
 * player becomes active, writes the outgoing player's values back, and falls back to the defaults
 * when a document is damaged. The helpers read the switches as one string and read or write the
 * document file directly, so a test can seed a player's file before activating the player and
 * inspect it afterwards. The screen tests attach the observer to a modal settings popup: the boxes
 * start from the stored values and are stored again only when the popup is not cancelled.
 */
#include "game/services/GameExtraSettingsObserver.h"

#include "engine/controls/TCheckBox.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/screens/TModalScreen.h"
#include "engine/tobjects/TObjectList.h"

#include "support/GameDataFolder.h"
#include "support/PngBytes.h"
#include "support/ScreenSetup.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace TarnelCore {
namespace {

using ::testing::HasSubstr;
using zyn::PlayerManager;
using zyn::RefCounterPtr;

// The three switches as "expert parallax tutorial", each 0 or 1.
std::string Values()
{
    const GameExtraSettingsObserver & observer = GameExtraSettingsObserver::Instance();
    return std::string(observer.IsExpertMode() ? "1" : "0") + (observer.IsParallaxEnabled() ? " 1" : " 0") +
           (observer.IsTutorialEnabled() ? " 1" : " 0");
}

// The player's "framework" document as the file on disk holds it.
std::string FrameworkFile(const zyn::Player & player)
{
    return zyn::test::ReadFileBytes(player.DataStorage().GetDataFilePath("framework"));
}

// The result of mkdir is ignored, so an existing directory is fine; the written text then replaces
// whatever the player's document held.
void WriteFrameworkFile(zyn::Player & player, const std::string & text)
{
    ::mkdir(player.DataStorage().GetDataDirectory().c_str(), 0700);
    zyn::test::WriteFileBytes(player.DataStorage().GetDataFilePath("framework"), text);
}

class GameExtraSettingsObserverTest : public ::testing::Test {
protected:
    RefCounterPtr<zyn::Player> CreatePlayer(const std::string & name)
    {
        RefCounterPtr<zyn::Player> player;
        // CreateNewPlayer fills the out-pointer; the last plain test shows that creating a player
        // can also write its framework file.
        PlayerManager::Instance().CreateNewPlayer(name, player);
        return player;
    }

    zyn::test::GameDataFolder data;
};

TEST_F(GameExtraSettingsObserverTest, PlayersKeepTheirOwnValues)
{
    // Without data: expert mode and parallax off, tutorials on.
    EXPECT_EQ(Values(), "0 0 1");

    const RefCounterPtr<zyn::Player> a = CreatePlayer("A");
    const RefCounterPtr<zyn::Player> b = CreatePlayer("B");
    // The mixed spellings "True", "1" and "false" must all read as the expected booleans, and the
    // unrelated Volume key checks that writing keeps keys the observer does not own.
    WriteFrameworkFile(*b, "<framework><ExpertMode>True</ExpertMode><ParallaxEnabled>1</ParallaxEnabled>"
                           "<TutorialEnabled>false</TutorialEnabled><Volume>7</Volume></framework>");
    PlayerManager::Instance().SetActivePlayer(*a);
    EXPECT_EQ(Values(), "0 0 1");
    // The setter writes to the active player's file at once, not only when the active player
    // changes.
    GameExtraSettingsObserver::Instance().SetTutorialEnabled(false);
    EXPECT_THAT(FrameworkFile(*a), HasSubstr("<TutorialEnabled>false</TutorialEnabled>"));

    // A to B: A's values are written, B's read; B's other keys stay.
    WriteFrameworkFile(*a, "<framework/>");
    PlayerManager::Instance().SetActivePlayer(*b);
    EXPECT_THAT(FrameworkFile(*a), HasSubstr("<ExpertMode>false</ExpertMode>"));
    EXPECT_THAT(FrameworkFile(*a), HasSubstr("<TutorialEnabled>false</TutorialEnabled>"));
    EXPECT_EQ(Values(), "1 1 0");
    PlayerManager::Instance().SetActivePlayer(*a);
    EXPECT_THAT(FrameworkFile(*b), HasSubstr("<Volume>7</Volume>"));
    // A's tutorial value of false comes back from its file, and expert mode and parallax stay off
    // because A's file stores them as false.
    EXPECT_EQ(Values(), "0 0 0");
}

TEST_F(GameExtraSettingsObserverTest, DamagedDocumentGivesTheDefaultsNotThePreviousPlayers)
{
    const RefCounterPtr<zyn::Player> a = CreatePlayer("A");
    const RefCounterPtr<zyn::Player> b = CreatePlayer("B");
    WriteFrameworkFile(*a, "<framework><ExpertMode>true</ExpertMode><TutorialEnabled>false</TutorialEnabled></framework>");
    // B's document is cut off inside an element, so it cannot be parsed.
    WriteFrameworkFile(*b, "<framework><ExpertMode>");
    PlayerManager::Instance().SetActivePlayer(*a);
    EXPECT_EQ(Values(), "1 0 0");
    PlayerManager::Instance().SetActivePlayer(*b);
    // The defaults, not A's "1 0 0", are expected, so a failed read must reset the switches.
    EXPECT_EQ(Values(), "0 0 1");
}

TEST_F(GameExtraSettingsObserverTest, TheFirstRealPlayerTakesTheDefaultPlayersValues)
{
    // No real player exists yet, so the setter changes the default player's values, and the first
    // created player receives them in its file.
    GameExtraSettingsObserver::Instance().SetTutorialEnabled(false);
    const RefCounterPtr<zyn::Player> first = CreatePlayer("First");
    EXPECT_THAT(FrameworkFile(*first), HasSubstr("<TutorialEnabled>false</TutorialEnabled>"));

    // With a real player active, a new player gets nothing.
    PlayerManager::Instance().SetActivePlayer(*first);
    const RefCounterPtr<zyn::Player> second = CreatePlayer("Second");
    // A missing file and an empty file both read as the empty string.
    EXPECT_EQ(FrameworkFile(*second), "");
}

// Settings holds all three boxes, while NoParallax has only Tutorial, so RunSettings reports the
// other two boxes as missing there.
const char c_Screens[] = R"(<screens>
  <Settings>
    <Width>400</Width><Height>300</Height>
    <TCheckBox>
      <ExpertMode><Source>gfx/box</Source><Position>10, 10</Position></ExpertMode>
      <ParallaxScroll><Source>gfx/box</Source><Position>10, 40</Position></ParallaxScroll>
      <Tutorial><Source>gfx/box</Source><Position>10, 70</Position></Tutorial>
    </TCheckBox>
  </Settings>
  <NoParallax>
    <Width>400</Width><Height>300</Height>
    <TCheckBox><Tutorial><Source>gfx/box</Source><Position>10, 70</Position></Tutorial></TCheckBox>
  </NoParallax>
</screens>)";

class SettingsScreenTest : public GameExtraSettingsObserverTest {
protected:
    SettingsScreenTest()
    {
        // A 20 x 20 opaque white RGBA image (PNG colour type 6, four bytes per pixel), stored
        // under both box file names.
        const std::vector<std::uint8_t> pixels(20 * 20 * 4, 255);
        const std::vector<std::uint8_t> png = zyn::test::EncodePng(20, 20, 6, pixels);
        for (const char * look : {"gfx/box_false_s.png", "gfx/box_true_s.png"}) {
            data.Write(look, std::string(png.begin(), png.end()));
        }
        data.Write("xml/framework.xml", "<framework/>");
        data.Write("xml/screens.xml", c_Screens);
    }

    // Opens the screen with the observer attached, ticks the boxes as asked and ends the
    // loop with the answer.
    void RunSettings(const std::string & name, const std::string & ticks, const zyn::ModalResult & answer)
    {
        RefCounterPtr<zyn::TModalScreen> screen(new zyn::TModalScreen(
            *setup.context, zyn::ProgressInfo::NoProgress(),
            zyn::TScreenSettings(zyn::XmlPath("screens/" + name), zyn::e_TScreenType::Popup, nullptr)));
        GameExtraSettingsObserver & observer = GameExtraSettingsObserver::Instance();
        // The observer is attached before InitScreenLoop, so the boxes already show the stored
        // values when the loop starts, and the states recorded in shown prove this.
        observer.Attach(*screen);
        screen->InitScreenLoop(false);
        shown.clear();
        const char * names[] = {"ExpertMode", "ParallaxScroll", "Tutorial"};
        for (int i = 0; i < 3; ++i) {
            RefCounterPtr<zyn::TCheckBox> box;
            // A missing box adds '-' to shown, and its character in ticks is ignored.
            if (!screen->GetObjects().FindTypedObject(names[i], box)) {
                shown += "-";
                continue;
            }
            shown += box->IsChecked() ? "1" : "0";
            box->SetChecked(ticks[i] == '1');
        }
        // The answer decides whether the box states are kept: Cancel drops them, while Ok and a
        // named result such as Close store them, as the test below checks.
        screen->QuitScreenLoop(answer);
        observer.Detach();
    }

    zyn::test::ScreenSetup setup;
    std::string shown;
};

TEST_F(SettingsScreenTest, ConfirmStoresTheBoxesCancelForgetsThem)
{
    RunSettings("Settings", "110", zyn::e_ModalResult::Cancel);
    EXPECT_EQ(shown, "001");
    EXPECT_EQ(Values(), "0 0 1");
    // Cancel wrote nothing, so the active player's file is still empty.
    EXPECT_EQ(FrameworkFile(PlayerManager::Instance().GetActivePlayer()), "");

    RunSettings("Settings", "110", zyn::e_ModalResult::Ok);
    EXPECT_EQ(shown, "001");
    EXPECT_EQ(Values(), "1 1 0");
    EXPECT_THAT(FrameworkFile(PlayerManager::Instance().GetActivePlayer()),
                HasSubstr("<TutorialEnabled>false</TutorialEnabled>"));

    // A screen without the parallax box leaves parallax as it is.
    RunSettings("NoParallax", "001", zyn::ModalResult(std::string("Close")));
    // Tutorial shows 0, the value the Ok run stored.
    EXPECT_EQ(shown, "--0");
    // Parallax stays 1 from the Ok run because this screen has no box for it, while Tutorial takes
    // the new tick.
    EXPECT_EQ(Values(), "1 1 1");
}

} // namespace
} // namespace TarnelCore
