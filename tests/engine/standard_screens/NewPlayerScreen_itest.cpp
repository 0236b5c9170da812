// The new-player popup in a real window: the name is typed and confirmed through SDL's queue.
#include "engine/controls/TButton.h"
#include "engine/controls/TEdit.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/GuidFactory.h"
#include "engine/standard_screens/NewPlayerScreen.h"
#include "engine/standard_screens/StandardScreens.h"
#include "engine/tobjects/TObjectList.h"

#include "support/ScopedDataLocation.h"
#include "support/StandardScreenWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zyn {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class NewPlayerScreenTest : public test::StandardScreenWindow {
protected:
    void SetUp() override
    {
        test::StandardScreenWindow::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(manager->GetStandardScreens().GetScreen(e_StandardScreenType::NewPlayer, popup));
    }

    ModalResult Show(double timeLimit = 0)
    {
        manager->ShowPopupModal(*popup, true, timeLimit);
        return popup->GetModalResult();
    }

    ScreenRefCounterPtr<NewPlayerScreen> popup;
};

// Leading and trailing blanks are cut from the name, so " Anna " is stored as "Anna". The name and
// the active player's GUID string must both appear in the saved player list.
TEST_F(NewPlayerScreenTest, ATypedNameBecomesTheActivePlayerOnDiskWithoutItsBlanks)
{
    bool focused = false;
    // This step runs once the popup shows. Focus is read before any key is sent, because the typed
    // text reaches the edit only if it already has the keyboard focus.
    script->Then([&](Screen &) {
        RefCounterPtr<TEdit> edit;
        popup->GetObjects().GetTypedObject("Edit", edit);
        focused = edit->HasKeyboardFocus();
        script->Type(" Anna ");
        script->Press(SDL_SCANCODE_RETURN);
    });
    EXPECT_EQ(Show().GetCode(), e_ModalResult::Ok);
    EXPECT_TRUE(focused) << "the edit field has the keyboard focus once the popup shows";
    PlayerManager & players = PlayerManager::Instance();
    EXPECT_EQ(players.GetActivePlayer().GetName(), "Anna");
    EXPECT_THAT(PlayerNames(), ElementsAre("Anna"));
    // The list is read back from the manager's data directory, so the check covers what was
    // written to disk and not only the manager's memory.
    const std::string list = test::ReadWholeFile(players.GetDataDirectory() + "/PlayerManager.xml");
    EXPECT_THAT(list, HasSubstr("Anna"));
    // The saved entry has to carry the active player's id as a string. This ties the name on disk
    // to the player that became active.
    EXPECT_THAT(list, HasSubstr(GuidFactory::Instance().GuidToString(players.GetActivePlayer().GetId())));
}

// Only Anna is created, yet "DEFAULT" and " Default " are refused as well. Names therefore count
// as taken regardless of case and surrounding blanks, and the default player's name is among them.
TEST_F(NewPlayerScreenTest, NamesInUseAreRefusedAndThePopupStaysOpen)
{
    CreatePlayers({"Anna"});
    // Each pass queues two steps: type the name and press Return, then close the refusal and end
    // the popup by hand.
    for (const char * name : {"anna", "DEFAULT", " Default "}) {
        script->Then([&, name](Screen &) {
            script->Type(name);
            script->Press(SDL_SCANCODE_RETURN);
        });
        // The refusal shows over the popup; the popup is then ended by hand, so its answer
        // tells that the refusal did not end it.
        script->Then([&](Screen &) {
            script->Press(SDL_SCANCODE_RETURN);
            popup->QuitScreenLoop(ModalResult("still open"));
        });
        // The answer is compared with the string given to QuitScreenLoop. Getting that string back
        // proves the refused Return did not end the popup.
        EXPECT_EQ(Show(), std::string("still open")) << name;
    }
    // Opened lists every screen in the order it was shown, with message screens as "message:" plus
    // their text. Each of the three passes opens the popup and then one refusal.
    EXPECT_THAT(script->Opened(), ElementsAre("NewPlayerScreen", "message:This name is taken", "NewPlayerScreen",
                                              "message:This name is taken", "NewPlayerScreen",
                                              "message:This name is taken"));
    EXPECT_THAT(PlayerNames(), ElementsAre("Anna"));
    // Nothing was created, so the default player is still the active one.
    EXPECT_TRUE(PlayerManager::Instance().GetActivePlayer().IsDefault());
}

// Four blanks make no name. OK stays grayed and Return does nothing, so only the time limit can
// end the popup.
TEST_F(NewPlayerScreenTest, BlanksOnlyLeaveOkGrayedAndConfirmNothing)
{
    script->Then([&](Screen &) {
        script->Type("    ");
        script->Press(SDL_SCANCODE_RETURN);
    });
    // With a limit of 1.0 the popup ends by itself, and its answer is then Cancel.
    EXPECT_EQ(Show(1.0).GetCode(), e_ModalResult::Cancel) << "the time limit ended it";
    RefCounterPtr<TButton> ok;
    popup->GetObjects().GetTypedObject("OK", ok);
    RefCounterPtr<TEdit> edit;
    popup->GetObjects().GetTypedObject("Edit", edit);
    // The field keeps the blanks exactly as typed. Only the grayed OK shows that they were judged
    // empty.
    EXPECT_EQ(edit->GetText(), "    ");
    EXPECT_TRUE(ok->IsGrayed());
    EXPECT_THAT(PlayerNames(), IsEmpty());
}

TEST_F(NewPlayerScreenTest, EscapeCancelsOnlyWhileCancellingIsAllowed)
{
    script->Then([&](Screen &) { script->Press(SDL_SCANCODE_ESCAPE); });
    EXPECT_EQ(Show().GetCode(), e_ModalResult::Cancel);
    EXPECT_THAT(PlayerNames(), IsEmpty());

    // The setting applies at once, before the popup is shown again. The Cancel button is already
    // grayed when checked.
    popup->SetAllowCancel(false);
    RefCounterPtr<TButton> cancel;
    popup->GetObjects().GetTypedObject("Cancel", cancel);
    EXPECT_TRUE(cancel->IsGrayed());
    // Escape and a click on the grayed Cancel are both sent first. Because of that, the Ok answer
    // shows that neither of them ended the popup.
    script->Then([&](Screen & screen) {
        script->Press(SDL_SCANCODE_ESCAPE);
        script->Click(test::ButtonOf(screen, "Cancel"));
        script->Type("Bob");
        script->Press(SDL_SCANCODE_RETURN);
    });
    EXPECT_EQ(Show().GetCode(), e_ModalResult::Ok) << "only OK could end it";
    EXPECT_THAT(PlayerNames(), ElementsAre("Bob"));
}

// The suggested name is kept when the player confirms it and goes as a whole when the player
// types a name of their own, with real keys in a real window.
TEST_F(NewPlayerScreenTest, ATypedNameReplacesTheSuggestedOne)
{
    // The suggestion is set again before the second showing, because it applies to a single
    // showing only.
    popup->SetInitialPlayerName("Player");
    script->Then([&](Screen &) {
        // The saved name is "Anna" and not "PlayerAnna", so typing replaces the whole suggested
        // text.
        script->Type("Anna");
        script->Press(SDL_SCANCODE_RETURN);
    });
    EXPECT_EQ(Show().GetCode(), e_ModalResult::Ok);
    popup->SetInitialPlayerName("Player");
    script->Then([&](Screen &) { script->Press(SDL_SCANCODE_RETURN); });
    EXPECT_EQ(Show().GetCode(), e_ModalResult::Ok);
    EXPECT_THAT(PlayerNames(), ElementsAre("Anna", "Player"));
}

// An emoji comes from SDL as one text of two UTF-16 units; Backspace after it removes it whole,
// and the letters typed before it reach the player list on disk as typed, not as question
// marks.
TEST_F(NewPlayerScreenTest, BackspaceAfterAnEmojiKeepsTheLettersOnDisk)
{
    // The four UTF-8 bytes form one character. A single Backspace must remove all four, never just
    // some of them.
    const std::string emoji = "\xF0\x9F\x98\x80";
    const struct {
        std::string typed;
        int backspaces;
        std::string kept;
    } cases[] = {
        {"Tess" + emoji, 1, "Tess"},
        {"Ro" + emoji + emoji, 1, "Ro" + emoji},
        {"Mi" + emoji + "a", 2, "Mi"},
    };
    for (const auto & c : cases) {
        // The step runs during the Show of the same pass, so the reference to c is still valid
        // when it runs.
        script->Then([&](Screen &) {
            script->Type(c.typed);
            for (int i = 0; i < c.backspaces; ++i) {
                script->Press(SDL_SCANCODE_BACKSPACE);
            }
            script->Press(SDL_SCANCODE_RETURN);
        });
        EXPECT_EQ(Show().GetCode(), e_ModalResult::Ok) << c.kept;
        // Each confirmation makes the kept name the active player.
        EXPECT_EQ(PlayerManager::Instance().GetActivePlayer().GetName(), c.kept);
    }
    const std::string list = test::ReadWholeFile(PlayerManager::Instance().GetDataDirectory() + "/PlayerManager.xml");
    for (const auto & c : cases) {
        // Each kept name must appear whole between the element's brackets, with its emoji bytes
        // unchanged.
        EXPECT_THAT(list, HasSubstr(">" + c.kept + "<")) << list;
    }
    EXPECT_THAT(list, Not(HasSubstr("??"))) << list;
}

TEST_F(NewPlayerScreenTest, TheInitialNameAppliesToOneShowingOnly)
{
    std::vector<std::string> starts;
    // The name is read as the popup shows, before any key is pressed. Escape then leaves without
    // creating a player.
    const auto noteAndLeave = [&](Screen &) {
        starts.push_back(popup->GetPlayerName());
        script->Press(SDL_SCANCODE_ESCAPE);
    };
    popup->SetInitialPlayerName("Player");
    script->Then(noteAndLeave);
    script->Then(noteAndLeave);
    // The two showings use up the two queued steps in order: the first sees the suggestion, the
    // second an empty name.
    Show();
    Show();
    EXPECT_THAT(starts, ElementsAre("Player", ""));
}

} // namespace
} // namespace zyn
