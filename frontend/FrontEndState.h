#pragma once

namespace Brim {

// Where the game's front end goes next; each state's handler answers the one after it.
enum class e_FrontEndState : int {
    MainMenu = 0,
    ChooseBox = 1,
    Play = 2,
    Settings = 3,
    Credits = 4,
    Instructions = 5,
    Quit = 6,
};

} // namespace Brim
