// The saved game: the whole game state as the document "GameState" of the active player, in
// three generations.
#include "game/flow/GameState.h"

#include "engine/resources/CheckedXmlLoader.h"
#include "engine/resources/players/PlayerDataStorage.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/DataLimits.h"
#include "engine/runtime/NamesBeside.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FilePath.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/SafeFileSaver.h"
#include "engine/runtime/SavedList.h"
#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlValue.h"
#include "game/flow/LocationTree.h"
#include "game/locations/Location.h"
#include "game/services/GameDataSchemas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace TarnelCore {
namespace {

const char * const c_Generations[] = {"save1", "save2", "save3"};
constexpr int c_GenerationCount = 3;
// The new "save1" is written whole under this name before the generations move. It only lies
// there while a save moves the generations: whenever it is there it holds the newest state
// (its save was cut short by the end of the process, or failed after writing it), so the
// loading takes it first and the next save finishes its move before writing its own.
// Where something that is no file it can open is kept under that name, it goes beside it
// (NewSaveName).
const char c_NewSave[] = "save1.new";

void AddText(zyn::XmlNode & root, const std::string & name, const std::string & text)
{
    root.CreateTiChildNode(name)->SetTiText(text);
}

void AddList(zyn::XmlNode & root, const std::string & name, const std::vector<std::string> & items)
{
    zyn::SavedList::Write(*root.CreateTiChildNode(name), items);
}

// Six significant digits, shortest form: 12345.678 is "12345.7".
std::string GameTimeText(double seconds)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), seconds, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

// A number of the saved game as its row says it is used.
double Saved(const zyn::XmlNode & root, const char * key, double fallback)
{
    return zyn::DataLimits::ReadSaved(root, key, zyn::DataLimits::c_SavedGame, key, fallback);
}

// The items as they were written, byte for byte.
std::vector<std::string> ReadList(const zyn::XmlNode & root, const std::string & name)
{
    std::vector<std::string> items;
    const zyn::RefCounterPtr<zyn::XmlNode> node = root.GetTiChildNode(name);
    if (node) {
        zyn::SavedList::Read(*node, items, std::string::npos);
    }
    return items;
}

// The game never saves more than scripts may make it keep: a saved game past that was damaged
// (or written by hand), and the older generation is read instead.
void CheckSavedSize(bool within, const char * what)
{
    if (!within) {
        zyn::ExceptionStream() << "The saved " << what << " are more than the game keeps." << zyn::ExceptionStreamEnd;
    }
}

// Asked at every save and start about the same files: what cannot be opened is said once, by
// the start (TellUnopened), not at every look.
bool CanOpen(const zyn::PlayerDataStorage & storage, const std::string & name)
{
    return storage.WhyUnopenable(name).empty();
}

// The name the new state is written under: "save1.new", or, while what is kept under it
// cannot be opened, one beside it ("save1.new-2", …), by the rule every name beside follows
// (NamesBeside): one that holds a state cut short is taken first, so that the state is moved
// in, else the first that is free; a save always finds one of its own, however many are
// taken, and the loading finds what it left there.
std::string NewSaveName(const zyn::PlayerDataStorage & storage)
{
    return zyn::NamesBeside::Choose(c_NewSave, false, [&storage](const std::string & name) {
        if (!storage.IsExist(name)) {
            return zyn::NamesBeside::e_Use::Free;
        }
        return CanOpen(storage, name) ? zyn::NamesBeside::e_Use::Usable : zyn::NamesBeside::e_Use::InTheWay;
    });
}

// Every file that may hold the newest state, in the order the loading tries them.
std::vector<std::string> LoadOrder(const zyn::PlayerDataStorage & storage)
{
    return {NewSaveName(storage), "save1", "save2", "save3"};
}

// The generations a save may write, newest first: every one but those whose file is there
// and cannot be opened. Those stay as they are; the loading skips them as well, so the
// first of these always holds the newest state.
std::vector<int> SavePlaces(const zyn::PlayerDataStorage & storage)
{
    std::vector<int> places;
    for (int generation = 0; generation < c_GenerationCount; ++generation) {
        if (CanOpen(storage, c_Generations[generation])) {
            places.push_back(generation);
        }
    }
    return places;
}

// The state in places[k] moves on to places[k + 1]; the last place's state is dropped, and a
// missing one ends the shift. Every step leaves the newest state in "save1.new", which the
// loading takes first, so that a cut between two steps loses nothing.
void RotateSaves(zyn::PlayerDataStorage & storage, const std::vector<int> & places, std::size_t k)
{
    const std::string name = c_Generations[places[k]];
    if (!storage.IsExist(name)) {
        return;
    }
    if (k + 1 < places.size()) {
        RotateSaves(storage, places, k + 1);
        storage.Rename(name, c_Generations[places[k + 1]]);
    }
    if (storage.IsExist(name)) {
        storage.Remove(name);
    }
}

// The new state under "save1.new" (pending) takes the first place, the older ones shifting back.
void MoveNewSaveIn(zyn::PlayerDataStorage & storage, const std::vector<int> & places, const std::string & pending)
{
    RotateSaves(storage, places, 0);
    storage.Rename(pending, c_Generations[places.front()]);
}

// Whether "save1.new" (pending) holds a whole saved game that a save cut short left behind.
bool HasPendingSave(const zyn::PlayerDataStorage & storage, const std::string & pending)
{
    if (!storage.IsExist(pending) || !CanOpen(storage, pending)) {
        return false;
    }
    try {
        zyn::RefCounterPtr<zyn::XmlNode> root;
        storage.Load(pending, root);
        return true;
    } catch (const zyn::Exception &) {
        // Damaged: the new save replaces it.
        return false;
    }
}

// A file or folder of the player's saved games that is there but cannot be opened.
struct Unopened {
    std::string path;
    // For the log: which file by its whole path, why, and that it is kept.
    std::string record;
    bool folder = false;
};

// A sentence of the start message about saved games that cannot be opened: the framework
// text "Errors/SavesUnopened/" + key in the player's language, else the English one.
std::string SavesText(const std::string & key, const char * english)
{
    try {
        bool found = false;
        const std::string text = zyn::GetFrameworkText("Errors/SavesUnopened/" + key, &found);
        return found ? text : english;
    } catch (const zyn::Exception &) {
        // No texts to read (no language chosen yet): the player still reads what happened.
        return english;
    }
}

// The line of one file or of the folder: its name (the path of the data home means nothing
// to the player, and names the player's generated folder), its owner and its rights.
std::string TellItem(const Unopened & item)
{
    std::string line = item.folder ? SavesText("Folder", "The folder of your saved games cannot be opened.")
                                   : SavesText("File", "The saved game \"{File}\" cannot be opened.");
    std::string name;
    zyn::FilePath::SplitPath(item.path, nullptr, &name);
    zyn::ReplaceAll(line, "{File}", name);
    std::string owner;
    std::string rights;
    if (zyn::GetFileAccess(item.path, owner, rights)) {
        std::string access = SavesText("Access", "It has owner {Owner}, rights {Rights}.");
        zyn::ReplaceAll(access, "{Owner}", owner);
        zyn::ReplaceAll(access, "{Rights}", rights);
        line += " " + access;
    }
    return line;
}

// What the player reads at the start when saved games are there but cannot be opened, in the
// player's language: each file (or the folder) by its name with its owner and rights, on a
// line of its own; then what happens now, that nothing was deleted, whether this game can be
// saved, and what gives the files back. The log gets each file's whole path and why. Empty
// when everything could be opened.
std::string TellUnopened(const std::vector<Unopened> & unopened, bool goesOn, bool savable)
{
    if (unopened.empty()) {
        return std::string();
    }
    std::string text;
    for (const Unopened & item : unopened) {
        zyn::WriteFrameworkRecord(zyn::e_LogRecord::Error, item.record);
        text += TellItem(item) + "\n";
    }
    text += goesOn ? SavesText("GoesOn", "The game goes on from an earlier save.")
                   : SavesText("NewGame", "A new game starts.");
    text += " " + (savable ? SavesText("Savable", "Nothing was deleted, and your progress is saved in the files that "
                                                  "can be opened.")
                           : SavesText("Unsavable", "Nothing was deleted, but no save file can be written: the "
                                                    "progress of this game will not be kept."));
    std::string advice = SavesText("Advice", "To use them again, their owner or an administrator can give them to "
                                             "your user \"{User}\" with the rights to read and write them.");
    zyn::ReplaceAll(advice, "{User}", zyn::CurrentUserName());
    return text + "\n" + advice;
}

} // namespace

void GameState::SaveGameState()
{
    if (m_pLevelScriptOverride) {
        return;
    }
    zyn::RefCounterPtr<zyn::XmlNode> root;
    zyn::XmlFactory::CreateNewRoot("GameState", root);
    WriteState(*root);

    zyn::PlayerDataStorage & storage = zyn::ActivePlayerDataStorage();
    try {
        const std::vector<int> places = SavePlaces(storage);
        if (places.empty()) {
            zyn::ExceptionStream() << "None of the files save1.dat, save2.dat and save3.dat can be opened; each is "
                                      "kept as it is." << zyn::ExceptionStreamEnd;
        }
        const std::string pending = NewSaveName(storage);
        if (HasPendingSave(storage, pending)) {
            MoveNewSaveIn(storage, places, pending);
        }
        storage.Save(*root, pending);
        MoveNewSaveIn(storage, places, pending);
    } catch (const zyn::Exception & failure) {
        zyn::SafeFileSaver::ThrowSaveFailure("The game", "the folder \"" + storage.GetDataDirectory() + "\"", failure);
    }

    m_GameTimeAtLastSave = m_GameTime;
    m_SaveRequested = false;
    zyn::WriteFrameworkRecord(zyn::e_LogRecord::Info, "END GameState::SaveGameState");
}

void GameState::WriteState(zyn::XmlNode & root) const
{
    AddText(root, "CurrentLocation", m_CurrentLocationName);
    AddText(root, "CurrentBox", m_CurrentBox);
    if (!m_StateFlags.empty()) {
        AddList(root, "StateFlags", std::vector<std::string>(m_StateFlags.begin(), m_StateFlags.end()));
    }
    if (!m_StateValues.empty()) {
        std::vector<std::string> items;
        for (const auto & value : m_StateValues) {
            items.push_back(value.first);
            items.push_back(value.second);
        }
        AddList(root, "StateValues", items);
    }
    m_pTrophyList->Save(*root.CreateTiChildNode("Trophies"));
    m_pToolManager->Save(*root.CreateTiChildNode("Tools"));
    for (const auto & location : m_LocationManager.GetLocations()) {
        location->GetGameState().Save(*root.CreateTiChildNode(location->GetSaveKey()));
    }
    if (!m_CallbackSnippets.empty()) {
        // The place is "location,level", two items of the list.
        std::vector<std::string> items;
        for (const auto & snippet : m_CallbackSnippets) {
            items.push_back(snippet.first);
            zyn::SavedList::Split(snippet.second, items, ',');
        }
        AddList(root, "CallbackSnippets", items);
    }
    AddText(root, "NextLevelLocation", m_NextLevelLocation);
    AddText(root, "NextLevelHighlightWay", zyn::ToXml(m_NextLevelHighlightWay));
    AddText(root, "GameTime", GameTimeText(m_GameTime));
    AddText(root, "Music", m_Music);
    AddText(root, "CurrentTaskType", zyn::ToString(m_CurrentTaskType));
    AddText(root, "CoinBalance", zyn::ToString(m_CoinBalance));
    AddText(root, "EarnedCoins", zyn::ToString(m_EarnedCoins));
}

bool GameState::HasSavedGame() const
{
    try {
        const zyn::PlayerDataStorage & storage = zyn::ActivePlayerDataStorage();
        for (const std::string & name : LoadOrder(storage)) {
            if (storage.IsExist(name)) {
                return true;
            }
        }
    } catch (const zyn::Exception &) {
    }
    return false;
}

std::string GameState::LoadGameState()
{
    m_SavedGameUnread = false;
    try {
        const zyn::PlayerDataStorage & storage = zyn::ActivePlayerDataStorage();
        std::string reason;
        const std::string blocked = storage.FindBlockedFolder(reason);
        if (!blocked.empty()) {
            // Nothing in the folder can be known: this is no fresh start.
            m_SavedGameUnread = true;
            StartNewGame();
            const Unopened folder{blocked,
                                  "The folder \"" + blocked + "\" cannot be opened: " + reason +
                                      " It holds your saved games and is kept as it is.",
                                  true};
            return TellUnopened({folder}, false, false);
        }
        std::vector<Unopened> unopened;
        const std::vector<std::string> order = LoadOrder(storage);
        // What is kept in the new save's place is told too, though the save goes beside it.
        std::vector<std::string> told = order;
        if (order.front() != c_NewSave) {
            told.insert(told.begin(), c_NewSave);
        }
        for (const std::string & name : told) {
            const std::string why = storage.WhyUnopenable(name);
            if (!why.empty()) {
                const std::string path = storage.GetDataFilePath(name);
                unopened.push_back(Unopened{path, zyn::SafeFileSaver::UnreadableText(path, why)});
            }
        }
        const bool savable = !SavePlaces(storage).empty() && CanOpen(storage, order.front()) && storage.IsWritable();
        std::optional<zyn::Exception> damage;
        for (const std::string & name : order) {
            if (!storage.IsExist(name) || !CanOpen(storage, name)) {
                continue;
            }
            try {
                LoadGameStateImpl(name, storage);
                return TellUnopened(unopened, true, savable);
            } catch (const zyn::Exception & failure) {
                damage = failure;
            }
        }
        if (damage && unopened.empty()) {
            throw *damage;
        }
        m_SavedGameUnread = !unopened.empty();
        StartNewGame();
        return TellUnopened(unopened, false, savable);
    } catch (const zyn::Exception &) {
        StartNewGame();
        throw;
    }
}

void GameState::StartNewGame()
{
    m_CoinBalance = 0;
    m_EarnedCoins = 0;
    RestartGame(true);
}

void GameState::LoadGameStateImpl(const std::string & name, const zyn::PlayerDataStorage & storage)
{
    zyn::WriteFrameworkRecord(zyn::e_LogRecord::Info, "BEGIN GameState::LoadGameStateImpl.");
    DetachCurrentLocation();
    zyn::RefCounterPtr<zyn::XmlNode> root;
    storage.Load(name, root);
    zyn::CheckedXmlLoader::CheckPart(*root, GameDataSchemas::SavedGame(), storage.GetDataFilePath(name));
    ReadState(*root);
    m_SaveRequested = false;
    Signal(&GameStateEventSink::OnGameStateLoaded, *this);
    zyn::WriteFrameworkRecord(zyn::e_LogRecord::Info, "END GameState::LoadGameStateImpl.");
}

void GameState::ReadState(const zyn::XmlNode & root)
{
    m_StateFlags.clear();
    m_StateFlagBytes = 0;
    for (const std::string & flag : ReadList(root, "StateFlags")) {
        if (m_StateFlags.insert(flag).second) {
            m_StateFlagBytes += flag.size();
        }
    }
    CheckSavedSize(m_StateFlags.size() <= c_StateFlagLimit && m_StateFlagBytes <= c_StateFlagBytesLimit, "state flags");
    m_StateValues.clear();
    m_StateValueBytes = 0;
    const std::vector<std::string> values = ReadList(root, "StateValues");
    for (std::size_t k = 0; 2 * k + 1 < values.size(); ++k) {
        m_StateValues[values[2 * k]] = values[2 * k + 1];
    }
    for (const auto & value : m_StateValues) {
        m_StateValueBytes += value.first.size() + value.second.size();
    }
    CheckSavedSize(m_StateValueBytes <= c_StateValueBytesLimit, "state values");
    m_pTrophyList->Load(root.GetTiChildNode("Trophies").Get());
    m_pToolManager->Load(root.GetTiChildNode("Tools").Get());
    ReadLocations(root);
    ReadCallbackSnippets(root);
    m_NextLevelLocation = root.GetString("NextLevelLocation", std::string());
    m_NextLevelHighlightWay = root.GetValue("NextLevelHighlightWay", false);

    // A damaged time, cut to its row, still lets the autosave clock and the time events run.
    m_GameTime = Saved(root, "GameTime", 0.0);
    m_GameTimeAtLastSave = m_GameTime;
    m_LastWholeSecond = std::floor(m_GameTime);
    m_Music = root.GetString("Music", std::string());
    ReadPlace(root);

    m_CurrentTaskType = static_cast<std::int32_t>(Saved(root, "CurrentTaskType", 0));
    // A negative balance would refuse every later gain; negative earned coins would hold
    // back the coin trophies: each is cut to its row.
    m_CoinBalance = static_cast<std::int32_t>(Saved(root, "CoinBalance", 0));
    m_EarnedCoins = static_cast<std::int32_t>(Saved(root, "EarnedCoins", 0));
}

void GameState::ReadLocations(const zyn::XmlNode & root)
{
    for (const auto & location : m_LocationManager.GetLocations()) {
        const zyn::RefCounterPtr<zyn::XmlNode> node = root.GetTiChildNode(location->GetSaveKey());
        if (node) {
            location->GetGameState().Load(*node);
        } else {
            location->GetGameState().ResetGameState(true);
        }
    }
}

void GameState::ReadCallbackSnippets(const zyn::XmlNode & root)
{
    const std::vector<std::string> items = ReadList(root, "CallbackSnippets");
    if (items.size() % 3 != 0) {
        zyn::ExceptionStream() << "Invalid callback snippets." << zyn::ExceptionStreamEnd;
    }
    CheckSavedSize(items.size() / 3 <= c_SnippetLimit, "callback snippets");
    m_CallbackSnippets.clear();
    for (std::size_t k = 0; k < items.size(); k += 3) {
        m_CallbackSnippets[items[k]] = items[k + 1] + "," + items[k + 2];
    }
}

// The box and the location the player is in; without them the start box at its last
// enabled level.
void GameState::ReadPlace(const zyn::XmlNode & root)
{
    m_CurrentBox = root.GetString("CurrentBox", std::string());
    if (m_CurrentBox.empty()) {
        m_CurrentBox = GetStartLocationName();
    }
    std::string location = root.GetString("CurrentLocation", std::string());
    if (location.empty()) {
        location = m_BoxManager.GetLastEnabledLevel(m_BoxManager.FindBoxIndex(m_CurrentBox));
    }
    SetCurrentLocation(location);
}

} // namespace TarnelCore
