#pragma once

#include "engine/resources/TextMacros.h"
#include "engine/runtime/EventSource.h"
#include "engine/runtime/ProgressInfo.h"
#include "engine/runtime/RefCounter.h"
#include "game/flow/BoxManager.h"
#include "game/flow/GameStateEventSink.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LocationEventRelay.h"
#include "game/flow/LocationManager.h"
#include "game/locations/CheatToolState.h"
#include "game/locations/LocObjectFactory.h"
#include "game/locations/LocationEventSink.h"
#include "game/search/GameStar.h"
#include "game/tools/GameToolManager.h"
#include "game/trophies/TrophyList.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zyn {
class PlayerDataStorage;
}

namespace TarnelCore {

// Everything of a game in progress that outlives a level: the box and location the player
// is in, the flags and values the level scripts remember the story by, coins, play time,
// music, the scripts' callback snippets, the trophies and the tools, with the catalogues whose locations
// keep their own progress. It is saved as "save1" of the active player, the two saves before
// it kept as "save2" and "save3". Every change is reported to GameStateEventSink listeners.
class GameState : public virtual zyn::RefCounter,
                  public zyn::EventSourceT<GameStateEventSink>,
                  public zyn::StringUtilityT<char>::WildcardInfo,
                  public LocationEventSink,
                  public CheatToolState {
public:
    // Builds the catalogues and restarts the game. Throws what the catalogue readers throw.
    explicit GameState(zyn::ProgressInfo progress, const LocObjectFactory & factory = GameLocObjectFactory());
    ~GameState() override;
    GameState(const GameState &) = delete;
    GameState & operator=(const GameState &) = delete;

    // The star goals, in the order of the level's stars: frenzy, special search, expert time.
    using Stars = std::vector<zyn::RefCounterPtr<GameStar>>;

    LocationManager & GetLocationManager() { return m_LocationManager; }
    LevelManager & GetLevelManager() { return *m_pLevelManager; }
    BoxManager & GetBoxManager() { return m_BoxManager; }
    TrophyList & GetTrophyList() { return *m_pTrophyList; }
    GameToolManager & GetToolManager() { return *m_pToolManager; }
    const Stars & GetStars() const { return m_Stars; }
    Stars & GetStars() { return m_Stars; }
    // Subscribers hear the current location's events, whichever it is.
    LocationEventRelay & GetLocationRelay() { return m_Relay; }

    std::string GetCurrentLocationName() const { return m_CurrentLocationName; }
    const std::string & GetCurrentBox() const { return m_CurrentBox; }
    void SetCurrentBox(const std::string & box) { m_CurrentBox = box; }
    const std::string & GetNextLevelLocation() const { return m_NextLevelLocation; }
    void SetNextLevelLocation(const std::string & location) { m_NextLevelLocation = location; }
    bool IsNextLevelHighlightWay() const { return m_NextLevelHighlightWay; }
    void SetNextLevelHighlightWay(bool highlight) { m_NextLevelHighlightWay = highlight; }
    std::int32_t GetCurrentTaskType() const { return m_CurrentTaskType; }
    void SetCurrentTaskType(std::int32_t type) { m_CurrentTaskType = type; }
    bool IsCheatToolActive() const override { return m_CheatToolActive; }
    void SetCheatToolActive(bool active) { m_CheatToolActive = active; }
    bool IsSaveRequested() const { return m_SaveRequested; }
    void SetSaveRequested(bool requested) { m_SaveRequested = requested; }
    double GetGameTime() const { return m_GameTime; }
    double GetGameTimeAtLastSave() const { return m_GameTimeAtLastSave; }
    const std::string & GetMusic() const { return m_Music; }
    std::int32_t GetCoinBalance() const { return m_CoinBalance; }
    std::int32_t GetEarnedCoins() const { return m_EarnedCoins; }

    // What scripts may make the state keep, and so every saved game hold: flags, state values
    // (names and values together) and snippets. A saved game past them is damaged.
    static constexpr std::size_t c_StateFlagLimit = 4096;
    static constexpr std::size_t c_StateFlagBytesLimit = 256 << 10;
    static constexpr std::size_t c_StateValueBytesLimit = 1 << 20;
    static constexpr std::size_t c_SnippetLimit = 256;

    // Changing a flag logs and signals; setting it to what it is does nothing.
    void SetStateFlag(const std::string & name, bool value);
    bool GetStateFlag(const std::string & name) const;
    // A tip counts as shown, and its flag is set, only once a presented frame showed it; the
    // screen that offered it goes on calculating under the tip's loop meanwhile. A tip is up
    // while its loop runs, and is not offered again then. Not saved: no loop outlives the run.
    void SetTipUp(const std::string & flag, bool up);
    // Whether the tip of the flag is not to be offered: shown already, or up now.
    bool IsTipShownOrUp(const std::string & flag) const;
    // An empty value removes the name. Nothing happens only when the name holds exactly
    // that value, so clearing an absent value still logs and signals.
    void SetStateValue(const std::string & name, const std::string & value);
    // "" for an absent name.
    std::string GetStateValue(const std::string & name) const;
    // The bytes of the names and values of all state values together.
    std::size_t GetStateValueBytes() const { return m_StateValueBytes; }
    std::size_t GetStateFlagCount() const { return m_StateFlags.size(); }
    // The bytes of the names of all flags together.
    std::size_t GetStateFlagBytes() const { return m_StateFlagBytes; }
    // A text macro "{NAME}" (or a bare NAME) stands for the state value NAME; false when
    // that is empty, which leaves the macro in the text.
    bool GetWildcardValue(const std::string & wildcard, std::string & value) const override;

    // Never fails: a name of no location leaves no location current.
    void SetCurrentLocation(const std::string & name);
    // Throws when no location is current.
    Location & GetCurrentLocation() const;
    // Null when no location is current.
    Location * FindCurrentLocation() const { return m_pCurrentLocation.Get(); }
    // Marks exactly the passages that lead to the next level's location while its way is
    // to be highlighted.
    void RefreshWayHighlight(Location & location) const;

    void SetMusic(const std::string & music);

    // A snippet names a piece of another level's script: "--[[snippet NAME" in the level
    // of that location.
    void AddCallbackSnippet(const std::string & name, const std::string & location, const std::string & level);
    void RemoveCallbackSnippet(const std::string & name);
    bool GetCallbackSnippetScript(const std::string & name, std::string & script) const;
    bool HasCallbackSnippet(const std::string & name) const { return m_CallbackSnippets.count(name) != 0; }
    // The location and level whose script holds the snippet; false when it names none.
    bool GetCallbackSnippetLevel(const std::string & name, std::string & location, std::string & level) const;
    // In ascending order.
    void GetCallbackSnippetNames(std::vector<std::string> & names) const;

    // Null when there is none.
    LevelScript * FindLevelScript(const std::string & location, const std::string & level) const;
    // The override while one is set; else the current location's current level; null
    // without a current location or such a level.
    zyn::RefCounterPtr<LevelScript> GetCurrentLevelScript() const;
    // While an override is set the game is played outside the saved game: nothing is saved.
    // Clearing it reloads the saved game (its errors are ignored).
    void SetLevelScriptOverride(LevelScript * script);
    bool HasLevelScriptOverride() const { return m_pLevelScriptOverride.Get() != nullptr; }

    // Signals the game time at most once per call, whenever a whole second has passed
    // since the last signal.
    void AddGameTime(float seconds);
    // Refuses (false) a zero change and one that would take the balance below 0. A gain
    // adds to the balance and to the earned coins, each stopping at the largest int32, and
    // is signalled as asked.
    bool ChangeCoins(std::int32_t delta);
    // Coins that a cheat grants: the balance grows up to the largest int32, the earned coins
    // stay, and the change is signalled as a cheat's. Refuses (false) a balance below 0.
    bool AddCheatCoins(std::int32_t delta);

    // A new game: locations, flags, values and snippets cleared, every box unlocked, the
    // start location current. Coins stay; trophies and tools stay unless full.
    void RestartGame(bool full);
    // As a full restart, but the tools stay, the boxes are reset rather than unlocked.
    void ResetGameState();

    // Writes the newest generation of the active player, keeping the two before it. A
    // generation whose file is there but cannot be opened is never touched: the state goes to
    // the first of the others, and the shift skips it. The new document is written whole
    // before the older generations move, so a failed save loses nothing; it throws an
    // Exception for the player that names their folder and the system's reason, also when
    // no generation can be written.
    void SaveGameState();
    // The newest generation that loads; with none, a new game at the start amount of coins.
    // A generation, or the player's folder, that is there but cannot be opened is not
    // damaged: it is skipped and kept as it is, and the answer tells the player which, why,
    // its owner and rights, whether this game can be saved and how to get it back ("" when
    // everything could be opened). When no generation loads and none was unopenable, the
    // game is started anew and the last generation's exception thrown on.
    std::string LoadGameState();
    // Whether the last LoadGameState found saved games it could not open and none it could
    // load: the new game then stands in for progress that is there, not for a fresh start.
    bool IsSavedGameUnread() const { return m_SavedGameUnread; }
    // Reads one generation; throws on a damaged one, leaving a partly changed state.
    void LoadGameStateImpl(const std::string & name, const zyn::PlayerDataStorage & storage);
    bool HasSavedGame() const;

    void OnObjectChanged(Location & location, LocObject & object) override;

private:
    struct RestartSteps;
    void Restart(const RestartSteps & steps);
    // A player without a readable saved game starts with none of the coins that the state
    // held for the player before.
    void StartNewGame();
    void DetachCurrentLocation();
    void SetFirstLevel(Location & location);
    void ReadState(const zyn::XmlNode & root);
    void ReadLocations(const zyn::XmlNode & root);
    void ReadCallbackSnippets(const zyn::XmlNode & root);
    void ReadPlace(const zyn::XmlNode & root);
    void WriteState(zyn::XmlNode & root) const;

    LocationManager m_LocationManager;
    zyn::RefCounterPtr<LevelManager> m_pLevelManager;
    BoxManager m_BoxManager;
    std::string m_CurrentBox;
    std::string m_CurrentLocationName;
    zyn::RefCounterPtr<Location> m_pCurrentLocation;
    LocationEventRelay m_Relay;
    std::set<std::string> m_StateFlags;
    std::size_t m_StateFlagBytes = 0;
    std::set<std::string> m_TipsUp;
    std::map<std::string, std::string> m_StateValues;
    std::size_t m_StateValueBytes = 0;
    bool m_SavedGameUnread = false;
    zyn::RefCounterPtr<TrophyList> m_pTrophyList;
    zyn::RefCounterPtr<GameToolManager> m_pToolManager;
    Stars m_Stars;
    std::string m_NextLevelLocation;
    bool m_NextLevelHighlightWay = false;
    std::map<std::string, std::string> m_CallbackSnippets;
    bool m_CheatToolActive = false;
    double m_GameTime = 0.0;
    double m_LastWholeSecond = 0.0;
    zyn::RefCounterPtr<LevelScript> m_pLevelScriptOverride;
    bool m_SaveRequested = false;
    double m_GameTimeAtLastSave = -1000.0;
    std::string m_Music;
    std::int32_t m_CurrentTaskType = 0;
    std::int32_t m_CoinBalance = 0;
    std::int32_t m_EarnedCoins = 0;
};

} // namespace TarnelCore
