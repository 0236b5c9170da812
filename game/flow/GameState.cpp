/*
 * Keeps the game-wide state that outlives a level and reports each change to GameStateEventSink
 * listeners through Signal. Flags and values are held in sets and maps whose byte totals are kept
 * in step on every change, so each setter first checks whether anything changes at all. The
 * current location is wired to m_Relay, and the relay to this object, so that any object change in
 * the current location re-marks its passages. Restarts and resets share one Restart routine,
 * driven by a RestartSteps record, which clears the state, then reselects the start location and
 * its first level, then sets the boxes' locks.
 */
#include "game/flow/GameState.h"

#include "engine/runtime/CountSum.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/LuaSnippet.h"
#include "engine/runtime/StringUtils.h"
#include "game/flow/LocationTree.h"
#include "game/locations/LocFindObjectsOperations.h"
#include "game/locations/LocPassage.h"
#include "game/locations/Location.h"
#include "game/search/GameStarExpertTime.h"
#include "game/search/GameStarFrenzy.h"
#include "game/search/GameStarSpecialSearch.h"

#include <cmath>

namespace TarnelCore {
namespace {

// Prefix of the per-box flags that Restart sets when no saved game exists.
const char c_UnlockShownPrefix[] = "UnlockShown_";

void LogInfo(const std::string & line)
{
    // Every BEGIN/END trace of this file goes to the framework log as an Info record.
    zyn::WriteFrameworkRecord(zyn::e_LogRecord::Info, line);
}

} // namespace

// What distinguishes a restart from a reset.
struct GameState::RestartSteps {
    // Written to the log before anything is reset.
    const char * beginLine;
    const char * endLine;
    // Whether the trophy list is reset.
    bool clearTrophies;
    // Whether the tool manager is reset.
    bool resetTools;
    // Whether every box is unlocked.
    bool unlockBoxes;
    // Whether every box is reset after the start location's first level is chosen.
    bool resetBoxes;
};

// The catalogues take 98%, 1% and 1% of the progress. m_BoxManager keeps a reference to
// m_LocationManager, which is declared, and so built, before it.
GameState::GameState(zyn::ProgressInfo progress, const LocObjectFactory & factory)
    : m_LocationManager(progress.GetSubProgress(0.0f, 0.98f, "LocationManager"), factory),
      m_pLevelManager(new LevelManager(progress.GetSubProgress(0.98f, 0.99f, "LevelManager"))),
      m_BoxManager(progress.GetSubProgress(0.99f, 1.0f, "BoxManager"), m_LocationManager),
      m_pTrophyList(new TrophyList),
      m_pToolManager(new GameToolManager(*this)),
      m_Stars{new GameStarFrenzy(*this), new GameStarSpecialSearch(*this), new GameStarExpertTime(*this)}
{
    m_pLevelManager->WarnOfUnknownLocations(m_LocationManager.GetLocations());
    RestartGame(true);
    // Subscribing to the relay comes last, after the restart has already attached the start
    // location to the relay.
    m_Relay.AddSink(*this);
}

GameState::~GameState()
{
    // Removes both links, so neither the relay nor the location keeps pointing here.
    m_Relay.RemoveSink(*this);
    if (m_pCurrentLocation) {
        m_pCurrentLocation->RemoveSink(m_Relay);
    }
}

void GameState::SetStateFlag(const std::string & name, bool value)
{
    // Without this check, setting a present flag again would add its name's bytes twice.
    if (GetStateFlag(name) == value) {
        return;
    }
    if (value) {
        m_StateFlags.insert(name);
        m_StateFlagBytes += name.size();
    } else {
        m_StateFlags.erase(name);
        m_StateFlagBytes -= name.size();
    }
    LogInfo("END GameState::SetStateFlag: " + name + (value ? " 1" : " 0"));
    Signal(&GameStateEventSink::OnStateFlagChanged, *this, name);
}

bool GameState::GetStateFlag(const std::string & name) const
{
    return m_StateFlags.count(name) != 0;
}

void GameState::SetTipUp(const std::string & flag, bool up)
{
    if (up) {
        m_TipsUp.insert(flag);
    } else {
        m_TipsUp.erase(flag);
    }
}

bool GameState::IsTipShownOrUp(const std::string & flag) const
{
    return GetStateFlag(flag) || m_TipsUp.count(flag) != 0;
}

void GameState::SetStateValue(const std::string & name, const std::string & value)
{
    const auto found = m_StateValues.find(name);
    if (found != m_StateValues.end() && found->second == value) {
        return;
    }
    if (found != m_StateValues.end()) {
        // Subtracts the old pair's bytes before adding the new pair's. For example, "k"="ab"
        // counts 3 bytes, and changing it to "xyz" gives 3 - 3 + 4 = 4.
        m_StateValueBytes -= name.size() + found->second.size();
    }
    if (value.empty()) {
        m_StateValues.erase(name);
    } else {
        m_StateValues[name] = value;
        m_StateValueBytes += name.size() + value.size();
    }
    LogInfo("END GameState::SetStateValue: " + name + " = " + value);
    Signal(&GameStateEventSink::OnStateValueChanged, *this, name);
}

std::string GameState::GetStateValue(const std::string & name) const
{
    const auto found = m_StateValues.find(name);
    return found == m_StateValues.end() ? std::string() : found->second;
}

bool GameState::GetWildcardValue(const std::string & wildcard, std::string & value) const
{
    // "{GOLD}" reads the value GOLD. "{}" reads the empty name, and a lone "{" is taken as it is.
    const bool braced = wildcard.size() >= 2 && wildcard.front() == '{' && wildcard.back() == '}';
    value = GetStateValue(braced ? wildcard.substr(1, wildcard.size() - 2) : wildcard);
    return !value.empty();
}

void GameState::SetCurrentLocation(const std::string & name)
{
    LogInfo("BEGIN GameState::SetCurrentLocation: " + name);
    // Listeners get the old location, which may be null, before anything changes.
    Signal(&GameStateEventSink::OnLocationLeaving, *this, m_pCurrentLocation.Get());
    // The name is kept even when no location bears it, so GetCurrentLocation can name it in its
    // exception.
    m_CurrentLocationName = name;
    if (m_pCurrentLocation) {
        // Detaching before attaching means the relay only ever carries one location's events.
        m_pCurrentLocation->RemoveSink(m_Relay);
    }
    m_pCurrentLocation = m_LocationManager.FindLocation(name);
    if (m_pCurrentLocation) {
        // The marks are set before listeners learn of the entry.
        RefreshWayHighlight(*m_pCurrentLocation);
        m_pCurrentLocation->AddSink(m_Relay);
        Signal(&GameStateEventSink::OnLocationEntered, *this, *m_pCurrentLocation);
    }
    LogInfo("END GameState::SetCurrentLocation: " + name);
}

Location & GameState::GetCurrentLocation() const
{
    if (!m_pCurrentLocation) {
        zyn::ExceptionStream() << "There is no location with name: '" << m_CurrentLocationName << "'."
                               << zyn::ExceptionStreamEnd;
    }
    return *m_pCurrentLocation;
}

void GameState::RefreshWayHighlight(Location & location) const
{
    LocFindObjectsByTypeOperation passages(LocObjectPassage);
    location.Accept(passages, false);
    for (const auto & object : passages.GetObjects()) {
        if (auto * passage = dynamic_cast<LocPassage *>(object.Get())) {
            // Unmarks every other passage as well, so turning the highlight off clears any earlier
            // marks.
            passage->SetMarked(m_NextLevelHighlightWay && passage->GetGotoLocation() == m_NextLevelLocation);
        }
    }
}

void GameState::OnObjectChanged(Location & location, LocObject & /*object*/)
{
    // Reached through m_Relay, so any object change in the current location re-marks its passages.
    RefreshWayHighlight(location);
}

void GameState::SetMusic(const std::string & music)
{
    if (music == m_Music) {
        return;
    }
    m_Music = music;
    Signal(&GameStateEventSink::OnMusicChanged, *this, m_Music);
}

void GameState::AddCallbackSnippet(const std::string & name, const std::string & location, const std::string & level)
{
    // Re-adding a name signals its removal first and then its addition.
    RemoveCallbackSnippet(name);
    m_CallbackSnippets[name] = location + "," + level;
    Signal(&GameStateEventSink::OnCallbackSnippetAdded, *this, name);
}

void GameState::RemoveCallbackSnippet(const std::string & name)
{
    if (m_CallbackSnippets.erase(name) != 0) {
        Signal(&GameStateEventSink::OnCallbackSnippetRemoved, *this, name);
    }
}

bool GameState::GetCallbackSnippetLevel(const std::string & name, std::string & location, std::string & level) const
{
    const auto found = m_CallbackSnippets.find(name);
    if (found == m_CallbackSnippets.end()) {
        return false;
    }
    std::vector<std::string> parts;
    // A comma inside the location or level name splits the entry into more than two parts, and the
    // lookup then fails.
    zyn::SplitString(found->second, parts, ',');
    if (parts.size() != 2) {
        return false;
    }
    location = parts[0];
    level = parts[1];
    return true;
}

bool GameState::GetCallbackSnippetScript(const std::string & name, std::string & script) const
{
    std::string location;
    std::string levelName;
    if (!GetCallbackSnippetLevel(name, location, levelName)) {
        return false;
    }
    const LevelScript * level = FindLevelScript(location, levelName);
    // False also when the level exists but its script holds no such snippet.
    return level && zyn::ExtractLuaSnippet(name, level->GetLuaScript(), script);
}

void GameState::GetCallbackSnippetNames(std::vector<std::string> & names) const
{
    // Appends to names without clearing them first.
    for (const auto & snippet : m_CallbackSnippets) {
        names.push_back(snippet.first);
    }
}

LevelScript * GameState::FindLevelScript(const std::string & location, const std::string & level) const
{
    return m_pLevelManager->FindLevelScript(location, level);
}

zyn::RefCounterPtr<LevelScript> GameState::GetCurrentLevelScript() const
{
    if (!m_pCurrentLocation) {
        return nullptr;
    }
    // An override counts only while a location is current.
    if (m_pLevelScriptOverride) {
        return m_pLevelScriptOverride;
    }
    return FindLevelScript(m_pCurrentLocation->GetName(), m_pCurrentLocation->GetGameState().GetCurrentLevel());
}

void GameState::SetLevelScriptOverride(LevelScript * script)
{
    m_pLevelScriptOverride = script;
    if (m_pLevelScriptOverride) {
        return;
    }
    // Only zyn::Exception is swallowed; any other exception still propagates.
    try {
        LoadGameState();
    } catch (const zyn::Exception &) {
    }
}

void GameState::AddGameTime(float seconds)
{
    m_GameTime += seconds;
    // For example, 0.6 + 0.6 = 1.2 signals and stores 1, 1.7 does not signal, and 2.1 signals and
    // stores 2. A single jump from 0 to 3.5 signals once and stores 3.
    if (m_GameTime - m_LastWholeSecond < 1.0) {
        return;
    }
    m_LastWholeSecond = std::floor(m_GameTime);
    Signal(&GameStateEventSink::OnGameTimeChanged, *this, m_GameTime);
}

bool GameState::ChangeCoins(std::int32_t delta)
{
    // The sum is widened so that a check such as 5 + (-10) = -5 cannot overflow an int32.
    if (delta == 0 || std::int64_t(m_CoinBalance) + delta < 0) {
        return false;
    }
    m_CoinBalance = zyn::CountSum(m_CoinBalance, delta);
    if (delta > 0) {
        m_EarnedCoins = zyn::CountSum(m_EarnedCoins, delta);
    }
    CoinChange change;
    change.delta = delta;
    Signal(&GameStateEventSink::OnCoinBalanceChanged, *this, change);
    return true;
}

bool GameState::AddCheatCoins(std::int32_t delta)
{
    // Unlike ChangeCoins, this accepts a zero delta, which is still signalled.
    if (std::int64_t(m_CoinBalance) + delta < 0) {
        return false;
    }
    m_CoinBalance = zyn::CountSum(m_CoinBalance, delta);
    CoinChange change;
    change.delta = delta;
    change.cheat = true;
    Signal(&GameStateEventSink::OnCoinBalanceChanged, *this, change);
    return true;
}

void GameState::RestartGame(bool full)
{
    // Trophies and tools are reset only when full is true; boxes are unlocked and not reset.
    Restart({"BEGIN GameState::RestartGame.", "END GameState::RestartGame.", full, full, true, false});
}

void GameState::ResetGameState()
{
    // Clears the trophies, keeps the tools, leaves the boxes' locks as they are and resets every
    // box.
    Restart({"BEGIN GameState::RsetGameState.", "END GameState::ResetGameState.", true, false, false, true});
}

void GameState::Restart(const RestartSteps & steps)
{
    LogInfo(steps.beginLine);
    // Done first, so the location resets below do not reach the relay.
    DetachCurrentLocation();
    for (const auto & location : m_LocationManager.GetLocations()) {
        location->GetGameState().ResetGameState(true);
    }
    // m_TipsUp, the coin balance and the earned coins are not cleared here.
    m_StateFlags.clear();
    m_StateFlagBytes = 0;
    m_StateValues.clear();
    m_StateValueBytes = 0;
    m_Music.clear();
    if (steps.clearTrophies) {
        m_pTrophyList->ResetTrophies();
    }
    if (steps.resetTools) {
        m_pToolManager->Reset();
    }

    const std::string start = GetStartLocationName();
    // The current box starts as the start location's name.
    m_CurrentBox = start;
    SetCurrentLocation(start);

    const int boxes = m_BoxManager.GetBoxCount();
    if (steps.unlockBoxes) {
        for (int box = 0; box < boxes; ++box) {
            m_BoxManager.SetBoxUnlocked(box, true);
        }
    }
    if (!HasSavedGame()) {
        for (int box = 0; box < boxes; ++box) {
            // The flag is set to each box's lock state as it is now, after the optional unlock
            // above.
            SetStateFlag(c_UnlockShownPrefix + m_BoxManager.GetBoxName(box), m_BoxManager.IsBoxUnlocked(box));
            m_BoxManager.ResetBox(box);
        }
    }
    if (m_pCurrentLocation) {
        // For ResetGameState this runs before the box reset loop below.
        SetFirstLevel(*m_pCurrentLocation);
    }
    if (steps.resetBoxes) {
        for (int box = 0; box < boxes; ++box) {
            m_BoxManager.ResetBox(box);
        }
    }

    m_NextLevelLocation.clear();
    m_NextLevelHighlightWay = false;
    m_CallbackSnippets.clear();
    m_pLevelScriptOverride = nullptr;
    m_GameTime = 0.0;
    m_LastWholeSecond = 0.0;
    m_CheatToolActive = false;
    // A negative value that no elapsed game time could reach.
    m_GameTimeAtLastSave = -1000.0;
    m_SaveRequested = false;
    m_CurrentTaskType = 0;
    // Listeners hear of the reset only once every field is back to its starting value.
    Signal(&GameStateEventSink::OnGameStateReset, *this);
    LogInfo(steps.endLine);
}

void GameState::DetachCurrentLocation()
{
    if (m_pCurrentLocation) {
        m_pCurrentLocation->RemoveSink(m_Relay);
    }
    m_pCurrentLocation = nullptr;
    // With the name cleared, GetCurrentLocation's exception reports ''.
    m_CurrentLocationName.clear();
}

void GameState::SetFirstLevel(Location & location)
{
    std::string first;
    const auto levels = m_pLevelManager->GetLocations().find(location.GetName());
    if (levels != m_pLevelManager->GetLocations().end()) {
        for (const auto & level : levels->second) {
            // The init level is skipped. When a location has no levels, or only the init level,
            // the current level becomes "".
            if (level->GetName() != LevelScript::c_InitLevel) {
                first = level->GetName();
                break;
            }
        }
    }
    location.GetGameState().SetCurrentLevel(first);
}

} // namespace TarnelCore
