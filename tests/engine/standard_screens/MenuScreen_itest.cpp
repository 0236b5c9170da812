// The engine's menu in a real window, driven by keys and clicks through SDL's queue. The
// suite MenuWithoutSoundDevice runs again in a run where no OpenAL device opens.
#include "engine/controls/TButton.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/ApplicationStatistics.h"
#include "engine/runtime/GameVersion.h"
#include "engine/runtime/StatisticsLogger.h"
#include "engine/shell/MouseInput.h"
#include "engine/shell/Window.h"
#include "engine/sound/Sound.h"
#include "engine/screens/TModalScreen.h"
#include "engine/standard_screens/MenuScreen.h"
#include "engine/standard_screens/NewPlayerScreen.h"
#include "engine/standard_screens/StandardScreens.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"

#include "support/HangGuard.h"
#include "support/StandardScreenWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace zyn {
namespace {

using ::testing::ElementsAre;

class RecordingStatistics : public StatisticsLogger {
public:
    void LogEvent(const std::string & name, const std::vector<std::string> & parameters) override
    {
        std::string line = name;
        for (const std::string & parameter : parameters) {
            line += "|" + parameter;
        }
        events.push_back(line);
    }
    void LogEvent(const std::string & name) override { events.push_back(name); }
    bool IsLogging() const override { return true; }

    std::vector<std::string> events;
};

class MenuScreenTest : public test::StandardScreenWindow {
protected:
    void SetUp() override
    {
        test::StandardScreenWindow::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The no-sound warning is a popup over the menu: while it shows, the menu is inactive
        // and a click meant for the menu is lost. Only the suite about the warning wants it.
        MenuScreen::SetShowSoundMessage(false);
        ASSERT_TRUE(manager->GetStandardScreens().GetScreen(e_StandardScreenType::Menu, menu));
    }
    void TearDown() override
    {
        GameVersion::Set(0, 0, 0);
        test::StandardScreenWindow::TearDown();
    }

    // Each showing is of a new menu, so that it opens again as the game's return to it does.
    ModalResult Show()
    {
        if (m_Shown) {
            manager->GetStandardScreens().ClearCachedScreens();
            EXPECT_TRUE(manager->GetStandardScreens().GetScreen(e_StandardScreenType::Menu, menu));
        }
        m_Shown = true;
        m_Clicks.script = script.get();
        menu->GetEvents().AddSink(m_Clicks);
        manager->ShowMainScreen(*menu, true, test::HangGuardSeconds(5.0));
        menu->GetEvents().RemoveSink(m_Clicks);
        return menu->GetModalResult();
    }
    // A click on the menu's button through the window, once the menu has been drawn: a button
    // is hit by where it was last drawn, and a screen that has just shown was drawn only by
    // its open transition.
    void Use(const std::string & name) { m_Clicks.Queue(name); }
    // A step that clicks the menu's button.
    test::ScriptedPopups::Step ClickOnMenu(const std::string & name)
    {
        return [this, name](Screen &) { Use(name); };
    }

    ScreenRefCounterPtr<MenuScreen> menu;

private:
    bool m_Shown = false;
    test::PendingClicks m_Clicks;
};

TEST_F(MenuScreenTest, EscapeDoesNothingAndUnknownButtonsAnswerTheirNames)
{
    script->Then([&](Screen &) {
        menu->QuitScreenLoop(ModalResult("still open"));
        TModalScreen & modal = *menu;
        modal.OnKeyDown(context->GetWindow().GetKeyboardInput(), e_Key::Escape);
    });
    EXPECT_EQ(Show(), std::string("still open"));
}

TEST_F(MenuScreenTest, ThePreventQuitFlagKeepsTheMenuWithoutAQuestion)
{
    context->SetPreventQuitFlag(true);
    script->Then([&](Screen &) {
        Use("Exit");
        Use("Play");
    });
    EXPECT_EQ(Show(), std::string("Play"));
    menu->DoExitClick();
    EXPECT_THAT(script->Opened(), ElementsAre("MenuScreen"));
}

// Runs a step once, when the screen it listens to becomes active again.
class StepOnActivate : public ScreenEventSink {
public:
    explicit StepOnActivate(std::function<void()> step) : m_Step(std::move(step)) {}
    void OnScreenActivate(Screen &) override
    {
        const std::function<void()> step = std::move(m_Step);
        m_Step = nullptr;
        if (step) {
            step();
        }
    }

private:
    std::function<void()> m_Step;
};

// Ends a modal screen's loop that has run too many frames, so that an answer that is not
// taken fails the test instead of hanging it.
class UnansweredGuard : public ScreenEventSink {
public:
    void OnScreenCalcScene(Screen & screen, float) override
    {
        if (++m_Frames == c_Frames) {
            fired = true;
            dynamic_cast<TModalScreen &>(screen).QuitScreenLoop(ModalResult("unanswered"));
        }
    }

    bool fired = false;

private:
    static constexpr int c_Frames = 300;
    int m_Frames = 0;
};

TEST_F(MenuScreenTest, NoOrEscapeToTheExitQuestionKeepsTheMenu)
{
    const struct {
        const char * answer;
        std::function<void(test::ScriptedPopups &, Screen &)> give;
    } cases[] = {
        {"Escape", [](test::ScriptedPopups & player, Screen &) { player.Press(SDL_SCANCODE_ESCAPE); }},
        {"No", [](test::ScriptedPopups & player, Screen & question) { player.Click(test::ButtonOf(question, "No")); }},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.answer);
        UnansweredGuard guard;
        StepOnActivate playWhenBack([&] { Use("Play"); });
        script->Then(ClickOnMenu("Exit"));
        script->Then([&](Screen & question) {
            question.GetEvents().AddSink(guard);
            menu->GetEvents().AddSink(playWhenBack);
            c.give(*script, question);
        });
        EXPECT_EQ(Show(), std::string("Play"));
        menu->GetEvents().RemoveSink(playWhenBack);
        EXPECT_FALSE(guard.fired) << "the question was not answered";
    }
    ASSERT_EQ(script->Opened().size(), 4u);
    EXPECT_EQ(script->Opened()[1].rfind("message:", 0), 0u) << script->Opened()[1];
}

TEST_F(MenuScreenTest, APlayerChangeMadeElsewhereEndsTheMenu)
{
    const RefCounterPtr<Player> anna = CreatePlayers({"Anna"}).front();
    script->Then([&](Screen &) { PlayerManager::Instance().SetActivePlayer(*anna); });
    EXPECT_EQ(Show(), std::string("ChangePlayer"));
}

TEST_F(MenuScreenTest, ChangePlayerAsksForANewPlayerOnlyWhileThereIsNone)
{
    std::string preset;
    bool cancelAllowed = false;
    script->Then(ClickOnMenu("ChangePlayer"));
    script->Then([&](Screen & screen) {
        auto & popup = dynamic_cast<NewPlayerScreen &>(screen);
        preset = popup.GetPlayerName();
        cancelAllowed = popup.IsCancelAllowed();
        script->Press(SDL_SCANCODE_ESCAPE);
        menu->QuitScreenLoop(ModalResult("done"));
    });
    EXPECT_EQ(Show(), std::string("done"));
    EXPECT_EQ(preset, "Player");
    EXPECT_TRUE(cancelAllowed);

    CreatePlayers({"Anna"});
    script->Then(ClickOnMenu("ChangePlayer"));
    script->Then([&](Screen &) {
        script->Press(SDL_SCANCODE_ESCAPE);
        menu->QuitScreenLoop(ModalResult("done"));
    });
    EXPECT_EQ(Show(), std::string("done"));
    EXPECT_THAT(script->Opened(), ElementsAre("MenuScreen", "NewPlayerScreen", "MenuScreen", "SelectPlayerScreen"));
}

TEST_F(MenuScreenTest, TheLinesFollowTheVersionAndThePlayer)
{
    GameVersion::Set(1, 0, 30);
    const RefCounterPtr<Player> anna = CreatePlayers({"Anna"}).front();
    std::string version;
    std::string welcome;
    script->Then([&](Screen &) {
        Use("Play");
    });
    EXPECT_EQ(Show(), std::string("Play"));
    RefCounterPtr<TText> text;
    menu->GetObjects().GetTypedObject("Version", text);
    version = text->GetText().GetText();
    menu->GetObjects().GetTypedObject("Welcome1", text);
    welcome = text->GetText().GetText();
    EXPECT_EQ(version, "1.0.30");
    EXPECT_EQ(welcome, "Welcome, {PlayerName}!") << "the macro stays in the text; the layout fills it in";
}

TEST_F(MenuScreenTest, MoreGamesIsCountedAsANavigation)
{
    const RefCounterPtr<RecordingStatistics> statistics(new RecordingStatistics);
    ApplicationStatistics::SetLogger(statistics);
    script->Then([&](Screen &) {
        Use("MoreGames");
        Use("Play");
    });
    EXPECT_EQ(Show(), std::string("Play"));
    ApplicationStatistics::SetLogger(nullptr);
    EXPECT_THAT(statistics->events, ElementsAre("Menu navigate|More games"));
}

class MenuWithoutSoundDevice : public MenuScreenTest {
protected:
    void SetUp() override
    {
        MenuScreenTest::SetUp();
        MenuScreen::SetShowSoundMessage(true);
    }
};

TEST_F(MenuWithoutSoundDevice, TheNoSoundWarningShowsOncePerRun)
{
    if (Sound::Instance().IsSoundHardwareAvailable()) {
        GTEST_SKIP() << "runs where no OpenAL device opens";
    }
    // The warning opens over the menu as it shows; the menu takes its click once it is back.
    StepOnActivate playWhenBack([&] { Use("Play"); });
    script->Then([](Screen &) {});
    script->Then([&](Screen &) {
        menu->GetEvents().AddSink(playWhenBack);
        script->Press(SDL_SCANCODE_RETURN);
    });
    EXPECT_EQ(Show(), std::string("Play"));
    menu->GetEvents().RemoveSink(playWhenBack);
    script->Then(ClickOnMenu("Play"));
    EXPECT_EQ(Show(), std::string("Play"));
    EXPECT_THAT(script->Opened(), ElementsAre("MenuScreen", "message:No sound card", "MenuScreen"));
}

} // namespace
} // namespace zyn
