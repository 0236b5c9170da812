#pragma once

#include "support/LocationData.h"

#include <string>
#include <vector>

namespace zyn::test {

// The catalogues of a small game in a location data folder. "xml/locations.xml" starts in
// "forest" and holds two boxes of three levels: forest with glade, creek (which holds the
// nested entry pool) and cave; harbour with pier, lighthouse and market. "Locations" and
// "LocationX" elements beside the entries hold entries that do not count. Every entry has a
// plain description (folders only, so the game's factory builds it) except market.
// "xml/levels" with "xml/text_levels" gives glade its "~init", "WordListLevel" (with a
// "CheatLuaScript") and "PictureListLevel", and creek a word task in "Level_word".
void WriteCatalogueData(LocationDataFolder & folder);

// The catalogue's names, each entry before its children.
std::vector<std::string> CatalogueNames();
// A description that the game's factory builds: a folder with a close-up.
void WritePlainLocation(LocationDataFolder & folder, const std::string & name);
// The body of "xml/locations.xml" as written by WriteCatalogueData.
std::string CatalogueLocationsBody();
// "xml/levels.xml" and "xml/text_levels.xml" with the bodies given, each inside a root
// element "Levels".
void WriteLevelDocuments(LocationDataFolder & folder, const std::string & levels, const std::string & texts);

} // namespace zyn::test
