// The select-player popup in a real window, driven by keys and clicks through SDL's queue. The
// tests' description has seven entry lines below the "Entry" line and a "NewPlayer" button, so
// eight players show at once.
#include "engine/controls/TButton.h"
#include "engine/controls/TCheckBox.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/FileSystem.h"
#include "engine/standard_screens/NewPlayerScreen.h"
#include "engine/standard_screens/SelectPlayerScreen.h"
#include "engine/standard_screens/StandardScreens.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"

#include "support/ScopedDataLocation.h"
#include "support/ScopedEnvironment.h"
#include "support/StandardScreenWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace zyn {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A successful stat means the path exists, whether it is a file or a folder.
bool Exists(const std::string & path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The popup is fetched anew at each Show and kept in a member. This lets the helpers and the
// queued steps reach the instance that is currently shown.
class SelectPlayerScreenTest : public test::StandardScreenWindow {
protected:
    ModalResult Show()
    {
        ScreenRefCounterPtr<SelectPlayerScreen> select;
        // EXPECT is used rather than ASSERT because gtest's ASSERT macros need a function that
        // returns void.
        EXPECT_TRUE(manager->GetStandardScreens().GetScreen(e_StandardScreenType::SelectPlayer, select));
        popup = select;
        manager->ShowPopupModal(*popup, true, 0);
        return popup->GetModalResult();
    }

    bool IsGrayed(const std::string & name) const
    {
        RefCounterPtr<TButton> button;
        popup->GetObjects().GetTypedObject(name, button);
        return button->IsGrayed();
    }

    // The names on the shown entry lines and the line whose box is checked, -1 for none.
    std::vector<std::string> ShownNames(int & checkedLine) const
    {
        // The n-th text is paired with the n-th check box. This relies on the object list holding
        // the lines' boxes and texts in the same order.
        std::vector<RefCounterPtr<TCheckBox>> boxes;
        std::vector<RefCounterPtr<TText>> texts;
        for (const auto & object : popup->GetObjects().GetObjectVector()) {
            if (auto * box = dynamic_cast<TCheckBox *>(object.Get())) {
                boxes.push_back(box);
            } else if (auto * text = dynamic_cast<TText *>(object.Get())) {
                texts.push_back(text);
            }
        }
        checkedLine = -1;
        std::vector<std::string> names;
        for (std::size_t line = 0; line < texts.size(); ++line) {
            // Disabled texts belong to lines that have no player. They are skipped, but the loop
            // index still counts them, so checkedLine is the line's position on screen.
            if (!texts[line]->IsEnabled()) {
                continue;
            }
            names.push_back(texts[line]->GetText().GetText());
            if (boxes[line]->IsChecked()) {
                checkedLine = static_cast<int>(line);
            }
        }
        return names;
    }

    ScreenRefCounterPtr<SelectPlayerScreen> popup;
};

TEST_F(SelectPlayerScreenTest, WithoutProfilesOnlyANewPlayerThatCannotBeCancelledLeadsOut)
{
    std::vector<bool> grayed;
    bool cancelAllowed = true;
    script->Then([&](Screen &) {
        // The buttons' state is read before any key is pressed.
        grayed = {IsGrayed("OK"), IsGrayed("Cancel"), IsGrayed("Delete")};
        // Escape comes before Insert. It cannot end the popup while there are no profiles, as the
        // list of opened screens later shows.
        script->Press(SDL_SCANCODE_ESCAPE);
        script->Press(SDL_SCANCODE_INSERT);
    });
    script->Then([&](Screen & screen) {
        // The screen handed to this step is the new-player popup opened by Insert. Its cancelling
        // was turned off.
        cancelAllowed = dynamic_cast<NewPlayerScreen &>(screen).IsCancelAllowed();
        // Escape is ignored here as well, so the typed name and Return end both popups with Ok.
        script->Press(SDL_SCANCODE_ESCAPE);
        script->Type("Zed");
        script->Press(SDL_SCANCODE_RETURN);
    });
    EXPECT_EQ(Show().GetCode(), e_ModalResult::Ok);
    EXPECT_THAT(grayed, ElementsAre(true, true, true));
    EXPECT_FALSE(cancelAllowed);
    EXPECT_THAT(script->Opened(), ElementsAre("SelectPlayerScreen", "NewPlayerScreen"));
    EXPECT_EQ(PlayerManager::Instance().GetActivePlayer().GetName(), "Zed");
}

TEST_F(SelectPlayerScreenTest, DeletingTheOnlyProfileRemovesItsFolderAndAsksForANewOne)
{
    const RefCounterPtr<Player> anna = CreatePlayers({"Anna"}).front();
    PlayerManager::Instance().SetActivePlayer(*anna);
    const std::string folder = anna->DataStorage().GetDataDirectory();
    // A file is put inside the profile folder, so the removal has to take away a folder that is
    // not empty.
    FileSystem::Instance().CreateFolder(folder);
    test::WriteWholeFile(folder + "/framework.dat", "<framework/>");
    bool folderGone = false;
    bool cancelAllowed = true;
    script->Then([&](Screen &) { script->Press(SDL_SCANCODE_DELETE); });
    script->Then([&](Screen & question) { script->Click(test::ButtonOf(question, "Yes")); });
    script->Then([&](Screen & screen) {
        // This is read as the new-player popup opens, so the folder is already gone by then.
        folderGone = !Exists(folder);
        cancelAllowed = dynamic_cast<NewPlayerScreen &>(screen).IsCancelAllowed();
        script->Type("Bea");
        script->Press(SDL_SCANCODE_RETURN);
    });
    EXPECT_EQ(Show().GetCode(), e_ModalResult::Ok);
    EXPECT_THAT(script->Opened(), ElementsAre("SelectPlayerScreen", "message:Delete Anna?", "NewPlayerScreen"));
    EXPECT_TRUE(folderGone);
    EXPECT_FALSE(cancelAllowed);
    EXPECT_THAT(PlayerNames(), ElementsAre("Bea"));
    EXPECT_EQ(PlayerManager::Instance().GetActivePlayer().GetName(), "Bea");
}

TEST_F(SelectPlayerScreenTest, DecliningTheDeleteQuestionKeepsTheProfile)
{
    CreatePlayers({"Anna", "Ben"});
    script->Then([&](Screen &) {
        script->Press(SDL_SCANCODE_DOWN);
        script->Press(SDL_SCANCODE_DELETE);
    });
    script->Then([&](Screen & question) {
        script->Click(test::ButtonOf(question, "No"));
        // After a declined question the popup stays open, so it is ended by hand to let Show
        // return.
        popup->QuitScreenLoop(ModalResult("still open"));
    });
    EXPECT_EQ(Show(), std::string("still open"));
    EXPECT_THAT(PlayerNames(), ElementsAre("Anna", "Ben"));
}

TEST_F(SelectPlayerScreenTest, TheActivePlayerOpensOnTheLastLineWhenFurtherDown)
{
    std::vector<std::string> names;
    for (int k = 1; k <= 12; ++k) {
        names.push_back("P" + std::to_string(k));
    }
    const std::vector<RefCounterPtr<Player>> players = CreatePlayers(names);
    // P11 is the eleventh of twelve players. With eight lines it is shown last, so the lines start
    // at the fourth player: 11 - 8 + 1 = 4.
    PlayerManager::Instance().SetActivePlayer(*players[10]);
    std::vector<std::string> shown;
    // It starts at -2 so that a helper that never ran cannot be mistaken for -1 (none checked) or
    // for a real line.
    int checked = -2;
    script->Then([&](Screen &) {
        shown = ShownNames(checked);
        script->Press(SDL_SCANCODE_ESCAPE);
    });
    EXPECT_EQ(Show().GetCode(), e_ModalResult::Cancel);
    EXPECT_EQ(popup->GetEntryCount(), 8u);
    EXPECT_THAT(shown, ElementsAre("P4", "P5", "P6", "P7", "P8", "P9", "P10", "P11"));
    EXPECT_EQ(checked, 7);
}

// The list's count of lines and their distance as their limits say: "EntriesCount" below 1
// counts as 1, "OffsetEntries" of 0 or less as 30, others as written.
struct ListRows {
    const char * name;
    const char * entries;
    const char * offset;
    unsigned lines;
    float spacing;
};

// This lets gtest print a case by its name instead of its bytes.
std::ostream & operator<<(std::ostream & out, const ListRows & written)
{
    return out << written.name;
}

class SelectPlayerRowsTest : public SelectPlayerScreenTest, public ::testing::WithParamInterface<ListRows> {
};

TEST_P(SelectPlayerRowsTest, AreReadAsTheirLimitsSay)
{
    const ListRows & rows = GetParam();
    // The edits replace the description's values 7 and 30 with the case's written texts.
    data.Edit("xml/framework.xml", "<EntriesCount>7</EntriesCount>",
              std::string("<EntriesCount>") + rows.entries + "</EntriesCount>");
    data.Edit("xml/framework.xml", "<OffsetEntries>30</OffsetEntries>",
              std::string("<OffsetEntries>") + rows.offset + "</OffsetEntries>");
    CreatePlayers({"A", "B", "C"});
    script->Then([&](Screen &) { script->Press(SDL_SCANCODE_ESCAPE); });
    EXPECT_EQ(Show().GetCode(), e_ModalResult::Cancel);
    EXPECT_EQ(popup->GetEntryCount(), rows.lines);
    std::vector<float> tops;
    // The top of each check box is collected in list order, one top per line.
    for (const auto & object : popup->GetObjects().GetObjectVector()) {
        if (const auto * box = dynamic_cast<const TCheckBox *>(object.Get())) {
            tops.push_back(box->GetGraphic()->GetPlacementRect(true).top);
        }
    }
    ASSERT_EQ(tops.size(), rows.lines);
    for (std::size_t line = 1; line < tops.size(); ++line) {
        // Neighbouring lines must be exactly the expected spacing apart.
        EXPECT_FLOAT_EQ(tops[line] - tops[line - 1], rows.spacing) << line;
    }
}

// Each case's name becomes the suffix of its test's name.
INSTANTIATE_TEST_SUITE_P(Written, SelectPlayerRowsTest,
                         ::testing::Values(ListRows{"NoEntries", "0", "12", 2, 12.0f},
                                           ListRows{"NegativeEntries", "-3", "12", 2, 12.0f},
                                           ListRows{"NoSpacing", "2", "0", 3, 30.0f},
                                           ListRows{"NegativeSpacing", "2", "-12", 3, 30.0f}),
                         [](const ::testing::TestParamInfo<ListRows> & info) { return std::string(info.param.name); });

TEST_F(SelectPlayerScreenTest, InsertAtTheProfileLimitShowsTheLimitInstead)
{
    // A profile limit of 3 is added next to the entries count. The three players created below
    // reach it.
    data.Edit("xml/framework.xml", "<EntriesCount>7</EntriesCount>",
              "<EntriesCount>7</EntriesCount><MaximumProfileNumber>3</MaximumProfileNumber>");
    CreatePlayers({"A", "B", "C"});
    script->Then([&](Screen &) { script->Press(SDL_SCANCODE_INSERT); });
    // Return closes the limit message. The popup stays open after it, so it is ended by hand.
    script->Then([&](Screen &) {
        script->Press(SDL_SCANCODE_RETURN);
        popup->QuitScreenLoop(ModalResult("still open"));
    });
    EXPECT_EQ(Show(), std::string("still open"));
    EXPECT_THAT(script->Opened(), ElementsAre("SelectPlayerScreen", "message:Too many players"));
    EXPECT_THAT(PlayerNames(), ElementsAre("A", "B", "C"));
}

TEST_F(SelectPlayerScreenTest, ReturnWithAltHeldDoesNotConfirm)
{
    const std::vector<RefCounterPtr<Player>> players = CreatePlayers({"Anna", "Ben"});
    PlayerManager::Instance().SetActivePlayer(*players[0]);
    script->Then([&](Screen &) {
        // Return with Alt held is sent first. If it confirmed, Anna would remain active.
        script->Press(SDL_SCANCODE_RETURN, true);
        script->Press(SDL_SCANCODE_DOWN);
        script->Press(SDL_SCANCODE_RETURN);
    });
    EXPECT_EQ(Show().GetCode(), e_ModalResult::Ok);
    EXPECT_EQ(PlayerManager::Instance().GetActivePlayer().GetName(), "Ben");
}

// A removal that fails part-way, after the manager may have dropped the player or made the
// default player active, is reported, and the popup then lists what the manager holds.
class FailedDeleteTest : public SelectPlayerScreenTest {
protected:
    // Anna, active, and Ben; deleting Anna fails as made to by block before the popup opens.
    void DeleteAnnaAndExpectTheManagersList(const std::function<void(Player &)> & block)
    {
        // Anna is active and the block runs before the popup opens, so the deletion fails at its
        // first try.
        const std::vector<RefCounterPtr<Player>> players = CreatePlayers({"Anna", "Ben"});
        PlayerManager::Instance().SetActivePlayer(*players[0]);
        const std::string folder = players[0]->DataStorage().GetDataDirectory();
        FileSystem::Instance().CreateFolder(folder);
        block(*players[0]);
        std::vector<std::string> shown;
        int checked = -2;
        script->Then([&](Screen &) { script->Press(SDL_SCANCODE_DELETE); });
        // The popup is asked to end early, so that it ends also when no message comes.
        script->Then([&](Screen & question) {
            script->Click(test::ButtonOf(question, "Yes"));
            popup->QuitScreenLoop(ModalResult("still open"));
        });
        // This step runs on the failure message. It reads the lines while the message is up, and
        // Return closes the message.
        script->Then([&](Screen &) {
            shown = ShownNames(checked);
            script->Press(SDL_SCANCODE_RETURN);
        });
        EXPECT_EQ(Show(), std::string("still open"));

        // The three screens are the select popup, the delete question and the failure message.
        ASSERT_EQ(script->Opened().size(), 3u) << "the failure's message, no new-player popup";
        EXPECT_THAT(script->Opened()[2], ::testing::StartsWith("message:"));
        // The message must have some text after its prefix.
        EXPECT_GT(script->Opened()[2].size(), std::string("message:").size());
        std::vector<std::string> listed;
        // The popup's own list must match what the manager holds after the failed removal.
        for (const RefCounterPtr<Player> & player : popup->GetPlayers()) {
            listed.push_back(player->GetName());
        }
        EXPECT_EQ(listed, PlayerNames());
        EXPECT_EQ(shown, PlayerNames()) << "the lines show the manager's list while the message is up";
        const auto anna = std::find(listed.begin(), listed.end(), "Anna");
        // With only two players, a player's position in the list is also its line, so Anna's index
        // is the line expected to be checked.
        EXPECT_EQ(checked, anna == listed.end() ? 0 : static_cast<int>(anna - listed.begin()))
            << "a player that stays listed stays chosen";
        // In both failures the folder is still there afterwards.
        EXPECT_TRUE(Exists(folder));
    }
};

TEST_F(FailedDeleteTest, AFolderThatCannotBeRemoved)
{
    // The environment guard lives outside the block, so HOME stays set while the popup runs and is
    // restored when the test ends.
    std::unique_ptr<test::ScopedEnvironment> home;
    DeleteAnnaAndExpectTheManagersList([&home](Player & player) {
        // The removal refuses a folder that holds the user's home.
        const std::string folder = player.DataStorage().GetDataDirectory();
        // HOME is pointed inside the profile folder. The removal refuses such a folder.
        FileSystem::Instance().CreateFolder(folder + "/home");
        home = std::make_unique<test::ScopedEnvironment>("HOME", (folder + "/home").c_str());
    });
}

TEST_F(FailedDeleteTest, APlayerListThatCannotBeSaved)
{
    DeleteAnnaAndExpectTheManagersList([](Player &) {
        // The player list cannot be written over a folder of that name.
        const std::string list = PlayerManager::Instance().GetDataDirectory() + "/PlayerManager.xml";
        // The file is removed and a folder with a child takes its name, so the list cannot be
        // written in its place.
        FileSystem::Instance().RemoveFile(list);
        FileSystem::Instance().CreateFolder(list + "/blocked");
    });
}

TEST_F(SelectPlayerScreenTest, AnActivationFailureShowsCorruptedDataAndCancels)
{
    CreatePlayers({"Anna", "Ben"});
    // The player list cannot be written over a folder of that name.
    const std::string list = PlayerManager::Instance().GetDataDirectory() + "/PlayerManager.xml";
    FileSystem::Instance().RemoveFile(list);
    FileSystem::Instance().CreateFolder(list + "/blocked");
    // Down chooses Ben and Return tries to make him active. Saving the list then fails.
    script->Then([&](Screen &) {
        script->Press(SDL_SCANCODE_DOWN);
        script->Press(SDL_SCANCODE_RETURN);
    });
    // This step runs on the corruption message. Return closes it, and the popup then ends with
    // Cancel.
    script->Then([&](Screen &) { script->Press(SDL_SCANCODE_RETURN); });
    EXPECT_EQ(Show().GetCode(), e_ModalResult::Cancel);
    EXPECT_THAT(script->Opened(), ElementsAre("SelectPlayerScreen", "message:Game data corrupted"));
}

} // namespace
} // namespace zyn
