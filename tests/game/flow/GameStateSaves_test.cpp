#include "game/flow/GameState.h"

#include "engine/resources/CheckedXmlLoader.h"
#include "engine/resources/players/PlayerDataStorage.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/NamesBeside.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/PlatformServices.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"
#include "game/services/ActionRemarks.h"
#include "game/trophies/TrophyList.h"

#include "engine/runtime/ApplicationDataStorage.h"

#include "support/ChildRun.h"
#include "support/GameStateFixture.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"
#include "support/UnopenableFile.h"
#include "support/XmlText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <map>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using ::testing::ElementsAre;
using zyn::RefCounterPtr;

// Writes of the process past the size fail (EFBIG) for the object's lifetime, as writes to
// a full disk fail.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) : m_Handler(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &m_Before);
        rlimit limit = m_Before;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_Before);
        std::signal(SIGXFSZ, m_Handler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit &) = delete;
    ScopedFileSizeLimit & operator=(const ScopedFileSizeLimit &) = delete;

private:
    void (*m_Handler)(int);
    rlimit m_Before{};
};

// A text's bytes for a failure message, each outside printable ASCII as "\xNN".
std::string Shown(const std::string & text)
{
    std::string shown = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        char escaped[8];
        std::snprintf(escaped, sizeof(escaped), "\\x%02x", byte);
        shown += byte >= 0x20 && byte < 0x7f ? std::string(1, c) : std::string(escaped);
    }
    return shown + "\"";
}

// The platform's file system, through which every call of a process passes on. A process that
// arms it ends at once, as a power cut or SIGKILL ends it, just before its Nth call that
// changes files (the first is the save making the player's folder, before it writes); the
// call is written to a file first, so that the test can say where the cut fell.
class KillingFileSystem : public zyn::FileSystem {
public:
    static constexpr int c_KilledCode = 77;

    // For the rest of the process (a child's).
    static void Arm(int calls, const std::string & record)
    {
        static KillingFileSystem s_Shim(zyn::FileSystem::Instance());
        s_Shim.m_Left = calls;
        s_Shim.m_Record = record;
        zyn::PlatformServices::Entries entries = zyn::PlatformServices::Get();
        entries.fileSystem = [] () -> zyn::FileSystem & { return s_Shim; };
        zyn::PlatformServices::Register(entries);
    }

    bool IsExist(const std::string & path) override { return m_Real.IsExist(path); }
    bool IsDirectory(const std::string & path) override { return m_Real.IsDirectory(path); }
    bool IsHidden(const std::string & path) override { return m_Real.IsHidden(path); }
    bool IsRegularFile(const std::string & path) override { return m_Real.IsRegularFile(path); }
    bool GetModificationStamp(const std::string & path, std::int64_t & stamp) override
    {
        return m_Real.GetModificationStamp(path, stamp);
    }
    std::string FindExtension(const std::string & path, bool files, bool directories) override
    {
        return m_Real.FindExtension(path, files, directories);
    }
    void OpenInputStream(const std::string & path, RefCounterPtr<zyn::InputRandomAccessStream> & out) override
    {
        m_Real.OpenInputStream(path, out);
    }
    void OpenOutputStream(const std::string & path, bool overwrite,
                          RefCounterPtr<zyn::OutputRandomAccessStream> & out) override
    {
        Step("open for writing " + Leaf(path));
        m_Real.OpenOutputStream(path, overwrite, out);
    }
    void RemoveFile(const std::string & path) override
    {
        Step("remove " + Leaf(path));
        m_Real.RemoveFile(path);
    }
    void CreateFolder(const std::string & path) override
    {
        Step("make the folder " + Leaf(path));
        m_Real.CreateFolder(path);
    }
    std::string CreatePrivateFolder(const std::string & prefix) override { return m_Real.CreatePrivateFolder(prefix); }
    void RemoveFolder(const std::string & path) override
    {
        Step("remove the folder " + Leaf(path));
        m_Real.RemoveFolder(path);
    }
    void EnumerateFolder(const std::string & path, RefCounterPtr<zyn::DirectoryEnumerator> & out) override
    {
        m_Real.EnumerateFolder(path, out);
    }
    void Move(const std::string & from, const std::string & to) override
    {
        Step("move " + Leaf(from) + " to " + Leaf(to));
        m_Real.Move(from, to);
    }
    zyn::DirectoryFinder & GetDirectoryFinder() override { return m_Real.GetDirectoryFinder(); }
    void CopyFile(const std::string & from, const std::string & to, bool overwrite) override
    {
        Step("copy " + Leaf(from) + " to " + Leaf(to));
        m_Real.CopyFile(from, to, overwrite);
    }

private:
    explicit KillingFileSystem(zyn::FileSystem & real) : m_Real(real) {}

    static std::string Leaf(const std::string & path) { return std::filesystem::path(path).filename().string(); }

    void Step(const std::string & call)
    {
        if (--m_Left != 0) {
            return;
        }
        std::ofstream(m_Record) << call;
        _exit(c_KilledCode);
    }

    zyn::FileSystem & m_Real;
    int m_Left = 0;
    std::string m_Record;
};

class GameStateSavesTest : public ::testing::Test, public zyn::test::GameStateFixture {
protected:
    zyn::PlayerDataStorage & Storage() const { return zyn::ActivePlayerDataStorage(); }
    std::string FileOf(const std::string & name) const { return Storage().GetDataFilePath(name); }
    std::string Bytes(const std::string & name) const { return zyn::test::ReadFileBytes(FileOf(name)); }
    void WriteBytes(const std::string & name, const std::string & bytes) const
    {
        std::filesystem::create_directories(Storage().GetDataDirectory());
        zyn::test::WriteFileBytes(FileOf(name), bytes);
    }

    // Saves a game whose play time is seconds.
    void SaveAt(double seconds)
    {
        state->RestartGame(true);
        state->AddGameTime(static_cast<float>(seconds));
        state->SaveGameState();
    }
    // Lays out the generations, one letter each: "o" a saved game (of the game times 30, 20
    // and 10 for save1, save2 and save3), "-" none, "u" a file that cannot be opened, and
    // things that are no file: "d" a folder, "p" a FIFO, "l" a dangling link, "L" a link to
    // itself; a fourth letter "9" takes every name of the new save with folders. Nothing else is
    // left in the player's folder.
    void Lay(const std::string & layout)
    {
        std::filesystem::remove_all(Storage().GetDataDirectory());
        std::filesystem::create_directories(Storage().GetDataDirectory());
        for (int number = 1; layout.size() > 3 && number <= zyn::NamesBeside::c_FreeInARow; ++number) {
            std::filesystem::create_directory(FileOf(zyn::NamesBeside::Nth("save1.new", number, false)));
        }
        for (int i = 0; i < 3; ++i) {
            const std::string name = "save" + std::to_string(i + 1);
            const std::string path = FileOf(name);
            switch (layout[i]) {
            case 'o': WriteBytes(name, "<GameState><GameTime>" + std::to_string(30 - 10 * i) + "</GameTime></GameState>"); break;
            case 'u': zyn::test::MakeUnopenableFile(path); break;
            case 'd': ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); break;
            case 'p': ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
            case 'l': ASSERT_EQ(::symlink("elsewhere.dat", path.c_str()), 0); break;
            case 'L': ASSERT_EQ(::symlink(path.c_str(), path.c_str()), 0); break;
            default: break;
            }
        }
    }
    // Whether the thing Lay laid at the generation is still there as it was.
    bool IsKept(char kind, const std::string & name) const
    {
        const std::string path = FileOf(name);
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            return false;
        }
        std::error_code error;
        switch (kind) {
        case 'u': return zyn::test::IsUnopenableFile(path);
        case 'd': return S_ISDIR(info.st_mode) && std::filesystem::is_empty(path, error);
        case 'p': return S_ISFIFO(info.st_mode);
        case 'l': return S_ISLNK(info.st_mode) && std::filesystem::read_symlink(path, error) == "elsewhere.dat";
        case 'L': return S_ISLNK(info.st_mode) && std::filesystem::read_symlink(path, error) == path;
        default: return false;
        }
    }
    // Whether a file of the player's folder, whatever its name, holds a whole saved game of
    // that game time.
    bool AnyFileHolds(double gameTime) const
    {
        for (const auto & entry : std::filesystem::directory_iterator(Storage().GetDataDirectory())) {
            RefCounterPtr<zyn::XmlNode> root;
            try {
                if (entry.symlink_status().type() == std::filesystem::file_type::regular &&
                    entry.path().extension() == ".dat") {
                    zyn::XmlFactory::LoadFromFile(entry.path().string(), root);
                }
            } catch (const zyn::Exception &) {
            }
            if (root && root->GetValue("GameTime", -1.0) == gameTime) {
                return true;
            }
        }
        return false;
    }
    // The "GameTime" text of each generation, "-" for a missing one.
    std::string Generations() const
    {
        std::string texts;
        for (const char * name : {"save1", "save2", "save3"}) {
            std::string text = "-";
            if (Storage().IsExist(name)) {
                RefCounterPtr<zyn::XmlNode> root;
                Storage().Load(name, root);
                text = root->GetString("GameTime", "?");
            }
            texts += (texts.empty() ? "" : " ") + text;
        }
        return texts;
    }
};

TEST_F(GameStateSavesTest, TheDocumentHoldsTheWholeStateInItsOrder)
{
    GameState & game = Build();
    game.SetStateFlag("b", true);
    game.SetStateFlag("a", true);
    game.SetStateValue("gold", "5");
    game.SetStateValue("door", "open");
    game.GetTrophyList().CollectTrophy("Poet");
    game.AddCallbackSnippet("wave", "glade", "WordListLevel");
    game.SetNextLevelLocation("cave");
    game.SetNextLevelHighlightWay(true);
    game.AddGameTime(12345.678f);
    game.SetMusic("theme");
    game.SetCurrentTaskType(2);
    game.ChangeCoins(90);
    game.ChangeCoins(-20);
    game.SetCurrentLocation("creek");
    game.SetCurrentBox("harbour");
    Find("creek").GetGameState().GetLevelGameState("WordTask").Load(*[] {
        RefCounterPtr<zyn::XmlNode> level;
        zyn::XmlFactory::CreateNewRoot("Level", level);
        level->SetString("BestScore", "700");
        return level;
    }());
    game.SaveGameState();
    EXPECT_FALSE(Storage().IsExist("save1.new"));

    RefCounterPtr<zyn::XmlNode> root;
    Storage().Load("save1", root);
    std::vector<std::string> names;
    for (RefCounterPtr<zyn::XmlNode> child = root->GetFirstChild(); child; child = child->GetNextSibling()) {
        names.push_back(child->GetName());
    }
    EXPECT_THAT(names, ElementsAre("CurrentLocation", "CurrentBox", "StateFlags", "StateValues", "Trophies", "Tools",
                                   "Loc_forest", "Loc_glade", "Loc_creek", "Loc_pool", "Loc_cave", "Loc_harbour",
                                   "Loc_pier", "Loc_lighthouse", "CallbackSnippets", "NextLevelLocation",
                                   "NextLevelHighlightWay", "GameTime", "Music", "CurrentTaskType", "CoinBalance",
                                   "EarnedCoins"));
    const std::map<std::string, std::string> texts = {
        {"CurrentLocation", "creek"}, {"CurrentBox", "harbour"}, {"StateFlags", "UnlockShown_forest,UnlockShown_harbour,a,b"},
        {"StateValues", "door,open,gold,5"}, {"Trophies/CollectedTrophies", "Poet"},
        {"CallbackSnippets", "wave,glade,WordListLevel"}, {"NextLevelHighlightWay", "true"},
        {"GameTime", "12345.7"}, {"CoinBalance", "70"}, {"EarnedCoins", "90"},
        {"Loc_creek/LevelStates/Level/BestScore", "700"},
    };
    for (const auto & text : texts) {
        EXPECT_EQ(root->GetString(text.first, "?"), text.second) << text.first;
    }

    // Loading it into a restarted game gives the state back; the check of the save finds
    // nothing to name in what the game wrote.
    game.RestartGame(true);
    game.ChangeCoins(5);
    zyn::test::LogCapture capture;
    game.LoadGameState();
    EXPECT_THAT(capture.Texts(zyn::e_LogRecord::Warning), ElementsAre());
    EXPECT_TRUE(game.GetStateFlag("a"));
    EXPECT_EQ(game.GetStateValue("door"), "open");
    EXPECT_THAT(game.GetTrophyList().GetCollectedTrophies(), ElementsAre("Poet"));
    std::string script;
    std::vector<std::string> snippets;
    game.GetCallbackSnippetNames(snippets);
    EXPECT_THAT(snippets, ElementsAre("wave"));
    EXPECT_EQ(game.GetNextLevelLocation(), "cave");
    EXPECT_TRUE(game.IsNextLevelHighlightWay());
    EXPECT_DOUBLE_EQ(game.GetGameTime(), 12345.7);
    EXPECT_DOUBLE_EQ(game.GetGameTimeAtLastSave(), 12345.7);
    EXPECT_EQ(game.GetMusic(), "theme");
    EXPECT_EQ(game.GetCurrentTaskType(), 2);
    EXPECT_EQ(game.GetCoinBalance(), 70);
    EXPECT_EQ(game.GetEarnedCoins(), 90);
    EXPECT_EQ(game.GetCurrentLocationName(), "creek");
    EXPECT_EQ(&game.GetCurrentLocation(), &Find("creek"));
    EXPECT_EQ(game.GetCurrentBox(), "harbour");
    EXPECT_EQ(Find("creek").GetGameState().GetLevelGameState("WordTask").bestScore, 700);
}

TEST_F(GameStateSavesTest, GenerationsRotateAndAFailedSaveKeepsThem)
{
    Build();
    SaveAt(1);
    SaveAt(2);
    SaveAt(3);
    EXPECT_EQ(Generations(), "3 2 1");
    SaveAt(4);
    EXPECT_EQ(Generations(), "4 3 2");

    // A missing generation ends the shift.
    Storage().Remove("save2");
    SaveAt(5);
    EXPECT_EQ(Generations(), "5 4 2");

    // What is no file in the new save's place (a folder here) is kept as it is, and the save
    // goes beside it.
    ASSERT_EQ(::mkdir(FileOf("save1.new").c_str(), 0700), 0);
    SaveAt(6);
    EXPECT_EQ(Generations(), "6 5 4");
    EXPECT_TRUE(std::filesystem::is_directory(FileOf("save1.new")));
    EXPECT_FALSE(std::filesystem::exists(FileOf("save1.new-2")));
    ::rmdir(FileOf("save1.new").c_str());

    // With every name beside it taken as well, the save goes past them: it always finds a name
    // of its own.
    std::vector<std::string> taken;
    for (int number = 1; number <= zyn::NamesBeside::c_FreeInARow; ++number) {
        taken.push_back(FileOf(zyn::NamesBeside::Nth("save1.new", number, false)));
        ASSERT_EQ(::mkdir(taken.back().c_str(), 0700), 0);
    }
    SaveAt(7);
    EXPECT_EQ(Generations(), "7 6 5");
    for (const std::string & folder : taken) {
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
        ::rmdir(folder.c_str());
    }

    // A save that fails moves nothing and leaves nothing behind. It tells the player where
    // and why, without the names of the files it was writing.
    const std::string before[] = {Bytes("save1"), Bytes("save2"), Bytes("save3")};
    const std::string folder = Storage().GetDataDirectory();
    const auto expectNothingLost = [&](const std::string & thrown, const std::string & reason) {
        EXPECT_EQ(thrown, "The game could not be saved in the folder \"" + folder + "\": " + reason);
        EXPECT_EQ(Bytes("save1"), before[0]);
        EXPECT_EQ(Bytes("save2"), before[1]);
        EXPECT_EQ(Bytes("save3"), before[2]);
        std::vector<std::string> files;
        for (const auto & entry : std::filesystem::directory_iterator(folder)) {
            files.push_back(entry.path().filename().string());
        }
        EXPECT_THAT(files, ::testing::UnorderedElementsAre("save1.dat", "save2.dat", "save3.dat"));
    };
    // Writing the new save fails, as on a full disk.
    std::string tooLarge;
    {
        const ScopedFileSizeLimit limit(64);
        tooLarge = zyn::test::ThrownMessage([&] { SaveAt(8); });
    }
    expectNothingLost(tooLarge, "File too large.");
}

TEST_F(GameStateSavesTest, LoadingFallsBackGenerationByGeneration)
{
    const std::string good = "<GameState><GameTime>%</GameTime><CurrentLocation>glade</CurrentLocation></GameState>";
    auto save = [&](const std::string & time) {
        std::string text = good;
        return text.replace(text.find('%'), 1, time);
    };
    const std::string truncated = save("9").substr(0, 30);
    const std::string fourSnippets =
        "<GameState><GameTime>8</GameTime><CallbackSnippets>a,glade,x,b</CallbackSnippets></GameState>";
    const std::string nameless = "<GameState><Loc_glade><LevelStates><Level><BestScore>3</BestScore></Level>"
                                 "</LevelStates></Loc_glade></GameState>";
    // Lists past what the game keeps, as only a damaged or hand-written save holds them.
    const auto list = [](std::size_t count, const std::string & item) {
        std::string items;
        for (std::size_t i = 0; i < count; ++i) {
            items += (i == 0 ? "" : ",") + item + std::to_string(i);
        }
        return items;
    };
    const auto within = [](const std::string & inner) {
        return "<GameState><GameTime>7</GameTime>" + inner + "</GameState>";
    };
    const std::string manyFlags = within("<StateFlags>" + list(GameState::c_StateFlagLimit + 1, "f") + "</StateFlags>");
    const std::string longFlags = within("<StateFlags>" + list(1100, std::string(250, 'f')) + "</StateFlags>");
    const std::string bigValues = within("<StateValues>" + list(40, std::string(60000, 'v')) + "</StateValues>");
    const std::string manySnippets =
        within("<CallbackSnippets>" + list(3 * (GameState::c_SnippetLimit + 1), "s") + "</CallbackSnippets>");
    const std::string trophies = list(TrophyList::c_CollectedLimit + 1, "t");
    const std::string manyTrophies =
        within("<Trophies><CollectedTrophies>" + trophies + "</CollectedTrophies></Trophies>");
    const struct {
        const char * name;
        std::vector<std::string> generations;
        std::string loaded;
    } cases[] = {
        {"newest", {save("1"), save("2"), save("3")}, "1"},
        {"truncated save1", {truncated, save("2"), save("3")}, "2"},
        {"only save3", {"", "", save("3")}, "3"},
        {"four snippet items", {fourSnippets, save("2"), ""}, "2"},
        {"level without name", {nameless, "", save("3")}, "3"},
        {"too many flags", {manyFlags, save("2"), ""}, "2"},
        {"flags too long", {longFlags, save("2"), ""}, "2"},
        {"state values too big", {bigValues, save("2"), ""}, "2"},
        {"too many snippets", {manySnippets, save("2"), ""}, "2"},
        {"too many trophies", {manyTrophies, save("2"), ""}, "2"},
        {"all damaged", {truncated, "", nameless}, "restart"},
        {"empty save1, no other", {"<GameState/>", "", ""}, "0"},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.name);
        GameState & game = Build();
        zyn::test::GameStateLog log;
        game.AddSink(log);
        for (const char * name : {"save1", "save2", "save3"}) {
            Storage().Remove(name);
        }
        for (int i = 0; i < 3; ++i) {
            if (!c.generations[i].empty()) {
                WriteBytes(i == 0 ? "save1" : i == 1 ? "save2" : "save3", c.generations[i]);
            }
        }
        game.SetStateFlag("stale", true);
        const std::string thrown = zyn::test::ThrownMessage([&] { game.LoadGameState(); });
        EXPECT_FALSE(game.GetStateFlag("stale"));
        if (c.loaded == "restart") {
            EXPECT_NE(thrown, "(nothing thrown)");
            EXPECT_EQ(log.lines.back(), "Reset");
        } else {
            EXPECT_EQ(thrown, "(nothing thrown)");
            EXPECT_EQ(log.lines.back(), "Loaded");
            EXPECT_EQ(game.GetGameTime(), std::stod(c.loaded));
        }
        game.RemoveSink(log);
    }
}

// Random texts of any bytes (blanks at either end or in a row, controls, "\0", ",", ":", "%",
// stray bytes past ASCII, XML's own characters) come back byte for byte after a save and a
// load, as every kind the saved game keeps: flags, value names and values, callback snippet
// names and trophy ids; so do remark lines through the object's saved document. Old saves
// of plain texts stay as they were written.
TEST_F(GameStateSavesTest, SavedTextsOfAnyBytesComeBackByteForByte)
{
    std::mt19937 generator(104);
    const std::string special = std::string(" ,:%&<>\"'\t\n\r", 13) + std::string(1, '\0') + "\x01\x7f\x80\xc3\xa9\xff]";
    const auto text = [&] {
        std::string bytes;
        for (int length = std::uniform_int_distribution<int>(0, 9)(generator); length > 0; --length) {
            const int pick = std::uniform_int_distribution<int>(0, 2 * static_cast<int>(special.size()) + 255)(generator);
            bytes += pick < 2 * static_cast<int>(special.size()) ? special[static_cast<std::size_t>(pick) / 2]
                                                                 : static_cast<char>(pick - 2 * special.size());
        }
        return bytes;
    };
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        GameState & game = Build();
        std::set<std::string> flags;
        std::map<std::string, std::string> values;
        std::set<std::string> snippets;
        std::vector<std::string> trophies;
        for (int item = 0; item < 4; ++item) {
            flags.insert(text());
            const std::string value = text();
            if (!value.empty()) {
                values[text()] = value;
            }
            snippets.insert(text());
            const std::string trophy = text();
            if (std::find(trophies.begin(), trophies.end(), trophy) == trophies.end()) {
                trophies.push_back(trophy);
            }
        }
        for (const std::string & flag : flags) {
            game.SetStateFlag(flag, true);
        }
        for (const auto & value : values) {
            game.SetStateValue(value.first, value.second);
        }
        for (const std::string & name : snippets) {
            game.AddCallbackSnippet(name, "glade", "WordListLevel");
        }
        for (const std::string & trophy : trophies) {
            ASSERT_TRUE(game.GetTrophyList().CollectTrophy(trophy));
        }
        game.SaveGameState();
        const std::size_t flagCount = game.GetStateFlagCount();
        const std::size_t valueBytes = game.GetStateValueBytes();
        const std::vector<std::string> collectedBefore = game.GetTrophyList().GetCollectedTrophies();
        GameState & loaded = Build();
        zyn::test::LogCapture capture;
        loaded.LoadGameState();
        // Escaped lists are as the save's check knows them: nothing is named.
        EXPECT_THAT(capture.Texts(zyn::e_LogRecord::Warning), ElementsAre());
        for (const std::string & flag : flags) {
            EXPECT_TRUE(loaded.GetStateFlag(flag)) << Shown(flag);
        }
        EXPECT_EQ(loaded.GetStateFlagCount(), flagCount);
        for (const auto & value : values) {
            EXPECT_EQ(loaded.GetStateValue(value.first), value.second) << Shown(value.first);
        }
        EXPECT_EQ(loaded.GetStateValueBytes(), valueBytes);
        std::vector<std::string> names;
        loaded.GetCallbackSnippetNames(names);
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), snippets);
        for (const std::string & name : snippets) {
            std::string location;
            std::string level;
            EXPECT_TRUE(loaded.GetCallbackSnippetLevel(name, location, level) && location == "glade" &&
                        level == "WordListLevel")
                << Shown(name);
        }
        std::vector<std::string> collected = loaded.GetTrophyList().GetCollectedTrophies();
        EXPECT_EQ(collected, collectedBefore);

        ActionRemarks remarks;
        for (int action = 0; action < 3; ++action) {
            std::vector<std::string> & lines = remarks["action " + std::to_string(action)];
            for (int line = 0; line < 3; ++line) {
                lines.push_back(text());
            }
        }
        const RefCounterPtr<zyn::XmlNode> saved = zyn::test::NewXmlRoot("Remarks");
        SaveActionRemarks(*saved, remarks);
        WriteBytes("remarks", "");
        zyn::XmlFactory::SaveToFile(FileOf("remarks"), *saved);
        RefCounterPtr<zyn::XmlNode> read;
        zyn::XmlFactory::LoadFromFile(FileOf("remarks"), read);
        ActionRemarks back;
        LoadActionRemarks(back, read.Get());
        EXPECT_EQ(back, remarks);
    }

    // Plain texts keep the plain form that saves have always had, and old saves read as written.
    GameState & game = Build();
    game.SetStateFlag("a b", true);
    game.SetStateValue("v", "x:y");
    game.SaveGameState();
    RefCounterPtr<zyn::XmlNode> root;
    Storage().Load("save1", root);
    EXPECT_EQ(root->GetString("StateValues", "?"), "v,x:y");
    EXPECT_NE(root->GetString("StateFlags", "?").find("a b"), std::string::npos);
    WriteBytes("save1", "<GameState><StateFlags>old, %41 x</StateFlags><StateValues>v,%20</StateValues>"
                        "<Trophies><CollectedTrophies>Poet,,Star</CollectedTrophies></Trophies></GameState>");
    game.LoadGameState();
    EXPECT_TRUE(game.GetStateFlag("%41 x"));
    EXPECT_EQ(game.GetStateValue("v"), "%20");
    EXPECT_THAT(game.GetTrophyList().GetCollectedTrophies(), ::testing::IsSupersetOf({"Poet", "Star"}));
}

// A save cut short at any of its steps (the process ends between two of them, as at a power
// cut) loses no more than the state it was making, whichever generations can be opened: the
// next start loads the newest state that any file held whole at the cut, and the save after
// it leaves every generation that can be written in order, newest first, the kept ones as
// they were.
TEST_F(GameStateSavesTest, ACutAtAnyStepOfASaveLosesNoMoreThanTheStateBeingMade)
{
    const zyn::test::TempFolder outside;
    const std::string record = outside / "killed-before.txt";
    const char * const layouts[] = {"ooo", "oo-", "o--", "---", "uoo", "ouo", "oou", "uuo", "uou", "ouu",
                                    "do-", "opo", "ool", "LLo", "ooo9"};
    for (const std::string layout : layouts) {
        for (int calls = 1;; ++calls) {
            SCOPED_TRACE(layout + ", cut before call " + std::to_string(calls));
            Lay(layout);
            GameState & game = Build();
            game.LoadGameState();
            const double before = game.GetGameTime();
            const double made = before + 5;
            game.AddGameTime(5);
            std::filesystem::remove(record);
            const pid_t child = fork();
            ASSERT_NE(child, -1);
            if (child == 0) {
                KillingFileSystem::Arm(calls, record);
                try {
                    game.SaveGameState();
                } catch (const zyn::Exception &) {
                    _exit(3);
                }
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status)) << status;
            const bool cut = WEXITSTATUS(status) == KillingFileSystem::c_KilledCode;
            ASSERT_TRUE(cut || WEXITSTATUS(status) == 0) << WEXITSTATUS(status);
            SCOPED_TRACE(cut ? "the cut came before: " + zyn::test::ReadFileBytes(record) : "not cut");

            const bool whole = AnyFileHolds(made);
            EXPECT_TRUE(whole || calls == 1);
            GameState & next = Build();
            next.LoadGameState();
            EXPECT_EQ(next.GetGameTime(), whole ? made : before);

            next.AddGameTime(5);
            next.SaveGameState();
            std::vector<double> newestFirst{next.GetGameTime()};
            if (whole) {
                newestFirst.push_back(made);
            }
            for (int i = 0; i < 3; ++i) {
                if (layout[i] == 'o') {
                    newestFirst.push_back(30 - 10 * i);
                }
            }
            std::size_t taken = 0;
            for (int i = 0; i < 3; ++i) {
                const std::string name = "save" + std::to_string(i + 1);
                SCOPED_TRACE(name);
                if (layout[i] != 'o' && layout[i] != '-') {
                    EXPECT_TRUE(IsKept(layout[i], name));
                    continue;
                }
                if (taken == newestFirst.size()) {
                    EXPECT_FALSE(Storage().IsExist(name));
                    continue;
                }
                RefCounterPtr<zyn::XmlNode> root;
                ASSERT_TRUE(Storage().IsExist(name));
                Storage().Load(name, root);
                EXPECT_EQ(root->GetValue("GameTime", -1.0), newestFirst[taken++]);
            }
            EXPECT_FALSE(Storage().IsExist(layout.size() > 3 ? "save1.new-10" : "save1.new"));
            if (!cut) {
                break;
            }
        }
    }
}

// A state cut short under a name beside others that were taken then is found again once some
// of them are gone: the names are looked at until nine in a row are free, counted anew after
// each taken one. It is loaded as the newest and moved in by the next save.
TEST_F(GameStateSavesTest, AStateCutShortBeyondFreeAndTakenNamesIsFoundAgain)
{
    Lay("ooo");
    ASSERT_EQ(::mkdir(FileOf("save1.new-2").c_str(), 0700), 0);
    WriteBytes("save1.new-11", "<GameState><GameTime>99</GameTime></GameState>");
    GameState & game = Build();
    game.LoadGameState();
    EXPECT_EQ(game.GetGameTime(), 99);
    game.AddGameTime(1);
    game.SaveGameState();
    EXPECT_FALSE(Storage().IsExist("save1.new-11"));
    EXPECT_TRUE(std::filesystem::is_directory(FileOf("save1.new-2")));
    const double newestFirst[] = {100, 99, 30};
    for (int i = 0; i < 3; ++i) {
        RefCounterPtr<zyn::XmlNode> root;
        Storage().Load("save" + std::to_string(i + 1), root);
        EXPECT_EQ(root->GetValue("GameTime", -1.0), newestFirst[i]) << i;
    }
}

// Things that are no file (a folder, a FIFO, a dangling link, a link to itself) in the place
// of a generation are said at the start as files that cannot be opened are, never read, moved
// or deleted, and the save goes beside them; nothing waits on a FIFO.
TEST_F(GameStateSavesTest, WhatIsNoFileInPlaceOfASaveIsSaidKeptAndSavedBeside)
{
    const struct {
        char kind;
        std::string what;
    } kinds[] = {
        {'d', "a folder"}, {'p', "a FIFO"}, {'l', "a symbolic link"}, {'L', "a symbolic link"},
    };
    for (const auto & kind : kinds) {
        for (int place = 0; place < 3; ++place) {
            std::string layout = "ooo";
            layout[place] = kind.kind;
            SCOPED_TRACE(layout);
            Lay(layout);
            const std::string name = "save" + std::to_string(place + 1);
            GameState & game = Build();
            zyn::test::LogCapture capture;
            const std::string told = game.LoadGameState();
            // The player reads the file's name; the log has its whole path and what it is.
            EXPECT_EQ(told.substr(0, told.find('\n')), "The saved game \"" + name + ".dat\" cannot be opened. It has " +
                                                            zyn::DescribeFileAccess(FileOf(name)) + ".");
            EXPECT_THAT(capture.Texts(zyn::e_LogRecord::Error),
                        ::testing::Contains("The file \"" + FileOf(name) + "\" cannot be opened: It is " + kind.what +
                                            ", not a file. It is kept as it is."));
            EXPECT_NE(told.find("Nothing was deleted, and your progress is saved"), std::string::npos) << told;
            EXPECT_EQ(game.GetGameTime(), place == 0 ? 20 : 30);
            game.AddGameTime(5);
            game.SaveGameState();
            for (int save = 0; save < 3; ++save) {
                SCOPED_TRACE(save);
                game.AddGameTime(1);
                game.SaveGameState();
            }
            EXPECT_TRUE(IsKept(kind.kind, name));
            // Building the next game state ends this one.
            const auto saved = game.GetGameTime();
            GameState & next = Build();
            next.LoadGameState();
            EXPECT_EQ(next.GetGameTime(), saved);
        }
    }
}

// What the player's user cannot use at the new save's name, or at the name beside it that the
// save falls back to (a folder of mode 000, a folder or a file of root's), is kept as it is and
// said once, however often the start and the saves look at it; the saves go beside it and no
// saved state is lost.
TEST_F(GameStateSavesTest, WhatThePlayerCannotUseAtANewSavesNameIsSaidOnceAndKept)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to play as the user nobody beside entries of root's";
    }
    const uid_t nobody = 65534;
    const gid_t nogroup = 65534;
    const struct {
        const char * name;
        std::function<bool(const std::string &)> plant;
    } kinds[] = {
        {"a folder of mode 000",
            [&](const std::string & path) { return ::mkdir(path.c_str(), 0) == 0 && ::chown(path.c_str(), nobody, nogroup) == 0; }},
        {"a folder of root's",
            [](const std::string & path) {
                zyn::test::WriteFileBytes((std::filesystem::create_directory(path), path + "/kept"), "root's");
                return ::chmod(path.c_str(), 0700) == 0;
            }},
        {"a file of root's",
            [](const std::string & path) {
                zyn::test::WriteFileBytes(path, "root's");
                return ::chmod(path.c_str(), 0600) == 0;
            }},
    };
    // The name planted at, and the name in the way before it (a FIFO) when there is one.
    const struct {
        const char * name;
        const char * before;
    } places[] = {{"save1.new", nullptr}, {"save1.new-2", "save1.new"}};
    const std::string home = zyn::ApplicationDataStorage::Instance().GetRootDirectory();
    ASSERT_EQ(::chmod(data.Path().c_str(), 0755), 0);
    for (const auto & place : places) {
        for (const auto & kind : kinds) {
            SCOPED_TRACE(std::string(place.name) + " as " + kind.name);
            GameState & game = Build();
            Lay("ooo");
            if (place.before) {
                ASSERT_EQ(::mkfifo(FileOf(place.before).c_str(), 0600), 0);
            }
            ASSERT_EQ(::chmod(home.c_str(), 0755), 0);
            for (const auto & entry : std::filesystem::recursive_directory_iterator(home)) {
                ASSERT_EQ(::lchown(entry.path().c_str(), nobody, nogroup), 0) << entry.path();
            }
            ASSERT_EQ(::lchown(home.c_str(), nobody, nogroup), 0);
            const std::string at = FileOf(place.name);
            ASSERT_TRUE(kind.plant(at));
            struct stat planted {};
            ASSERT_EQ(::lstat(at.c_str(), &planted), 0);

            const std::string played = zyn::test::RunInAChild(zyn::test::BecomeNobody, [&] {
                zyn::test::LogCapture capture;
                game.LoadGameState();
                std::string answer = "loaded " + std::to_string(static_cast<int>(game.GetGameTime()));
                game.AddGameTime(5);
                for (int save = 0; save < 3; ++save) {
                    game.AddGameTime(1);
                    answer += zyn::test::ThrownMessage([&] { game.SaveGameState(); }) == "(nothing thrown)" ? "" : " unsaved";
                }
                // Said by the start, once however often the saves look; only the name itself is said: at
                // the fallback, the FIFO at its first name.
                const std::string named = "\"" + FileOf(place.before ? place.before : place.name) + "\" cannot be opened";
                std::size_t said = 0;
                for (const auto & record : capture.Records()) {
                    said += record.second.find(named) != std::string::npos;
                }
                GameState & next = Build();
                next.LoadGameState();
                answer += ", then " + std::to_string(static_cast<int>(next.GetGameTime()));
                return answer + ", said " + std::to_string(said);
            });
            EXPECT_EQ(played, "loaded 30, then 38, said 1");
            struct stat after {};
            ASSERT_EQ(::lstat(at.c_str(), &after), 0) << "removed";
            EXPECT_EQ(after.st_ino, planted.st_ino) << "replaced";
            EXPECT_EQ(after.st_mode, planted.st_mode) << "changed";
            EXPECT_EQ(after.st_uid, planted.st_uid) << "changed";
            std::filesystem::remove_all(Storage().GetDataDirectory());
        }
    }
}

// A generation that cannot be opened is not damaged: it is skipped and kept, the player reads
// which file by its name, its owner and rights, that nothing was deleted and what to do, each
// file on a line of its own (the log has its whole path and why). A save never touches it:
// the new state goes to the first generation that can be written and the older ones shift
// past it. With none left to write, the start says that this game cannot be saved, and the
// save refuses naming the folder.
TEST_F(GameStateSavesTest, SavesThatCannotBeOpenedAreKeptAndTheSaveGoesBesideThem)
{
    Build();
    SaveAt(1);
    const std::string first = Bytes("save1");
    SaveAt(2);
    const std::string second = Bytes("save1");
    const auto line = [&](const std::string & name) {
        return "The saved game \"" + name + ".dat\" cannot be opened. It has " + zyn::DescribeFileAccess(FileOf(name)) +
               ".\n";
    };
    const std::string savable = " Nothing was deleted, and your progress is saved in the files that can be opened.";
    const std::string unsavable = " Nothing was deleted, but no save file can be written: the progress of this game "
                                  "will not be kept.";
    const std::string advice = "\nTo use them again, their owner or an administrator can give them to your user \"" +
                               zyn::CurrentUserName() + "\" with the rights to read and write them.";
    // Each generation as "1" and "2" (the saves of those times), "u" (cannot be opened) or "-".
    const struct {
        const char * before;
        std::vector<std::string> unopenable;
        std::string told;
        double gameTime;
        const char * after;
    } cases[] = {
        {"u21", {"save1"}, "The game goes on from an earlier save." + savable, 2, "uN2"},
        {"2u1", {"save2"}, "The game goes on from an earlier save." + savable, 2, "Nu2"},
        {"21u", {"save3"}, "The game goes on from an earlier save." + savable, 2, "N2u"},
        {"uu2", {"save1", "save2"}, "The game goes on from an earlier save." + savable, 2, "uuN"},
        {"u-u", {"save1", "save3"}, "A new game starts." + savable, 0, "uNu"},
        {"uuu", {"save1", "save2", "save3"}, "A new game starts." + unsavable, 0, "uuu"},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.before);
        GameState & game = Build();
        for (int i = 0; i < 3; ++i) {
            const std::string name = "save" + std::to_string(i + 1);
            std::filesystem::remove(FileOf(name));
            if (c.before[i] == 'u') {
                zyn::test::MakeUnopenableFile(FileOf(name));
            } else if (c.before[i] != '-') {
                WriteBytes(name, c.before[i] == '1' ? first : second);
            }
        }
        ASSERT_TRUE(game.ChangeCoins(40));
        std::string told;
        for (const std::string & name : c.unopenable) {
            told += line(name);
        }
        EXPECT_EQ(game.LoadGameState(), told + c.told + advice);
        EXPECT_EQ(game.GetGameTime(), c.gameTime);
        EXPECT_EQ(game.IsSavedGameUnread(), c.gameTime == 0);

        game.AddGameTime(5);
        const std::string thrown = zyn::test::ThrownMessage([&] { game.SaveGameState(); });
        const std::string newest = c.gameTime == 0 ? "5" : "7";
        for (int i = 0; i < 3; ++i) {
            const std::string name = "save" + std::to_string(i + 1);
            SCOPED_TRACE(name);
            switch (c.after[i]) {
            case 'u': EXPECT_TRUE(zyn::test::IsUnopenableFile(FileOf(name))); break;
            case '-': EXPECT_FALSE(Storage().IsExist(name)); break;
            case 'N': EXPECT_NE(Bytes(name).find("<GameTime>" + newest + "</GameTime>"), std::string::npos); break;
            default: EXPECT_EQ(Bytes(name), c.after[i] == '1' ? first : second);
            }
        }
        if (std::string(c.after) == "uuu") {
            EXPECT_EQ(thrown, "The game could not be saved in the folder \"" + Storage().GetDataDirectory() +
                                  "\": None of the files save1.dat, save2.dat and save3.dat can be opened; each is kept "
                                  "as it is.");
        } else {
            EXPECT_EQ(thrown, "(nothing thrown)");
            GameState & next = Build();
            EXPECT_EQ(next.LoadGameState(), told + "The game goes on from an earlier save." + savable + advice);
            EXPECT_EQ(next.GetGameTime(), c.gameTime + 5);
        }
        EXPECT_FALSE(Storage().IsExist("save1.new"));
    }
}

// Coins belong to the player who earned them: a player without a saved game, or whose every
// generation is damaged, starts with none, whoever played before; the player's own restart
// keeps them.
TEST_F(GameStateSavesTest, APlayerWithoutASavedGameStartsWithoutThePlayerBeforesCoins)
{
    GameState & game = Build();
    zyn::PlayerManager & players = zyn::PlayerManager::Instance();
    RefCounterPtr<zyn::Player> first;
    players.CreateNewPlayer("First", first);
    players.SetActivePlayer(*first);
    ASSERT_TRUE(game.ChangeCoins(5490));
    game.SaveGameState();
    game.RestartGame(true);
    EXPECT_EQ(game.GetCoinBalance(), 5490);

    const struct {
        const char * name;
        const char * save1;
    } cases[] = {{"Second", nullptr}, {"Damaged", "<GameState><CoinBalance>7"}};
    for (const auto & c : cases) {
        SCOPED_TRACE(c.name);
        players.SetActivePlayer(*first);
        game.LoadGameState();
        ASSERT_EQ(game.GetCoinBalance(), 5490);
        RefCounterPtr<zyn::Player> next;
        players.CreateNewPlayer(c.name, next);
        players.SetActivePlayer(*next);
        if (c.save1) {
            WriteBytes("save1", c.save1);
        }
        zyn::test::GameStateLog log;
        game.AddSink(log);
        zyn::test::ThrownMessage([&] { game.LoadGameState(); });
        game.RemoveSink(log);
        EXPECT_EQ(game.GetCoinBalance(), 0);
        EXPECT_EQ(game.GetEarnedCoins(), 0);
        ASSERT_FALSE(log.lines.empty());
        EXPECT_EQ(log.lines.back(), "Reset");
        game.SaveGameState();
        EXPECT_NE(Bytes("save1").find("<CoinBalance>0</CoinBalance>"), std::string::npos) << Bytes("save1");
    }
    players.SetActivePlayer(*first);
    game.LoadGameState();
    EXPECT_EQ(game.GetCoinBalance(), 5490);
    EXPECT_EQ(game.GetEarnedCoins(), 5490);
}

// Each number of a save that the game wrote, planted outside its row (a hand edit, damage), is
// named once with the save's path and line and used as its row says: cut to it, so that no
// coins, results or time played are lost; a text that is no number is named and not read.
TEST_F(GameStateSavesTest, ANumberOutsideItsRowIsNamedOnceWithItsLineAndUsedAsTheRowSays)
{
    GameState & game = Build();
    game.AddGameTime(100.0f);
    game.SetCurrentTaskType(2);
    game.ChangeCoins(90);
    Find("creek").GetGameState().GetLevelGameState("WordTask").Load(
        *zyn::test::ParseXml("<Level><BestScore>700</BestScore><NumberOfStars>2</NumberOfStars></Level>"));
    game.SaveGameState();
    const std::string written = Bytes("save1");
    const auto level = [this]() -> LevelGameState & { return Find("creek").GetGameState().GetLevelGameState("WordTask"); };
    const std::string cut = ", which is not a whole number from 0 to 2147483647; the nearer bound is used.";
    const struct {
        const char * key;
        const char * was;
        const char * planted;
        std::function<double()> used;
        double expected;
        std::string words;
    } cases[] = {
        {"GameTime", "100", "-5", [&] { return game.GetGameTime(); }, 0,
         ", which is not a number from 0 to 2147483647; the nearer bound is used."},
        {"GameTime", "100", "1e300", [&] { return game.GetGameTime(); }, 2147483647,
         ", which is not a number from 0 to 2147483647; the nearer bound is used."},
        {"GameTime", "100", "inf", [&] { return game.GetGameTime(); }, 0, ", which is not a number; it is not read."},
        {"CoinBalance", "90", "-3", [&] { return game.GetCoinBalance(); }, 0, cut},
        {"CoinBalance", "90", "99999999999", [&] { return game.GetCoinBalance(); }, 2147483647, cut},
        {"CoinBalance", "90", "x", [&] { return game.GetCoinBalance(); }, 0,
         ", which is not a whole number; it is not read."},
        {"EarnedCoins", "90", "-7", [&] { return game.GetEarnedCoins(); }, 0, cut},
        {"EarnedCoins", "90", "3000000000", [&] { return game.GetEarnedCoins(); }, 2147483647, cut},
        {"CurrentTaskType", "2", "7", [&] { return game.GetCurrentTaskType(); }, 0,
         ", which is not a whole number from 0 to 2; 0 is used."},
        {"BestScore", "700", "99999999999", [&] { return level().bestScore; }, 2147483647, cut},
        {"BestScore", "700", "-1", [&] { return level().bestScore; }, 0, cut},
        {"NumberOfStars", "2", "9", [&] { return level().numberOfStars; }, 3,
         ", which is not a whole number from 0 to 3; the nearer bound is used."},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.planted);
        const std::string was = std::string("<") + c.key + ">" + c.was + "</" + c.key + ">";
        const std::size_t at = written.find(was);
        ASSERT_NE(at, std::string::npos) << written;
        std::string edited = written;
        edited.replace(at, was.size(), std::string("<") + c.key + ">" + c.planted + "</" + c.key + ">");
        WriteBytes("save1", edited);
        const std::string line = std::to_string(1 + std::count(written.begin(), written.begin() + at, '\n'));
        const std::string named = FileOf("save1") + ", line " + line + ": " + c.key + " holds '" + c.planted + "'" + c.words;
        zyn::CheckedXmlLoader::ForgetReported();
        zyn::test::LogCapture capture;
        game.LoadGameState();
        game.LoadGameState();
        EXPECT_EQ(c.used(), c.expected);
        EXPECT_THAT(capture.Texts(zyn::e_LogRecord::Warning), ElementsAre(named));
        // The rest of the save is read as written: the level stays solved.
        EXPECT_TRUE(level().solved);
    }
    // A save that the game wrote is named nothing.
    WriteBytes("save1", written);
    zyn::CheckedXmlLoader::ForgetReported();
    {
        zyn::test::LogCapture capture;
        game.LoadGameState();
        EXPECT_THAT(capture.Texts(zyn::e_LogRecord::Warning), ElementsAre());
        EXPECT_EQ(game.GetCoinBalance(), 90);
        EXPECT_EQ(game.GetCurrentTaskType(), 2);
    }
    // The time still advances and its events still come; coins can be gained again.
    game.AddGameTime(1.0f);
    EXPECT_TRUE(game.ChangeCoins(1));

    // Without place, the start box at its last enabled level; a location without its
    // element comes back locked without results.
    Find("creek").GetGameState().SetEnabled(true);
    Find("cave").GetGameState().GetLevelGameState("Lost");
    WriteBytes("save1", "<GameState><Loc_forest><IsEnabled>true</IsEnabled></Loc_forest>"
                        "<Loc_glade><IsEnabled>1</IsEnabled></Loc_glade><Loc_creek><IsEnabled>True</IsEnabled>"
                        "</Loc_creek></GameState>");
    game.LoadGameState();
    EXPECT_EQ(game.GetCurrentBox(), "forest");
    EXPECT_EQ(game.GetCurrentLocationName(), "creek");
    EXPECT_FALSE(Find("cave").GetGameState().IsEnabled());
    EXPECT_TRUE(Find("cave").GetGameState().GetLevelStates().empty());

    WriteBytes("save1", "<GameState><CallbackSnippets>a,b,c,d</CallbackSnippets></GameState>");
    zyn::test::LogCapture capture;
    const std::size_t before = capture.Records().size();
    EXPECT_EQ(zyn::test::ThrownMessage([&] { game.LoadGameStateImpl("save1", Storage()); }),
              "Invalid callback snippets.");
    EXPECT_GT(capture.Records().size(), before);
}

TEST_F(GameStateSavesTest, AnOverrideKeepsTheLevelOutOfTheSavedGame)
{
    GameState & game = Build();
    EXPECT_FALSE(game.HasSavedGame());
    SaveAt(7);
    EXPECT_TRUE(game.HasSavedGame());
    const std::string saved = Bytes("save1");

    RefCounterPtr<LevelScript> level(new LevelScript("trial"));
    game.SetLevelScriptOverride(level.Get());
    game.SetCurrentLocation("glade");
    EXPECT_EQ(game.GetCurrentLevelScript().Get(), level.Get());
    game.AddGameTime(100.0f);
    game.SaveGameState();
    EXPECT_EQ(Bytes("save1"), saved);
    EXPECT_FALSE(Storage().IsExist("save2"));

    // Clearing it reloads the saved game.
    game.SetLevelScriptOverride(nullptr);
    EXPECT_EQ(game.GetGameTime(), 7.0);
    EXPECT_FALSE(game.GetCurrentLevelScript() && game.GetCurrentLevelScript()->GetName() == "trial");
}

} // namespace
} // namespace TarnelCore
