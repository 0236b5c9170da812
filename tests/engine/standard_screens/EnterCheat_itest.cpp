// The cheat console in a real window of the test run's X server: keys and text reach the popup
// through SDL's event queue, as the player's typing does.
#include "engine/controls/TButton.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/RuntimeEnvironment.h"
#include "engine/screens/ScreenManager.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/standard_screens/EnterCheat.h"
#include "engine/standard_screens/TextInputPopup.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"

#include "support/PopupWindowTest.h"
#include "support/StandardScreenData.h"
#include "support/TextInputPopupData.h"

#include <SDL2/SDL.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace zyn {
namespace {

using ::testing::ElementsAre;

// Acts on each cheat popup once it has opened: notes its caption and the field it starts
// with, then does what the test asked of it. What it pushes to SDL's queue arrives with the
// next frame's messages.
class CheatTyper : public ScreenEventSink {
public:
    void OnScreenTransitionOver(Screen & screen, RefCounterPtr<ScreenTransition> transition) override
    {
        TextInputPopup * popup = dynamic_cast<TextInputPopup *>(&screen);
        if (!popup || !transition->IsOpenTransition()) {
            // A popup only counts once its opening transition is over. Close transitions and other
            // screens are ignored, so the action runs once for each cheat question asked.
            return;
        }
        RefCounterPtr<TText> caption;
        popup->GetObjects().GetTypedObject("Caption", caption);
        // The caption is read from the object named "Caption" before the action runs. This lets
        // the test check that every question the console asks carries the same wording.
        captions.push_back(caption->GetText().GetText());
        // The field is recorded before the action can change it, so startInputs shows what each
        // question started with, not what was typed.
        startInputs.push_back(popup->GetInput());
        action(*popup);
    }

    std::function<void(TextInputPopup &)> action;
    std::vector<std::string> captions;
    std::vector<std::string> startInputs;
};

class EnterCheatTest : public test::PopupWindowTest<test::StandardScreenData> {
protected:
    void SetUp() override
    {
        test::WriteTextInputPopup(data);
        PopupWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The sink is added only when the base fixture went ahead. When it skipped (no display) or
        // failed, there is no manager to listen to.
        manager->GetScreenEvents().AddSink(typer);
    }
    void TearDown() override
    {
        // SetUp may have returned early without a manager. The sink is removed before the base
        // TearDown, so the manager no longer holds the fixture's typer.
        if (manager) {
            manager->GetScreenEvents().RemoveSink(typer);
        }
        PopupWindowTest::TearDown();
    }

    // Types the text and presses the key, through SDL's queue.
    void TypeThenPress(const std::string & text, SDL_Scancode key)
    {
        // Text and key are captured by value because the lambda runs later, inside EnterCheat. The
        // window ID ties the events to the test window. The text is pushed before the key press,
        // so the field already holds it when Return arrives. SDL_strlcpy cuts text longer than the
        // event's buffer.
        typer.action = [text, key, this](TextInputPopup &) {
            const Uint32 window = SDL_GetWindowID(static_cast<SDL_Window *>(GL().window->GetHandle()));
            SDL_Event typed {};
            typed.type = SDL_TEXTINPUT;
            typed.text.windowID = window;
            SDL_strlcpy(typed.text.text, text.c_str(), sizeof(typed.text.text));
            SDL_PushEvent(&typed);
            for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                SDL_Event press {};
                press.type = type;
                press.key.windowID = window;
                press.key.keysym.scancode = key;
                SDL_PushEvent(&press);
            }
        };
    }

    CheatTyper typer;
};

TEST_F(EnterCheatTest, TheConsoleOpensOnlyWhenCheatsAreAllowed)
{
    TypeThenPress("GoTo", SDL_SCANCODE_RETURN);
    EXPECT_EQ(EnterCheat(*manager), "") << "the default player, no switch, no setting";

    // The switch is set back before the check, so a failing expectation cannot leave cheats on for
    // the checks that follow.
    RuntimeEnvironment::Init(true, false);
    const std::string withSwitch = EnterCheat(*manager);
    RuntimeEnvironment::Init(false, false);
    EXPECT_EQ(withSwitch, "goto");

    data.Edit("xml/project.xml", "<Enabled>false</Enabled>", "<Enabled>true</Enabled>");
    EXPECT_EQ(EnterCheat(*manager), "goto");
    data.Edit("xml/project.xml", "<Enabled>true</Enabled>", "<Enabled>false</Enabled>");

    PlayerManager & players = PlayerManager::Instance();
    for (const char * name : {"Someone", "vexPLUMBdrag"}) {
        RefCounterPtr<Player> created;
        players.CreateNewPlayer(name, created);
        players.SetActivePlayer(*created);
        // Of the five calls, three open the console: the switch, the setting and the second
        // player. That is why three captions are expected.
        EXPECT_EQ(EnterCheat(*manager), name == std::string("Someone") ? "" : "goto") << name;
    }
    EXPECT_THAT(typer.captions, ElementsAre("Cheat word", "Cheat word", "Cheat word"));
}

TEST_F(EnterCheatTest, EscapeAndCancelGiveNothingAndEveryQuestionStartsEmpty)
{
    data.Edit("xml/project.xml", "<Enabled>false</Enabled>", "<Enabled>true</Enabled>");
    TypeThenPress("GoTo", SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(EnterCheat(*manager), "");
    typer.action = [](TextInputPopup & popup) {
        // Text is set in the field before Cancel is pressed, so the empty result shows Cancel
        // discards typed input.
        popup.SetInput("typed");
        RefCounterPtr<TButton> cancel;
        popup.GetObjects().GetTypedObject("Cancel", cancel);
        popup.OnButtonClick(*cancel);
    };
    EXPECT_EQ(EnterCheat(*manager), "");
    TypeThenPress("Word", SDL_SCANCODE_KP_ENTER);
    EXPECT_EQ(EnterCheat(*manager), "word");
    // Each of the three questions started empty, even after "typed" was set in the one before.
    EXPECT_THAT(typer.startInputs, ElementsAre("", "", ""));
}

} // namespace
} // namespace zyn
