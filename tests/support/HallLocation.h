#pragma once

#include "support/LocationData.h"

#include <string>

namespace TarnelCore {
class LocPassage;
class Location;
} // namespace TarnelCore

namespace zyn::test {

// The world of the hall: 400 x 300.
constexpr int c_HallWidth = 400;
constexpr int c_HallHeight = 300;
// Where the door and the arch stand, and the size of every small object picture.
constexpr int c_DoorLeft = 200;
constexpr int c_DoorTop = 100;
constexpr int c_ArchLeft = 300;
constexpr int c_ArchTop = 100;
constexpr int c_PassageWidth = 80;
constexpr int c_PassageHeight = 160;
constexpr int c_SmallSize = 20;
// One frame of the door's opening animation.
constexpr float c_SwingFrameTime = 0.25f;

// The hall, every picture drawn by ImageMagick into gfx/: a grey wall; the close-up's knob
// (opener), cross (closer), note and pen; the movable piece's books and its lever (opener);
// the cover's cloth and its latch (closer); the passage "door" (ExtractId 20) with an "open"
// Image child that holds the three-frame Animation "swing" (ExtractId 21; red, green, blue,
// c_SwingFrameTime each) and a "closed" Image child, leading to "garden" with the cursor
// "cursor_up"; and the passage "arch" (ExtractId 22) without children, initially open,
// leading to "cellar" with the cursor "cursor_up". Also the second location "garden", the
// project texts with "LocationNames/loc_garden" = "Garden", "ObjectFadeDuration" 0.5 and the
// location screen's effect object "ActivePassage" (a TImage of gfx/marker, "Size" 40);
// projectBody goes into the project settings beside them. Throws when a picture cannot be
// drawn.
void WriteHallLocation(LocationDataFolder & data, const std::string & projectBody = std::string());

// The hall's disclosures as "CreateDisclosure" makes them: the close-up "drawer" (objects
// note and pen, opener knob, closer cross, "center_master=note"), the movable "shelf"
// (books, opener lever) and the cover "blanket" (cloth, closer latch).
void CreateHallDisclosures(TarnelCore::Location & hall);

// The passage of the hall's first level folder that has the name; throws when there is none.
TarnelCore::LocPassage & HallPassage(const TarnelCore::Location & hall, const std::string & name);

} // namespace zyn::test
