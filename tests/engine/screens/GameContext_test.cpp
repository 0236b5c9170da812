#include "engine/graphics/renderer/Renderer.h"
#include "engine/resources/CheckedXmlLoader.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/FileSystem.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/PersistGameSettings.h"
#include "engine/sound/Sound.h"

#include "support/LogCapture.h"
#include "support/ScopedDataLocation.h"
#include "support/ScreenSetup.h"
#include "support/UnopenableFile.h"
#include "support/WindowModeScreens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

std::string DocumentPath(Player & player)
{
    return player.DataStorage().GetDataFilePath(impl::PersistGameSettings::c_DocumentName);
}

void WriteDocument(Player & player, const std::string & text)
{
    FileSystem::Instance().CreateFolder(player.DataStorage().GetDataDirectory());
    test::WriteWholeFile(DocumentPath(player), text);
}

class GameContextPlayersTest : public ::testing::Test {
protected:
    RefCounterPtr<Player> CreatePlayer(const std::string & name)
    {
        RefCounterPtr<Player> player;
        PlayerManager::Instance().CreateNewPlayer(name, player);
        return player;
    }

    test::ScopedDataLocation location{false};
    test::ScreenSetup setup;
};

// Switching the active player stores the running choices into the previous player's file and
// applies the new player's stored ones.
TEST_F(GameContextPlayersTest, SwitchingPlayersStoresTheOldChoicesAndAppliesTheNewOnes)
{
    PlayerManager & players = PlayerManager::Instance();
    const RefCounterPtr<Player> ann = CreatePlayer("Ann");
    const RefCounterPtr<Player> bob = CreatePlayer("Bob");
    players.SetActivePlayer(*ann);
    Sound & sound = Sound::Instance();
    setup.context->SetLowPerformanceUser(true);
    setup.context->GetCursorManager().SetSystemCursorMode(true);
    sound.SetVolume(e_SoundType::Effects, 0.25f, e_VolumeTerm::User);
    WriteDocument(*bob,
        "<framework><EffectsOff>false</EffectsOff><SystemCursor>false</SystemCursor>"
        "<SoundVolume><Music>0.5</Music></SoundVolume><LeftHanded>true</LeftHanded></framework>");

    players.SetActivePlayer(*bob);

    const std::string annFile = test::ReadWholeFile(DocumentPath(*ann));
    EXPECT_NE(annFile.find("<EffectsOff>true</EffectsOff>"), std::string::npos) << annFile;
    EXPECT_NE(annFile.find("<SystemCursor>true</SystemCursor>"), std::string::npos) << annFile;
    EXPECT_NE(annFile.find("<Effects>0.25</Effects>"), std::string::npos) << annFile;
    EXPECT_FALSE(setup.context->IsLowPerformanceUser());
    EXPECT_FALSE(setup.context->GetCursorManager().IsSystemCursorMode());
    EXPECT_FLOAT_EQ(sound.GetVolumeTerm(e_SoundType::Music, e_VolumeTerm::User), 0.5f);
    EXPECT_FLOAT_EQ(sound.GetVolumeTerm(e_SoundType::Effects, e_VolumeTerm::User), Sound::c_DefaultVolume);
    EXPECT_TRUE(bob->IsLeftHanded());
}

// A new profile made while the default player is active inherits the default player's
// document; values the running game has are written over it.
TEST_F(GameContextPlayersTest, ANewPlayerStartsWithTheDefaultPlayersSettings)
{
    WriteDocument(PlayerManager::Instance().GetDefaultPlayer(),
        "<framework><Language>FR</Language></framework>");
    setup.context->SetLowPerformanceUser(true);
    const RefCounterPtr<Player> cid = CreatePlayer("Cid");
    const std::string file = test::ReadWholeFile(DocumentPath(*cid));
    EXPECT_NE(file.find("<Language>FR</Language>"), std::string::npos) << file;
    EXPECT_NE(file.find("<EffectsOff>true</EffectsOff>"), std::string::npos) << file;
}

// A damaged settings document is moved aside and reported; one that cannot be opened is kept
// as it is, unreported as damage. Either gives defaults for the run, and storing the settings
// never replaces the kept file.
TEST_F(GameContextPlayersTest, AnUnreadableDocumentGivesDefaultsAndIsKept)
{
    Player & player = PlayerManager::Instance().GetActivePlayer();
    WriteDocument(player, "<framework><Fullscreen>");
    bool corrupted = false;
    const auto settings = impl::PersistGameSettings::Create(&corrupted, player);
    EXPECT_TRUE(corrupted);
    EXPECT_TRUE(settings->GetFullscreen(true));
    EXPECT_EQ(test::ReadWholeFile(DocumentPath(player) + ".bad"), "<framework><Fullscreen>");
    impl::PersistGameSettings::Create(&corrupted, player);
    EXPECT_FALSE(corrupted);

    FileSystem::Instance().RemoveFile(DocumentPath(player));
    test::MakeUnopenableFile(DocumentPath(player));
    const auto unopened = impl::PersistGameSettings::Create(&corrupted, player);
    EXPECT_FALSE(corrupted);
    EXPECT_FALSE(unopened->GetFullscreen(false));
    SaveGameSettings(*setup.context);
    EXPECT_TRUE(test::IsUnopenableFile(DocumentPath(player)));
}

// A stored window mode is used when its three numbers lie within their row; a volume is cut to
// its row. Each number outside, or text that does not read, is named once with the file's
// path and line, and the settings go on.
TEST_F(GameContextPlayersTest, StoredNumbersOutsideTheirRowsAreNamedAndUsedAsTheRowSays)
{
    const std::string mode = ", which is not a whole number from 1 to 16384; the window mode that the game is set to is used.";
    const std::string volume = ", which is not a number from 0 to 1; the nearer bound is used.";
    struct Case {
        const char * text;
        bool valid;
        float music;
        std::string named;
    };
    const Case cases[] = {
        {"<VideoMode>1024x768x32</VideoMode>", true, Sound::c_DefaultVolume, ""},
        {"<VideoMode>800-600:16</VideoMode>", true, Sound::c_DefaultVolume, ""},
        {"<VideoMode>1024x768</VideoMode>", false, Sound::c_DefaultVolume,
         "VideoMode holds '1024x768', which is not a window mode such as 1024x768x32; it is not read."},
        {"<VideoMode>0x768x32</VideoMode>", false, Sound::c_DefaultVolume, "VideoMode holds '0x768x32'" + mode},
        {"<VideoMode>-800x600x32</VideoMode>", false, Sound::c_DefaultVolume, "VideoMode holds '-800x600x32'" + mode},
        {"<VideoMode>800x600x-32</VideoMode>", false, Sound::c_DefaultVolume, "VideoMode holds '800x600x-32'" + mode},
        {"<VideoMode>wide</VideoMode>", false, Sound::c_DefaultVolume,
         "VideoMode holds 'wide', which is not a window mode such as 1024x768x32; it is not read."},
        {"<SoundVolume><Music>5</Music></SoundVolume>", false, 1.0f, "Music holds '5'" + volume},
        {"<SoundVolume><Music>-0.5</Music></SoundVolume>", false, 0.0f, "Music holds '-0.5'" + volume},
        {"<SoundVolume><Music>loud</Music></SoundVolume>", false, Sound::c_DefaultVolume,
         "Music holds 'loud', which is not a number; it is not read."},
        {"<SoundVolume><Music>0.25</Music></SoundVolume>", false, 0.25f, ""},
    };
    Player & player = PlayerManager::Instance().GetActivePlayer();
    for (const Case & c : cases) {
        SCOPED_TRACE(c.text);
        WriteDocument(player, std::string("<framework>\n") + c.text + "</framework>");
        CheckedXmlLoader::ForgetReported();
        test::LogCapture capture;
        impl::PersistGameSettings settings(player);
        impl::PersistGameSettings again(player);
        VideoMode mode(1, 2, 3);
        EXPECT_EQ(settings.GetVideoMode(mode), c.valid);
        EXPECT_EQ(mode.GetWidth() != 1, c.valid);
        EXPECT_FLOAT_EQ(settings.GetSoundVolume(e_SoundType::Music), c.music);
        const std::vector<std::string> named = capture.Texts(e_LogRecord::Warning);
        if (c.named.empty()) {
            EXPECT_TRUE(named.empty()) << named.front();
        } else {
            EXPECT_EQ(named, std::vector<std::string>{DocumentPath(player) + ", line 2: " + c.named});
        }
    }

    // The settings as the game stores them, the language and the game's own flags beside,
    // are named nothing.
    WriteDocument(player, "<framework><Language>FR</Language><ExpertMode>true</ExpertMode>"
                          "<ParallaxEnabled>false</ParallaxEnabled><TutorialEnabled>1</TutorialEnabled></framework>");
    SaveGameSettings(*setup.context);
    CheckedXmlLoader::ForgetReported();
    test::LogCapture capture;
    impl::PersistGameSettings stored(player);
    EXPECT_EQ(capture.Texts(e_LogRecord::Warning), std::vector<std::string>()) << test::ReadWholeFile(DocumentPath(player));
}

class GameContextWindowModeTest : public test::WindowModeScreens {
protected:
    // Makes a player of the name active, creating it when it is not there yet.
    RefCounterPtr<Player> Activate(const std::string & name) const
    {
        PlayerManager & players = PlayerManager::Instance();
        RefCounterPtr<Player> player;
        if (!players.GetPlayer(name, player)) {
            players.CreateNewPlayer(name, player);
        }
        players.SetActivePlayer(*player);
        return player;
    }
};

// A profile created while another player plays starts from the game's defaults: its window
// mode is the configured one ("Window/Fullscreen", full screen unless the game says
// otherwise), so a game configured for a window stays in its window when it becomes active.
TEST_F(GameContextWindowModeTest, AFreshProfileTakesTheConfiguredWindowMode)
{
    struct Case {
        const char * configuration;
        bool fullScreen;
    };
    const Case cases[] = {
        {"", true},
        {"<GameContext><Window><Fullscreen>false</Fullscreen></Window></GameContext>", false},
        {"<GameContext><Window><Fullscreen>true</Fullscreen></Window></GameContext>", true},
    };
    int round = 0;
    for (const Case & c : cases) {
        game.Edit("xml/framework.xml", "<framework>", std::string("<framework>") + c.configuration);
        Activate("First");
        modes->switches.clear();
        const std::string name = "Fresh" + std::to_string(++round);
        const RefCounterPtr<Player> fresh = Activate(name);
        const std::string file = test::ReadWholeFile(DocumentPath(*fresh));
        const std::string stored = std::string("<Fullscreen>") + (c.fullScreen ? "true" : "false") + "</Fullscreen>";
        EXPECT_NE(file.find(stored), std::string::npos) << c.configuration << "\n" << file;
        ASSERT_FALSE(modes->switches.empty()) << c.configuration;
        EXPECT_EQ(modes->switches.back(), c.fullScreen) << c.configuration;
        game.Edit("xml/framework.xml", std::string("<framework>") + c.configuration, "<framework>");
    }
}

TEST(GameContextTest, PausingTwiceNeedsOnlyOneResume)
{
    test::ScreenSetup setup;
    RendererClock & clock = setup.renderer->GetMainClock();
    setup.context->PauseGame(true);
    setup.context->PauseGame(true);
    EXPECT_TRUE(setup.context->IsGamePaused());
    setup.context->PauseGame(false);
    EXPECT_FALSE(clock.IsTimePaused());
    const float before = clock.GetTime();
    test::AdvanceClocks(*setup.renderer, 0.5f);
    EXPECT_FLOAT_EQ(clock.GetTime() - before, 0.5f);
}

} // namespace
} // namespace zyn
