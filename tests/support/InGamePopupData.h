#pragma once

#include "support/LocationData.h"

#include <string>

namespace zyn::test {

// The colours that the popups of WriteInGamePopupData draw, for screenshots.
constexpr unsigned char c_TutorialGreen = 200;

// Writes into the data folder, in English, what the in-game popups read: the descriptions of
// the tutorial popup ("project/Screens/GameUI/TutorialPopup", 200 units wide with a green
// top, the arrows "ArrowM0", "Arrow0M", "ArrowPP" disabled and the check box "DontShow"), the
// loading text, the click penalty popup (its "Message" shows "Wait {n}") and the level solved
// popup (stars 1 and 2 with "Won" and "NotWon" texts, star 1 yellow, star 3 without them; a
// time bar 200 x 20), the tutorial texts "Tutorial/hello" and "Tutorial/other", the pictures
// and the fixed font, and an empty framework document. parameters goes into the project
// settings' root beside them (e.g. "<GameParameters>...</GameParameters>").
void WriteInGamePopupData(LocationDataFolder & data, const std::string & parameters = std::string());

} // namespace zyn::test
