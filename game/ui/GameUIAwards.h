#pragma once

#include "engine/screens/ModalResult.h"
#include "engine/screens/ScreenRefCounterPtr.h"

#include <deque>
#include <string>

namespace zyn {
class ScreenManager;
} // namespace zyn

namespace TarnelCore {

class GameState;
class LevelSolvedPopup;
class TrophyList;

// The end of a level in the interface of play: the award popups of the trophies collected
// during the level, then the level-solved popup, over their shade ("project/Popups/GameAwardShade").
class GameUIAwards {
public:
    // Without a level-solved popup (the tools' interface) nothing is ever shown.
    GameUIAwards(zyn::ScreenManager & manager, GameState & gameState, LevelSolvedPopup * levelSolved);
    ~GameUIAwards();
    GameUIAwards(const GameUIAwards &) = delete;
    GameUIAwards & operator=(const GameUIAwards &) = delete;

    // Shows the pending awards, then the level-solved popup, modally over the shade, and
    // answers how the latter closed; "NextLevel" is grayed unless a next level is open.
    // Cancel while the game loop has stopped or without the popup.
    zyn::ModalResult ShowGameAward(bool nextLevelAvailable);
    // A modal trophy with an award popup waits for the level's end.
    void OnTrophyCollected(const TrophyList & list, const std::string & id);
    // A new task forgets the awards still waiting.
    void ForgetPending() { m_PendingAwards.clear(); }

    const std::deque<std::string> & GetPendingAwards() const { return m_PendingAwards; }
    LevelSolvedPopup * GetLevelSolvedPopup() const { return m_pLevelSolved.Get(); }

private:
    void ShowPendingAwards();

    zyn::ScreenManager & m_Manager;
    GameState & m_GameState;
    zyn::ScreenRefCounterPtr<LevelSolvedPopup> m_pLevelSolved;
    std::deque<std::string> m_PendingAwards;
};

} // namespace TarnelCore
