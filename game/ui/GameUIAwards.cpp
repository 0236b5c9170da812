/*
 * Queues the names of modal trophies with UI that are collected during a level. At the level's end
 * it shows their award popups one after another, then the level-solved popup, all modally over one
 * screen shade. The level-solved popup's result is what ShowGameAward returns.
 */
#include "game/ui/GameUIAwards.h"

#include "engine/controls/TButton.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "game/flow/GameState.h"
#include "game/trophies/TrophyInfo.h"
#include "game/trophies/TrophyList.h"
#include "game/ui/GameAwardPopup.h"
#include "game/ui/LevelSolvedPopup.h"
#include "game/ui/PlayCue.h"

#include <algorithm>

namespace TarnelCore {
namespace {

const char c_AwardShadePath[] = "project/Popups/GameAwardShade";

} // namespace

GameUIAwards::GameUIAwards(zyn::ScreenManager & manager, GameState & gameState, LevelSolvedPopup * levelSolved)
    : m_Manager(manager), m_GameState(gameState), m_pLevelSolved(levelSolved)
{
}

GameUIAwards::~GameUIAwards() = default;

zyn::ModalResult GameUIAwards::ShowGameAward(bool nextLevelAvailable)
{
    zyn::GameContext & context = m_Manager.GetContext();
    // A default ModalResult is returned when there is no popup or once the game loop has stopped.
    if (!m_pLevelSolved || !context.IsGameLoopRunning()) {
        return zyn::ModalResult();
    }
    // The shade of modal popups, in the colour that the description gives, covers the whole
    // screen behind every popup of the level's end; without a colour it stays clear.
    const zyn::Color shade =
        zyn::EasySettings(zyn::XmlPath(c_AwardShadePath))->GetValue("BackgroundColor", zyn::Color::NoColor());
    zyn::ScreenId shadeId;
    m_Manager.ShowScreenShade(shade, shadeId);
    ShowPendingAwards();
    if (zyn::TButton * next = m_pLevelSolved->GetNextLevelButton()) {
        next->SetGrayed(!nextLevelAvailable);
    }
    m_Manager.ShowPopupModal(*m_pLevelSolved, false, 0.0);
    // The shade is closed only after every popup has closed, so it stays behind all of them.
    m_Manager.ClosePopup(shadeId, false);
    return m_pLevelSolved->GetModalResult();
}

void GameUIAwards::ShowPendingAwards()
{
    const TrophyList::Trophies & trophies = m_GameState.GetTrophyList().GetTrophies();
    while (!m_PendingAwards.empty()) {
        const std::string name = m_PendingAwards.front();
        // Each name is popped before it is looked up, so a name that matches no trophy is dropped
        // rather than retried.
        m_PendingAwards.pop_front();
        const auto found = std::find_if(trophies.begin(), trophies.end(),
                                        [&name](const zyn::RefCounterPtr<TrophyInfo> & trophy) {
                                            return trophy->GetName() == name;
                                        });
        if (found == trophies.end()) {
            continue;
        }
        const zyn::ScreenRefCounterPtr<GameAwardPopup> award(new GameAwardPopup(m_Manager.GetContext(), **found));
        // The cue plays as each popup opens; ShowPopupModal returns only when the popup closes, so
        // the popups follow in queue order.
        PlayCue(m_Manager.GetContext(), "achievement");
        m_Manager.ShowPopupModal(*award, false, 0.0);
    }
}

void GameUIAwards::OnTrophyCollected(const TrophyList & list, const std::string & id)
{
    for (const zyn::RefCounterPtr<TrophyInfo> & trophy : list.GetTrophies()) {
        // Only the first trophy with that name counts; a trophy without UI, or one that is not
        // modal, queues nothing.
        if (trophy->GetName() == id && trophy->IsWithUI() && trophy->IsModal()) {
            m_PendingAwards.push_back(id);
            return;
        }
    }
}

} // namespace TarnelCore
