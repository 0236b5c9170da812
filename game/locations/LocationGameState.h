#pragma once

#include "engine/runtime/RefCounter.h"
#include "game/locations/LevelGameState.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

class LocDisclosure;
class Location;

// The progress kept for one location in the player's game: its current level, the running
// search, the exit block that scripts set, whether it can be played and the record of every
// level played in it. A part of its location.
class LocationGameState {
public:
    using LevelStates = std::map<std::string, zyn::RefCounterPtr<LevelGameState>>;
    using Disclosures = std::vector<zyn::RefCounterPtr<LocDisclosure>>;

    explicit LocationGameState(Location & owner);
    ~LocationGameState();
    LocationGameState(const LocationGameState &) = delete;
    LocationGameState & operator=(const LocationGameState &) = delete;

    Location & GetOwner() const { return m_Owner; }

    const std::string & GetCurrentLevel() const { return m_CurrentLevel; }
    void SetCurrentLevel(const std::string & level) { m_CurrentLevel = level; }
    // While a hidden-object task runs, passages refuse to leave and the hover prefers
    // search objects.
    bool IsSearchInProgress() const { return m_SearchInProgress; }
    void SetSearchInProgress(bool inProgress) { m_SearchInProgress = inProgress; }
    bool IsExitBlocked() const { return m_ExitBlocked; }
    // argument: the first argument of the block; allowedExit: the only location a passage
    // may still lead to.
    void SetExitBlock(const std::string & argument, const std::string & allowedExit)
    {
        m_ExitBlocked = true;
        m_ExitBlockArgument = argument;
        m_AllowedExit = allowedExit;
    }
    void RemoveExitBlock()
    {
        m_ExitBlocked = false;
        m_ExitBlockArgument.clear();
        m_AllowedExit.clear();
    }
    const std::string & GetExitBlockArgument() const { return m_ExitBlockArgument; }
    const std::string & GetAllowedExit() const { return m_AllowedExit; }
    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

    // Resets the objects, the search flag, the exit block and the particles and lets the
    // disclosures go; full also forgets the current level and every level's record.
    void ResetGameState(bool full);
    // The record of the level, made empty on first use.
    LevelGameState & GetLevelGameState(const std::string & level);
    // The record of the current level, made empty on first use.
    LevelGameState & GetCurrentLevelGameState() { return GetLevelGameState(m_CurrentLevel); }
    const LevelStates & GetLevelStates() const { return m_LevelStates; }

    // The disclosures that scripts may make in one location; far more than a scene shows.
    static constexpr std::size_t c_DisclosureLimit = 64;
    // A new closed disclosure of the owner in place of the first one of that name; kind: 0
    // close-up, 1 movable, 2 cover.
    LocDisclosure & CreateDisclosure(const std::string & name, int kind);
    // The first disclosure of that name, or null.
    LocDisclosure * FindDisclosure(const std::string & name) const;
    const Disclosures & GetDisclosures() const { return m_Disclosures; }

    // The location's element of the saved game: "CurrentLevel", "LevelStates" with a "Level"
    // per record in name order, and "IsEnabled" only while enabled.
    void Save(zyn::XmlNode & node) const;
    // Replaces the current level, the records and the enabled flag, and lifts the exit
    // block. A "Level" without "LevelName" throws.
    void Load(const zyn::XmlNode & node);

private:
    Disclosures::const_iterator FindDisclosureEntry(const std::string & name) const;

    Location & m_Owner;
    std::string m_CurrentLevel;
    bool m_SearchInProgress = false;
    bool m_ExitBlocked = false;
    std::string m_ExitBlockArgument;
    std::string m_AllowedExit;
    LevelStates m_LevelStates;
    bool m_Enabled = false;
    Disclosures m_Disclosures;
};

} // namespace TarnelCore
