#pragma once

#include "engine/runtime/Point.h"
#include "engine/runtime/RefCounter.h"

namespace zyn {
class ScreenManager;
class TObject;
class TObjectList;
} // namespace zyn

namespace TarnelCore {

class GameState;
class HOPanel;
class TutorialPopup;

// The introductory tutorials of the interface of play, once each per saved game, in this
// order, while the current search panel's search runs: the first level's (at the panel), the
// stars', the expert time's (at "TimeProgressBarFull") and the frenzy's (at "FrenzyProgress").
class GameUIIntroTutorials {
public:
    // Without a template no tutorial shows.
    GameUIIntroTutorials(zyn::ScreenManager & manager, GameState & gameState, const TutorialPopup * tutorialTemplate);

    // Offers those still due, one after another. The current panel is read as each one is
    // offered; objects hold the targets. One that must wait (a press is held, another tutorial
    // shows) stays due for the next offer; none shows once the panel's search is over, when
    // the tutorials still due wait for the next search.
    void Offer(zyn::TObjectList & objects, const zyn::RefCounterPtr<HOPanel> & currentPanel, bool pictureList);

private:
    // Whether any of them is still to show: cheap, for an offer on every frame.
    bool IsAnyDue() const;
    void OfferOne(const char * id, const zyn::RefCounterPtr<HOPanel> & currentPanel, zyn::TObject * target,
                  const zyn::PointT<float> & offset);

    zyn::ScreenManager & m_Manager;
    GameState & m_GameState;
    const TutorialPopup * m_pTemplate;
    bool m_Offering = false;
};

} // namespace TarnelCore
