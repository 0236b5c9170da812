#pragma once

#include "engine/runtime/Point.h"

#include <string>

namespace zyn {
class Screen;
class ScreenManager;
} // namespace zyn

namespace TarnelCore {

class GameState;
class PositionBinding;
class TutorialPopup;

// One tutorial as a screen offers it.
struct TutorialOffer {
    // Its text is "Tutorial/" + id; its flag in the game state is id + "_shown".
    std::string id;
    // Where the target lies seen from the popup, each coordinate -1, 0 or 1.
    zyn::PointT<int> direction;
    // From the target to the popup's anchor, in the popup's world units.
    zyn::PointT<float> offset;
    // The screen that offers it: the tutorial waits while that screen is not active, another
    // tutorial is open or a press is held. Null for the few tutorials that test none of these.
    const zyn::Screen * caller = nullptr;
};

// Whether OfferTutorial would show the tutorial whose flag is given; asks without building
// anything, for callers that ask on every frame.
bool IsTutorialDue(const GameState & state, const TutorialPopup * templatePopup, const TutorialOffer & offer,
                   const std::string & flag);
// Shows a tutorial once per saved game: nothing happens while tutorials are switched off,
// without a template, once its flag is set or while it is up (GameState::IsTipShownOrUp),
// while the game is closing (the player would never see it), or (with a caller) while another
// tutorial is open, a press is held or the caller is not active. Otherwise the popup points at the target in a modal loop (without a target it
// stands where its template places it), and the flag is set once a presented frame has shown
// it, however the popup ends after that. True when it was offered.
bool OfferTutorial(zyn::ScreenManager & manager, GameState & state, const TutorialPopup * templatePopup,
                   const TutorialOffer & offer, PositionBinding * target);
// The popup of the offer pointing at the target (if any) in a modal loop, without any of the
// tests and without the flag.
void ShowTutorial(zyn::ScreenManager & manager, const TutorialPopup & templatePopup, const TutorialOffer & offer,
                  PositionBinding * target);

} // namespace TarnelCore
