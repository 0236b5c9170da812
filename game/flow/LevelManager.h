#pragma once

#include "engine/runtime/ProgressInfo.h"
#include "engine/runtime/RefCounter.h"
#include "game/flow/LevelScript.h"
#include "game/flow/LocationManager.h"

#include <map>
#include <string>
#include <vector>

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

// The levels of every location, from "xml/levels" and its text twin "xml/text_levels",
// which carries an element of the same name at the same place for every element of the
// first. Levels that a location lacks can be added with generated names.
class LevelManager : public zyn::RefCounter {
public:
    using Levels = std::vector<zyn::RefCounterPtr<LevelScript>>;

    // Loads the catalogue.
    explicit LevelManager(const zyn::ProgressInfo & progress);

    // Reads both documents anew; without either, the catalogue is empty. A structure that
    // breaks a required rule throws the XML node error and leaves the catalogue empty.
    void Load(const zyn::ProgressInfo & progress);

    // The first level of the name in the location, or null.
    LevelScript * FindLevelScript(const std::string & location, const std::string & level) const;
    // The first level of the name, locations taken in ascending name order.
    bool FindLevel(const std::string & level, std::string & location, LevelScript *& script) const;
    // A new level without task or scripts, named NewLevelName, at the end of the location's
    // list.
    LevelScript & AddLevel(const std::string & location);
    // "N_level" for the smallest N from 1 that no level of the location bears.
    std::string NewLevelName(const std::string & location) const;

    const std::map<std::string, Levels> & GetLocations() const { return m_Locations; }

    // Warns of every LocationName that names none of the locations: its levels are never
    // played, and the location plays the game's own level in their place.
    void WarnOfUnknownLocations(const LocationList & locations) const;

private:
    void ReadLocation(const zyn::XmlNode & location, const zyn::XmlNode & text);

    std::map<std::string, Levels> m_Locations;
};

} // namespace TarnelCore
