#pragma once

#include <string>

namespace TarnelCore {
class TutorialPopup;
} // namespace TarnelCore

namespace zyn::test {

// How a test ends a tip's loop as it starts: before anything of it is drawn, after one
// presented frame that shows it (the player saw it), or by the game's end in its first frame,
// which draws it and is never presented (CloseTheGameIn).
enum class e_TipFrame { Unseen, Presented, ClosesTheGame };

// Ends the tip's loop after its first frame as asked; returns the text that it shows.
std::string EndTipInItsFirstFrame(TarnelCore::TutorialPopup & tip, e_TipFrame frame);

} // namespace zyn::test
