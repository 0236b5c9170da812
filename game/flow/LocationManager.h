#pragma once

#include "engine/runtime/ProgressInfo.h"
#include "engine/runtime/RefCounter.h"
#include "game/locations/LocObjectFactory.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"

#include <string>
#include <vector>

namespace TarnelCore {

using LocationList = std::vector<zyn::RefCounterPtr<Location>>;

// Every location of the game, built once at start-up and kept for the whole run: one for
// each catalogue entry that has a description, in catalogue order, all sharing one
// vocabulary.
class LocationManager {
public:
    // Throws the catalogue's and the locations' exceptions; factory makes the objects.
    explicit LocationManager(const zyn::ProgressInfo & progress,
                             const LocObjectFactory & factory = GameLocObjectFactory());
    LocationManager(const LocationManager &) = delete;
    LocationManager & operator=(const LocationManager &) = delete;

    // The first location of the name, or null.
    zyn::RefCounterPtr<Location> FindLocation(const std::string & name) const;

    const LocationList & GetLocations() const { return m_Locations; }
    LocVocabulary & GetVocabulary() const { return *m_pVocabulary; }

private:
    zyn::RefCounterPtr<LocVocabulary> m_pVocabulary;
    LocationList m_Locations;
};

// The name of the location after the named one, the first one's after the last; "" when the
// name is not in the list.
std::string NextLocationName(const LocationList & locations, const std::string & name);

} // namespace TarnelCore
