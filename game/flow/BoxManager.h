#pragma once

#include "engine/runtime/ProgressInfo.h"
#include "game/flow/LocationTreeEntry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TarnelCore {

class Location;
class LocationManager;

// The boxes of levels: the catalogue's top-level entries, whose children are the box's
// levels. Whether a box or level can be played lives in the enabled flag of the location of
// that name; a box is unlocked when its own location is. Names that no built location bears
// read as locked and are skipped.
class BoxManager {
public:
    static constexpr int c_AllBoxes = -1;

    // Reads the default catalogue.
    BoxManager(const zyn::ProgressInfo & progress, const LocationManager & locations);
    BoxManager(const BoxManager &) = delete;
    BoxManager & operator=(const BoxManager &) = delete;

    // An index outside the list names no box: its name and picture are "", it has no
    // levels, reads as locked, costs nothing and cannot be unlocked.
    int GetBoxCount() const { return static_cast<int>(m_Boxes.size()); }
    std::string GetBoxName(int index) const;
    // The picture object that the choose-box screen shows.
    std::string GetBoxImageName(int index) const;
    std::vector<std::string> GetBoxLevels(int index) const;
    // -1 when no box bears the name.
    int FindBoxIndex(const std::string & name) const;

    // c_AllBoxes asks whether every box is unlocked.
    bool IsBoxUnlocked(int index) const;
    // Unlocking enables the box and its first level; locking disables all its levels.
    void SetBoxUnlocked(int index, bool unlocked);
    // "project/GameParameters/BoxUnlockCost/" + the box name, else its "Default", else 0.
    std::int32_t GetBoxUnlockCost(int index) const;
    // The stars reached in the picture-list and word-list levels of an unlocked box's
    // enabled levels; both 0 for a locked box.
    void GetBoxLevelCounts(int index, std::int32_t & pictureListTotal, std::int32_t & wordListTotal) const;
    // Every level of every box holds all its stars in both modes: the word lists' stars
    // alone are half of the game's, and so are the picture lists'.
    bool HasEveryStar() const;
    // The last level in catalogue order whose location is enabled; "" when none.
    std::string GetLastEnabledLevel(int index) const;
    // Every level forgets its progress; only the first stays enabled, and only while the box
    // is unlocked.
    void ResetBox(int index);

private:
    const LocationTreeEntry * FindBox(int index) const;
    // The location of the box's own name, or null.
    Location * FindBoxLocation(int index) const;
    Location * FindLocation(const std::string & name) const;

    LocationTreeEntry::Children m_Boxes;
    const LocationManager & m_Locations;
};

} // namespace TarnelCore
