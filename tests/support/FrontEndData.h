#pragma once

#include "support/LocationData.h"

#include <string>

namespace zyn::test {

// The trophies "T0", "T1", ... of the front end's data, shown in its trophy room.
constexpr int c_FrontEndTrophies = 4;
// Cues of its sound catalogue that play until they are stopped; the second is the main music.
constexpr const char * c_LoopingCues[] = {"ambience", "music"};

// Writes, in English, everything the game's whole front end builds from: the standard screens
// of the tests' game data (loading screen, message popup, new-player and select-player popups,
// and the front end's intro, main menu with its "CheckTutorial" and "ConfirmReset" questions,
// rate-game screen and instructions), a credits screen, the cheat console (cheats allowed),
// the popup transitions' empty catalogue, the trophies with their room, the choose-box screen
// with its boxes "box0" to "box2" of two plain levels each, and the game screen with its
// interface and popups.
// The framework settings keep a debug log, name the game title (which also names the
// single-instance lock) and the project "Brimlock" of the company "BrimTests", so that the
// application data lies in "BrimTests/Brimlock", and play "music" as the main music.
void WriteFrontEndData(LocationDataFolder & data, const std::string & title);

} // namespace zyn::test
