#pragma once

#include <string>

namespace zyn::test {

class LocationDataFolder;

// "xml/project.xml" whose "Trophies" holds the body, and whatever else the project needs.
std::string TrophiesProject(const std::string & trophies, const std::string & rest = std::string());

// A trophy element: its name with the given keys inside ("<HOCount>3</HOCount>").
std::string Trophy(const std::string & name, const std::string & keys = std::string());

// A game of boxes "box0", "box1", ... of levels "box0_level0", "box0_level1", ..., every one a
// plain location, the first level the start location; no level scripts.
void WriteBoxCatalogue(LocationDataFolder & folder, int boxes, int levelsPerBox);

// The name of a level of that catalogue.
std::string BoxLevelName(int box, int level);

} // namespace zyn::test
