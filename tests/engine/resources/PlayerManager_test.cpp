#include "engine/resources/players/PlayerDataWriter.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/GuidFactory.h"
#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlFactory.h"

#include "support/LogCapture.h"
#include "support/ScopedDataLocation.h"
#include "support/ScopedEnvironment.h"
#include "support/ThrownMessage.h"
#include "support/UnopenableFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zyn {
namespace {

using test::ReadWholeFile;
using test::ThrownMessage;
using test::WriteWholeFile;

const char c_AnnId[] = "11111111-2222-3333-4444-555555555555";
const char c_BobId[] = "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE";

std::string PlayerEntry(const std::string & id, const std::string & name)
{
    return "<Player><Id>" + id + "</Id><Name>" + name + "</Name></Player>";
}

std::string ListFile(const std::string & players, const std::string & active)
{
    return "<?xml version=\"1.0\"?><PlayerManager><Players>" + players + "</Players><ActivePlayer>" + active +
           "</ActivePlayer></PlayerManager>";
}

std::vector<std::string> Names(const std::vector<RefCounterPtr<Player>> & players)
{
    std::vector<std::string> names;
    for (const RefCounterPtr<Player> & player : players) {
        names.push_back(player->GetName());
    }
    return names;
}

std::vector<std::string> ListedNames(bool withDefault)
{
    std::vector<RefCounterPtr<Player>> players;
    PlayerManager::Instance().GetAllPlayers(withDefault, players);
    return Names(players);
}

// How many of the captured records hold the text.
std::size_t RecordsHolding(const test::LogCapture & capture, const std::string & text)
{
    return static_cast<std::size_t>(std::count_if(capture.Records().begin(), capture.Records().end(),
        [&](const auto & record) { return record.second.find(text) != std::string::npos; }));
}

class Recorder : public PlayerManagerEventSink {
public:
    Recorder() { PlayerManager::Instance().AddSink(*this); }
    ~Recorder() override { PlayerManager::Instance().RemoveSink(*this); }

    void OnPlayerManagerReloaded(PlayerManager &) override { m_Events.push_back("reloaded"); }
    void OnActivePlayerChanged(PlayerManager & manager, RefCounterPtr<Player> previous) override
    {
        m_Events.push_back("active " + previous->GetName() + ">" + manager.GetActivePlayer().GetName());
    }
    void OnPlayerCreated(PlayerManager &, RefCounterPtr<Player> player) override
    {
        m_Events.push_back("created " + player->GetName());
    }
    void OnPlayerRemoved(PlayerManager &, RefCounterPtr<Player> player) override
    {
        m_Events.push_back("removed " + player->GetName());
    }

    std::vector<std::string> m_Events;
};

class PlayerManagerTest : public testing::Test {
protected:
    std::string UserData() const { return m_Location.GetPath() + "/UserData"; }
    std::string ListPath() const { return UserData() + "/PlayerManager.xml"; }

    void WriteList(const std::string & text)
    {
        FileSystem::Instance().CreateFolder(UserData());
        WriteWholeFile(ListPath(), text);
    }

    // What the next process would see: fresh singletons at the same location.
    void Restart()
    {
        FrameworkSingletonFactory::DeleteAllObjects();
        ApplicationDataStorage::Instance().SetCustomLocation(m_Location.GetPath());
    }

    test::ScopedDataLocation m_Location{false};
};

TEST_F(PlayerManagerTest, WithoutAListOnlyTheDefaultPlayerIsActiveAndNothingIsWritten)
{
    PlayerManager & manager = PlayerManager::Instance();
    EXPECT_TRUE(manager.GetActivePlayer().IsDefault());
    EXPECT_EQ(manager.GetDefaultPlayer().GetName(), "Default");
    EXPECT_EQ(ListedNames(false), std::vector<std::string>());
    EXPECT_FALSE(manager.IsCorrupted());
    EXPECT_FALSE(FileSystem::Instance().IsExist(ListPath()));
    EXPECT_EQ(manager.GetDefaultPlayer().DataStorage().GetDataDirectory(),
        UserData() + "/00000000-0000-0000-0000-000000000000");
}

TEST_F(PlayerManagerTest, PlayersTheirActiveChoiceAndDocumentsSurviveARestart)
{
    {
        PlayerManager & manager = PlayerManager::Instance();
        RefCounterPtr<Player> ann;
        RefCounterPtr<Player> bob;
        manager.CreateNewPlayer("  Ann  ", ann);
        manager.CreateNewPlayer("Bob", bob);
        manager.SetActivePlayer(*bob);
        PlayerDataWriter writer(bob->DataStorage(), "framework");
        writer.Xml().SetString("Language", "DE");
        writer.Save();
    }
    const std::string listed = ReadWholeFile(ListPath());
    EXPECT_LT(listed.find("<Players>"), listed.find("<ActivePlayer>")) << listed;

    Restart();
    PlayerManager & manager = PlayerManager::Instance();
    EXPECT_EQ(ListedNames(true), (std::vector<std::string>{"Ann", "Bob", "Default"}));
    EXPECT_EQ(manager.GetActivePlayer().GetName(), "Bob");
    EXPECT_FALSE(manager.IsCorrupted());
    PlayerDataWriter writer(manager.GetActivePlayer().DataStorage(), "framework");
    EXPECT_EQ(writer.Xml().GetString("Language", ""), "DE");
    RefCounterPtr<Player> found;
    ASSERT_TRUE(manager.GetPlayer(std::string(" ANN "), found));
    EXPECT_EQ(found->GetName(), "Ann");
    ASSERT_TRUE(manager.GetPlayer(found->GetId(), found));
    EXPECT_EQ(found->GetName(), "Ann");
}

// A name (which never has blanks at its ends) comes back after a restart with every byte it
// had: blanks in a row, a leading byte order mark, letters outside ASCII, controls, XML's own
// characters. Lists written before keep their names.
TEST_F(PlayerManagerTest, NamesComeBackByteForByte)
{
    const std::vector<std::string> names = {
        "a  b", "\xEF\xBB\xBF" "Ann", "J\xC3\xB6rg \xC3\x89lise", "tab\tand\nline",
        "<&amp;>\"'", "\xEF\xBF\xBE" "x", "\xC2\xA0nbsp",
    };
    for (const std::string & name : names) {
        RefCounterPtr<Player> player;
        PlayerManager::Instance().CreateNewPlayer(name, player);
    }
    Restart();
    EXPECT_EQ(ListedNames(false), names);
    Restart();
    EXPECT_EQ(ListedNames(false), names);

    WriteList(ListFile(PlayerEntry(c_AnnId, "\n   Ann  Lee\n") + PlayerEntry(c_BobId, "Bob &amp; &#x20;Co"), c_AnnId));
    Restart();
    EXPECT_EQ(ListedNames(false), (std::vector<std::string>{"Ann Lee", "Bob &  Co"}));
}

TEST_F(PlayerManagerTest, NamesInUseOrEmptyAreRefused)
{
    PlayerManager & manager = PlayerManager::Instance();
    RefCounterPtr<Player> player;
    manager.CreateNewPlayer("Ann", player);
    EXPECT_EQ(ThrownMessage([&] { manager.CreateNewPlayer("ann", player); }),
        "Error creating new player. Player with specified name already exist. Name = \"ann\".");
    EXPECT_EQ(ThrownMessage([&] { manager.CreateNewPlayer("default", player); }),
        "Error creating new player. Player with specified name already exist. Name = \"default\".");
    EXPECT_EQ(ThrownMessage([&] { manager.CreateNewPlayer("   ", player); }),
        "Error creating new player with empty name.");
    EXPECT_EQ(ThrownMessage([&] { manager.RemovePlayer(manager.GetDefaultPlayer()); }),
        "Error removing player. Default player can not be removed.");
    EXPECT_EQ(ListedNames(false), std::vector<std::string>{"Ann"});
}

TEST_F(PlayerManagerTest, ListFilesLoadTheirSoundEntries)
{
    struct Case {
        const char * what;
        std::string file;
        std::vector<std::string> players;
        const char * active;
        bool corrupted;
    };
    const std::string ann = PlayerEntry(c_AnnId, "Ann");
    const std::string bob = PlayerEntry(c_BobId, "Bob");
    const Case cases[] = {
        {"unknown active id", ListFile(ann + bob, "99999999-2222-3333-4444-555555555555"), {"Ann", "Bob"}, "Ann", false},
        {"active id in lower case", ListFile(ann + bob, "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"), {"Ann", "Bob"}, "Bob",
            false},
        {"same id twice", ListFile(ann + PlayerEntry(c_AnnId, "Other"), c_AnnId), {"Ann"}, "Ann", false},
        // An entry whose id is sound keeps its player (and the way to its saves) under a new name.
        {"empty name", ListFile(PlayerEntry(c_AnnId, "") + bob, c_BobId), {"Player 1", "Bob"}, "Bob", true},
        {"blank name", ListFile(PlayerEntry(c_AnnId, "  ") + bob, c_BobId), {"Player 1", "Bob"}, "Bob", true},
        {"no name element", ListFile("<Player><Id>" + std::string(c_AnnId) + "</Id></Player>" + bob, c_AnnId),
            {"Player 1", "Bob"}, "Player 1", true},
        {"new name taken", ListFile(PlayerEntry(c_AnnId, "") + PlayerEntry(c_BobId, "player 1"), c_BobId),
            {"Player 2", "player 1"}, "player 1", true},
        {"zero id", ListFile(PlayerEntry("00000000-0000-0000-0000-000000000000", "Zed") + bob, c_BobId), {"Bob"},
            "Bob", true},
        {"unreadable id", ListFile(PlayerEntry("11111111-2222", "Ann") + bob, c_BobId), {"Bob"}, "Bob", true},
        {"other elements", ListFile("<Guest/>" + bob, c_BobId), {"Bob"}, "Bob", false},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        FileSystem::Instance().RemoveFolder(UserData());
        WriteList(c.file);
        PlayerManager & manager = PlayerManager::Instance();
        EXPECT_EQ(ListedNames(false), c.players);
        EXPECT_EQ(manager.GetActivePlayer().GetName(), c.active);
        EXPECT_EQ(manager.IsCorrupted(), c.corrupted);
        // A list with broken entries is written again without them; the original is kept.
        EXPECT_EQ(ReadWholeFile(ListPath()) != c.file, c.corrupted);
        EXPECT_EQ(FileSystem::Instance().IsExist(ListPath() + ".bad"), c.corrupted);
    }
}

// Without a last good copy, the player whose folder is left is rebuilt under a free name.
TEST_F(PlayerManagerTest, ABrokenListKeepsEveryFileAndRebuildsThePlayerOfTheFolderLeft)
{
    const std::string whole = ListFile(PlayerEntry(c_AnnId, "Ann") + PlayerEntry(c_BobId, "Bob"), c_BobId);
    const std::string truncated = whole.substr(0, whole.size() / 2);
    WriteList(truncated);
    FileSystem::Instance().CreateFolder(UserData() + "/" + c_AnnId);
    WriteWholeFile(UserData() + "/" + c_AnnId + "/framework.dat", "<framework/>");

    PlayerManager & manager = PlayerManager::Instance();
    EXPECT_TRUE(manager.IsCorrupted());
    EXPECT_EQ(ListedNames(false), std::vector<std::string>{"Player 1"});
    EXPECT_EQ(ReadWholeFile(ListPath()), truncated);

    // The next change replaces the list, but a copy of the broken one stays.
    RefCounterPtr<Player> player;
    manager.CreateNewPlayer("Cid", player);
    EXPECT_EQ(ReadWholeFile(ListPath() + ".bad"), truncated);
    EXPECT_EQ(ReadWholeFile(UserData() + "/" + c_AnnId + "/framework.dat"), "<framework/>");
}

// The list keeps a last good copy beside it: a damaged list still sets the corrupted flag
// and stays untouched, but its players are not lost.
TEST_F(PlayerManagerTest, ADamagedListRecoversItsPlayersFromTheLastGoodCopy)
{
    {
        RefCounterPtr<Player> ann;
        RefCounterPtr<Player> bob;
        PlayerManager::Instance().CreateNewPlayer("Ann", ann);
        PlayerManager::Instance().CreateNewPlayer("Bob", bob);
        PlayerManager::Instance().SetActivePlayer(*bob);
    }
    EXPECT_EQ(ReadWholeFile(ListPath() + ".last"), ReadWholeFile(ListPath()));
    const std::string whole = ReadWholeFile(ListPath());
    const std::string truncated = whole.substr(0, whole.size() / 2);
    WriteWholeFile(ListPath(), truncated);

    Restart();
    PlayerManager & manager = PlayerManager::Instance();
    EXPECT_TRUE(manager.IsCorrupted());
    EXPECT_EQ(ListedNames(false), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(manager.GetActivePlayer().GetName(), "Bob");
    EXPECT_EQ(ReadWholeFile(ListPath()), truncated);
    EXPECT_EQ(ReadWholeFile(ListPath() + ".bad"), truncated);

    // The next change writes the list whole again; a list that loads whole refreshes its copy.
    RefCounterPtr<Player> cid;
    manager.CreateNewPlayer("Cid", cid);
    Restart();
    EXPECT_FALSE(PlayerManager::Instance().IsCorrupted());
    EXPECT_EQ(ListedNames(false), (std::vector<std::string>{"Ann", "Bob", "Cid"}));

    // Without a copy that loads, only the default player is left, as before.
    WriteWholeFile(ListPath(), truncated);
    WriteWholeFile(ListPath() + ".last", truncated);
    Restart();
    EXPECT_TRUE(PlayerManager::Instance().IsCorrupted());
    EXPECT_EQ(ListedNames(false), std::vector<std::string>());
}

// Entries that lost their name or their id take them back from the last good copy, so that
// the rewritten list and the copy still lead to every player's saves.
TEST_F(PlayerManagerTest, DamagedEntriesTakeWhatTheyLostFromTheLastGoodCopy)
{
    std::string bobId;
    {
        PlayerManager & manager = PlayerManager::Instance();
        RefCounterPtr<Player> ann;
        RefCounterPtr<Player> bob;
        RefCounterPtr<Player> cid;
        manager.CreateNewPlayer("Ann", ann);
        manager.CreateNewPlayer("Bob", bob);
        manager.CreateNewPlayer("Cid", cid);
        manager.SetActivePlayer(*bob);
        PlayerDataWriter writer(bob->DataStorage(), "GameState");
        writer.Xml().SetString("Place", "mill");
        writer.Save();
        bobId = GuidFactory::Instance().GuidToString(bob->GetId());
    }
    std::string damaged = ReadWholeFile(ListPath());
    ReplaceAll(damaged, "<Name>Ann</Name>", "<Name></Name>");
    ReplaceAll(damaged, "<Id>" + bobId + "</Id>", "<Id>" + bobId.substr(0, 20) + "</Id>");
    ASSERT_EQ(damaged.find("Ann"), std::string::npos);
    ASSERT_EQ(damaged.find("<Id>" + bobId), std::string::npos);
    WriteWholeFile(ListPath(), damaged);

    Restart();
    PlayerManager & manager = PlayerManager::Instance();
    EXPECT_TRUE(manager.IsCorrupted());
    EXPECT_EQ(ListedNames(false), (std::vector<std::string>{"Ann", "Cid", "Bob"}));
    EXPECT_EQ(manager.GetActivePlayer().GetName(), "Bob");
    PlayerDataWriter writer(manager.GetActivePlayer().DataStorage(), "GameState");
    EXPECT_EQ(writer.Xml().GetString("Place", ""), "mill");
    EXPECT_EQ(ReadWholeFile(ListPath() + ".bad"), damaged);

    // The list and its copy were both written whole again: each alone leads to every player.
    const std::string files[] = {ReadWholeFile(ListPath()), ReadWholeFile(ListPath() + ".last")};
    for (const std::string & text : files) {
        WriteWholeFile(ListPath(), text);
        FileSystem::Instance().RemoveFile(ListPath() + ".last");
        Restart();
        EXPECT_FALSE(PlayerManager::Instance().IsCorrupted());
        EXPECT_EQ(ListedNames(false), (std::vector<std::string>{"Ann", "Cid", "Bob"}));
        EXPECT_EQ(PlayerManager::Instance().GetActivePlayer().GetName(), "Bob");
    }
}

// When neither the list nor its last good copy loads, the players' folders (named by their
// ids) still lead to their saves: each becomes a player again, named "Player 1", "Player 2"...
// in listing order, and the first is active. Other folders and files there are no players.
TEST_F(PlayerManagerTest, PlayersAreRebuiltFromTheirFoldersWhenListAndCopyAreBothDamaged)
{
    const std::string damaged = ListFile(PlayerEntry(c_AnnId, "Ann"), c_AnnId).substr(0, 40);
    WriteList(damaged);
    WriteWholeFile(ListPath() + ".last", damaged);
    for (const std::string & folder : {std::string(c_BobId), std::string(c_AnnId), std::string("Temp"),
                                       std::string("00000000-0000-0000-0000-000000000000")}) {
        FileSystem::Instance().CreateFolder(UserData() + "/" + folder);
    }
    WriteWholeFile(UserData() + "/" + c_BobId + "/GameState.dat", "<GameState><Place>mill</Place></GameState>");
    WriteWholeFile(UserData() + "/22222222-2222-2222-2222-222222222222", "a file, not a folder");

    Restart();
    PlayerManager & manager = PlayerManager::Instance();
    EXPECT_TRUE(manager.IsCorrupted());
    EXPECT_EQ(ListedNames(false), (std::vector<std::string>{"Player 1", "Player 2"}));
    RefCounterPtr<Player> bob;
    ASSERT_TRUE(manager.GetPlayer("Player 2", bob));
    EXPECT_EQ(GuidFactory::Instance().GuidToString(bob->GetId()), c_BobId);
    EXPECT_EQ(ReadWholeFile(bob->DataStorage().GetDataFilePath("GameState")),
              "<GameState><Place>mill</Place></GameState>");
    EXPECT_EQ(manager.GetActivePlayer().GetName(), "Player 1");
    // As with a copy that loads, the damaged list stays until the next change replaces it.
    EXPECT_EQ(ReadWholeFile(ListPath()), damaged);
    RefCounterPtr<Player> cid;
    manager.CreateNewPlayer("Cid", cid);
    Restart();
    EXPECT_FALSE(PlayerManager::Instance().IsCorrupted());
    EXPECT_EQ(ListedNames(false), (std::vector<std::string>{"Player 1", "Player 2", "Cid"}));
}

// A missing list comes back from what is there: the players of its last good copy, with their
// names, and every player's folder besides, also one named by the id in lower case or in
// braces, which is that player's folder then. It is logged, and nothing is written at start.
// Without a copy the folders alone give the players.
TEST_F(PlayerManagerTest, AMissingListComesBackFromItsCopyAndThePlayersFolders)
{
    const std::string cidId = "CCCCCCCC-0000-0000-0000-000000000000";
    const std::string lowerBob = "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee";
    const std::string save = "<GameState><Place>mill</Place></GameState>";
    const struct {
        const char * name;
        bool copy;
        std::vector<std::string> names;
    } cases[] = {
        {"with its last good copy", true, {"Ann", "Bob", "Player 1"}},
        {"without a copy", false, {"Player 1", "Player 2", "Player 3"}},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.name);
        FileSystem::Instance().RemoveFolder(UserData());
        WriteList(ListFile(PlayerEntry(c_AnnId, "Ann") + PlayerEntry(c_BobId, "Bob"), c_BobId));
        if (c.copy) {
            WriteWholeFile(ListPath() + ".last", ReadWholeFile(ListPath()));
        }
        FileSystem::Instance().RemoveFile(ListPath());
        for (const std::string & folder : {std::string(c_AnnId), lowerBob, "{" + cidId + "}"}) {
            FileSystem::Instance().CreateFolder(UserData() + "/" + folder);
            WriteWholeFile(UserData() + "/" + folder + "/save1.dat", save + folder);
        }

        test::LogCapture capture;
        Restart();
        PlayerManager & manager = PlayerManager::Instance();
        std::vector<std::string> names = ListedNames(false);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names);
        EXPECT_FALSE(manager.GetActivePlayer().IsDefault());
        for (const std::string & id : {std::string(c_AnnId), std::string(c_BobId), cidId}) {
            Guid guid;
            ASSERT_TRUE(GuidFactory::Instance().StringToGuid(id, guid));
            RefCounterPtr<Player> player;
            ASSERT_TRUE(manager.GetPlayer(guid, player)) << id;
            const std::string folder = id == c_BobId ? lowerBob : id == cidId ? "{" + cidId + "}" : id;
            EXPECT_EQ(player->DataStorage().GetDataDirectory(), UserData() + "/" + folder);
            EXPECT_EQ(ReadWholeFile(player->DataStorage().GetDataFilePath("save1")), save + folder);
        }
        EXPECT_TRUE(std::any_of(capture.Records().begin(), capture.Records().end(), [&](const auto & record) {
            return record.first == e_LogRecord::Error && record.second.find("is missing") != std::string::npos;
        }));
        EXPECT_FALSE(FileSystem::Instance().IsExist(ListPath()));
        EXPECT_TRUE(manager.GetUnopenedText().empty());
    }
}

// A list that cannot be opened is no damaged list: it is kept as it is, without a ".bad" copy
// or the corrupted flag, the players come from the copy, and the player reads which file and
// why, once; no rights could make a socket a list, so nothing is said of its owner or rights.
TEST_F(PlayerManagerTest, AListThatCannotBeOpenedIsSaidSoAndKept)
{
    WriteList(ListFile(PlayerEntry(c_AnnId, "Ann"), c_AnnId));
    WriteWholeFile(ListPath() + ".last", ReadWholeFile(ListPath()));
    FileSystem::Instance().RemoveFile(ListPath());
    test::MakeUnopenableFile(ListPath());

    test::LogCapture capture;
    Restart();
    PlayerManager & manager = PlayerManager::Instance();
    EXPECT_FALSE(manager.IsCorrupted());
    EXPECT_EQ(ListedNames(false), std::vector<std::string>{"Ann"});
    const std::string text = manager.GetUnopenedText();
    EXPECT_EQ(text, "The player list \"" + ListPath() + "\" cannot be opened: It is a socket, not a file. It is kept as it is.");
    EXPECT_EQ(RecordsHolding(capture, ListPath() + "\" cannot be opened"), 1u)
        << "the list is said more or less than once";
    EXPECT_FALSE(FileSystem::Instance().IsExist(ListPath() + ".bad"));
    EXPECT_TRUE(test::IsUnopenableFile(ListPath()));
    for (const auto & record : capture.Records()) {
        EXPECT_EQ(record.second.find("damaged"), std::string::npos) << record.second;
    }
}

// What is no file (a folder, a FIFO, a dangling link, a link to itself) in the place of the
// list is said once at the start by its own name, as a list that cannot be opened is, without
// advice about rights that cannot make it a list, and kept; the players come from the list's
// last good copy, and nothing waits on a FIFO.
TEST_F(PlayerManagerTest, WhatIsNoFileInPlaceOfTheListIsSaidAndKept)
{
    const struct {
        const char * name;
        std::function<void(const std::string &)> make;
        std::string what;
    } kinds[] = {
        {"folder", [](const std::string & path) { ::mkdir(path.c_str(), 0700); }, "a folder"},
        {"FIFO", [](const std::string & path) { ::mkfifo(path.c_str(), 0600); }, "a FIFO"},
        {"dangling link", [](const std::string & path) { ::symlink("elsewhere.xml", path.c_str()); },
         "a symbolic link"},
        {"link loop", [](const std::string & path) { ::symlink(path.c_str(), path.c_str()); }, "a symbolic link"},
    };
    for (const auto & kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::filesystem::remove_all(UserData());
        WriteList(ListFile(PlayerEntry(c_AnnId, "Ann"), c_AnnId));
        std::filesystem::rename(ListPath(), ListPath() + ".last");
        kind.make(ListPath());
        struct stat before {};
        ASSERT_EQ(::lstat(ListPath().c_str(), &before), 0);

        test::LogCapture capture;
        Restart();
        PlayerManager & manager = PlayerManager::Instance();
        EXPECT_EQ(ListedNames(false), std::vector<std::string>{"Ann"});
        const std::string text = manager.GetUnopenedText();
        EXPECT_EQ(text, "The player list \"" + ListPath() + "\" cannot be opened: It is " + kind.what +
                            ", not a file. It is kept as it is.");
        EXPECT_EQ(RecordsHolding(capture, ListPath() + "\" cannot be opened"), 1u)
            << "the list is said more or less than once";
        RefCounterPtr<Player> bob;
        EXPECT_NE(ThrownMessage([&] { manager.CreateNewPlayer("Bob", bob); }), "(nothing thrown)");
        struct stat after {};
        ASSERT_EQ(::lstat(ListPath().c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
}

// A list longer than any the game writes is not read (it would take several times its size in
// memory): the player reads which and why, it is kept beside the list, and the players come
// from the list's last good copy.
TEST_F(PlayerManagerTest, AListTooLongIsRefusedKeptAndThePlayersComeFromItsCopy)
{
    WriteList(ListFile(PlayerEntry(c_AnnId, "Ann"), c_AnnId));
    WriteWholeFile(ListPath() + ".last", ReadWholeFile(ListPath()));
    const std::uintmax_t size = 200u << 20;
    std::filesystem::resize_file(ListPath(), size);

    Restart();
    PlayerManager & manager = PlayerManager::Instance();
    EXPECT_EQ(ListedNames(false), std::vector<std::string>{"Ann"});
    EXPECT_EQ(manager.GetActivePlayer().GetName(), "Ann");
    EXPECT_EQ(manager.GetUnopenedText(), "The player list \"" + ListPath() + "\" is not read: it is " +
                                             std::to_string(size) + " bytes long, more than the " +
                                             std::to_string(XmlFactory::c_MaxBytes) +
                                             " bytes a list may hold. It is kept as \"" + ListPath() + ".bad\".");
    EXPECT_EQ(std::filesystem::file_size(ListPath() + ".bad"), size);

    // The next change writes the list again.
    RefCounterPtr<Player> bob;
    manager.CreateNewPlayer("Bob", bob);
    Restart();
    EXPECT_EQ(ListedNames(false), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(PlayerManager::Instance().GetUnopenedText(), "");
}

// A list that reads whole but lacks a player whose folder is there offers that player again:
// under the name the last good copy knows, else under a free one. The list counts as
// corrupted, the log names the folder, and the list is written again with the player.
TEST_F(PlayerManagerTest, APlayerWhoseFolderTheListLacksIsOfferedAgain)
{
    const std::string save = "<GameState><Place>mill</Place></GameState>";
    const struct {
        const char * name;
        bool lastGoodKnowsBob;
        std::vector<std::string> names;
    } cases[] = {
        {"known to the last good copy", true, {"Ann", "Bob"}},
        {"known nowhere", false, {"Ann", "Player 1"}},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.name);
        FileSystem::Instance().RemoveFolder(UserData());
        const std::string ann = PlayerEntry(c_AnnId, "Ann");
        WriteList(ListFile(c.lastGoodKnowsBob ? ann + PlayerEntry(c_BobId, "Bob") : ann, c_AnnId));
        WriteWholeFile(ListPath() + ".last", ReadWholeFile(ListPath()));
        WriteList(ListFile(ann, c_AnnId));
        FileSystem::Instance().CreateFolder(UserData() + "/" + c_BobId);
        WriteWholeFile(UserData() + "/" + c_BobId + "/save1.dat", save);

        test::LogCapture capture;
        Restart();
        PlayerManager & manager = PlayerManager::Instance();
        EXPECT_TRUE(manager.IsCorrupted());
        EXPECT_EQ(ListedNames(false), c.names);
        EXPECT_EQ(manager.GetActivePlayer().GetName(), "Ann");
        RefCounterPtr<Player> bob;
        ASSERT_TRUE(manager.GetPlayer(c.names.back(), bob));
        EXPECT_EQ(GuidFactory::Instance().GuidToString(bob->GetId()), c_BobId);
        EXPECT_EQ(ReadWholeFile(bob->DataStorage().GetDataFilePath("save1")), save);
        const std::string folder = "folder is \"" + UserData() + "/" + c_BobId + "\"";
        EXPECT_TRUE(std::any_of(capture.Records().begin(), capture.Records().end(), [&](const auto & record) {
            return record.first == e_LogRecord::Error && record.second.find(folder) != std::string::npos;
        }));

        Restart();
        EXPECT_FALSE(PlayerManager::Instance().IsCorrupted());
        EXPECT_EQ(ListedNames(false), c.names);
    }
}

// A player taken back from the last good copy whose name another player of the list has
// meanwhile (whatever the letter case) gets a free name instead: no two players share a name,
// as creating players demands.
TEST_F(PlayerManagerTest, ARecoveredPlayerWhoseNameIsTakenGetsAFreeOne)
{
    const std::string cidId = "CCCCCCCC-0000-0000-0000-000000000000";
    WriteList(ListFile(PlayerEntry(c_AnnId, "Ann") + PlayerEntry(c_BobId, "Bob"), c_BobId));
    WriteWholeFile(ListPath() + ".last", ReadWholeFile(ListPath()));
    WriteList(ListFile(PlayerEntry(c_BobId, "ann") + PlayerEntry("broken", "Ann") + PlayerEntry(cidId, "Player 1") +
                           PlayerEntry("CCCCCCCC-1111-0000-0000-000000000000", "BOB"),
        c_AnnId));

    Restart();
    PlayerManager & manager = PlayerManager::Instance();
    EXPECT_TRUE(manager.IsCorrupted());
    EXPECT_EQ(ListedNames(false), (std::vector<std::string>{"ann", "Player 1", "BOB", "Player 2"}));
    RefCounterPtr<Player> recovered;
    ASSERT_TRUE(manager.GetPlayer("Player 2", recovered));
    EXPECT_EQ(GuidFactory::Instance().GuidToString(recovered->GetId()), c_AnnId);
    EXPECT_EQ(&manager.GetActivePlayer(), recovered.Get());

    // The list was written again with the free name, so the next start reads it as it is.
    Restart();
    EXPECT_FALSE(PlayerManager::Instance().IsCorrupted());
    EXPECT_EQ(ListedNames(false), (std::vector<std::string>{"ann", "Player 1", "BOB", "Player 2"}));
}

TEST_F(PlayerManagerTest, ChangesAreSignalledInOrderAndRemovingDeletesOnlyThePlayersFolder)
{
    PlayerManager & manager = PlayerManager::Instance();
    Recorder recorder;
    RefCounterPtr<Player> ann;
    RefCounterPtr<Player> bob;
    manager.CreateNewPlayer("Ann", ann);
    manager.CreateNewPlayer("Bob", bob);
    manager.SetActivePlayer(*ann);
    manager.SetActivePlayer(*ann);

    PlayerDataWriter writer(ann->DataStorage(), "framework");
    writer.Save();
    const std::string outside = m_Location.GetPath() + "/outside";
    FileSystem::Instance().CreateFolder(outside);
    WriteWholeFile(outside + "/keep.txt", "keep");
    ASSERT_EQ(::symlink(outside.c_str(), (ann->DataStorage().GetDataDirectory() + "/link").c_str()), 0);

    manager.RemovePlayer(*ann);
    EXPECT_EQ(recorder.m_Events, (std::vector<std::string>{"created Ann", "created Bob", "active Default>Ann",
                                      "active Ann>Default", "removed Ann"}));
    EXPECT_FALSE(FileSystem::Instance().IsExist(ann->DataStorage().GetDataDirectory()));
    EXPECT_EQ(ReadWholeFile(outside + "/keep.txt"), "keep");
    EXPECT_EQ(ListedNames(false), std::vector<std::string>{"Bob"});
    EXPECT_EQ(ann->GetName(), "Ann");

    recorder.m_Events.clear();
    manager.SetActivePlayer(*bob);
    manager.RemoveAllPlayers();
    EXPECT_EQ(recorder.m_Events, (std::vector<std::string>{"active Default>Bob", "active Bob>Default", "removed Bob"}));
    EXPECT_FALSE(FileSystem::Instance().IsExist(UserData()));
    EXPECT_EQ(ListedNames(true), std::vector<std::string>{"Default"});
}

TEST_F(PlayerManagerTest, TheFirstPlayerInheritsTheDefaultPlayersHand)
{
    PlayerManager & manager = PlayerManager::Instance();
    manager.GetDefaultPlayer().SetLeftHanded(true);
    RefCounterPtr<Player> ann;
    manager.CreateNewPlayer("Ann", ann);
    EXPECT_TRUE(ann->IsLeftHanded());
    manager.SetActivePlayer(*ann);
    RefCounterPtr<Player> bob;
    manager.CreateNewPlayer("Bob", bob);
    EXPECT_FALSE(bob->IsLeftHanded());
}

TEST_F(PlayerManagerTest, AMovedDataLocationReloadsTheList)
{
    PlayerManager & manager = PlayerManager::Instance();
    RefCounterPtr<Player> ann;
    manager.CreateNewPlayer("Ann", ann);
    Recorder recorder;
    ApplicationDataStorage::Instance().SetCustomLocation(m_Location.GetPath() + "/elsewhere");
    EXPECT_EQ(recorder.m_Events, std::vector<std::string>{"reloaded"});
    EXPECT_EQ(ListedNames(false), std::vector<std::string>());
    ApplicationDataStorage::Instance().SetCustomLocation(m_Location.GetPath());
    EXPECT_EQ(ListedNames(false), std::vector<std::string>{"Ann"});
}

TEST_F(PlayerManagerTest, AUserDataFolderThatIsOrHoldsTheHomeFolderIsNeverDeleted)
{
    PlayerManager & manager = PlayerManager::Instance();
    RefCounterPtr<Player> ann;
    manager.CreateNewPlayer("Ann", ann);
    for (const std::string & home : {UserData(), UserData() + "/./", UserData() + "/me"}) {
        SCOPED_TRACE(home);
        FileSystem::Instance().CreateFolder(UserData() + "/me");
        test::ScopedEnvironment scoped("HOME", home.c_str());
        EXPECT_NE(ThrownMessage([&] { manager.RemoveAllPlayers(); }).find("Refusing to delete the folder"),
            std::string::npos);
        EXPECT_TRUE(FileSystem::Instance().IsExist(ListPath()));
    }
    EXPECT_NE(ThrownMessage([] { CheckRemovableFolder("/"); }).find("Refusing"), std::string::npos);
    test::ScopedEnvironment elsewhere("HOME", (m_Location.GetPath() + "/home").c_str());
    manager.RemoveAllPlayers();
    EXPECT_FALSE(FileSystem::Instance().IsExist(UserData()));
}

} // namespace
} // namespace zyn
