#pragma once

#include "support/LocationData.h"

#include <string>
#include <vector>

namespace zyn::test {

// Pages of 3 x 3 thumbnails 200 x 150 apart, seen through the window from (100, 100) to
// (700, 550); the first thumbnail stands at (100, 100), 100 x 80.
constexpr char c_ChooseLevelProperties[] =
    "<ColumnsCount>3</ColumnsCount><RowsCount>3</RowsCount><XStep>200</XStep><YStep>150</YStep><StarStep>20</StarStep>"
    "<DotOffset>20</DotOffset><Window>100,700,100,550</Window>";

// What a test changes of the choose-box game data.
struct ChooseBoxOptions {
    // Boxes "box0", "box1", ... of two levels each; box 1 has a transparent margin of 50
    // pixels around its opaque 100 x 100 middle, the other pictures are opaque 200 x 200.
    int boxes = 3;
    // Tools "tool_3", "tool_4", ... of the tool table, tool_3 costing 1500 and the others 100.
    int tools = 2;
    // The "Properties" of the choose-box screen and of the tools shop.
    std::string chooseBoxProperties;
    std::string shopProperties;
    // Inside "GameParameters", beside "BoxUnlockCost".
    std::string parameters;
    // Inside "BoxUnlockCost", beside "Default" 12500.
    std::string unlockCosts;
    // The number of levels of box i, 2 where absent; the box names are boxPrefix + i.
    std::vector<int> levels;
    std::string boxPrefix = "box";
    // A level of the catalogue whose description is not written.
    std::string missingLevel;
    // The "Properties" of the choose-level screen.
    std::string chooseLevelProperties = c_ChooseLevelProperties;
    // More objects of the choose-level screen, type elements inside its "TObjects".
    std::string chooseLevelObjects;
};

// The place of the choose-box screen's dot and arrows in its 800 x 600 world; the current box
// stands at (300, 100), 200 x 200.
constexpr float c_DotLeft = 395.0f;
constexpr float c_DotTop = 400.0f;
constexpr float c_ArrowLeft = 390.0f;
constexpr float c_ArrowTop = 420.0f;

// Writes, in English, the choose-box screen "project/Screens/ChooseBox" (boxes 650 apart, a
// lock 40 x 40 at (80, 80) of its box, the unlock effects "first" and "second" of
// "fx/unlock.pyro", each a burst that has died away after 0.2 s, an "UnlockForCoins" button
// whose caption reads "Unlock {amount}"), the tools shop "project/Popups/ToolsShop" with its
// "NotEnoughCoins" message, the tutorial template "project/Screens/GameUI/TutorialPopup", the
// box catalogue (a box's picture is "gfx/" + its name), the tool table, the texts ("BoxNames/" of every box but the last, the tools'
// titles, the tutorials), the standard message popup of the framework with "," between
// thousands, a sound cue for "choose_menu", "location_locked", "location_unlocked" and
// "move_slidecontrol", and the pictures, drawn by ImageMagick. Beside it the choose-level
// screen "project/Screens/ChooseLevel": its samples (a level's thumbnail is "gfx/thumb_" + its
// name, each in its own colour; star pictures 10 x 10 at (5, 60) of the thumbnail, the stars'
// effects "gold" and "green" of "fx/star.pyro"), the mode slider at (100, 560), 220 wide with a
// thumb 20 wide, the mode check boxes and the texts of its tutorials.
// The colour of the thumbnail of a level of a box, as ImageMagick reads it.
std::string ThumbColour(int box, int level);

void WriteChooseBoxData(LocationDataFolder & data, const ChooseBoxOptions & options);

} // namespace zyn::test
