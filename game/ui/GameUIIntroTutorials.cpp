#include "game/ui/GameUIIntroTutorials.h"

#include "engine/graphics/drawables/Graphic.h"
#include "engine/tobjects/TObject.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TPanel.h"
#include "game/flow/GameState.h"
#include "game/search/HOPanel.h"
#include "game/services/GameExtraSettingsObserver.h"
#include "game/services/PositionBindingTObject.h"
#include "game/ui/OfferTutorial.h"
#include "game/ui/TutorialPopup.h"

#include <string>

namespace TarnelCore {
namespace {

// In the order the tutorials show.
const char * const c_TutorialIds[] = {"tutorial_firstlevel", "tutorial_stars", "tutorial_experttime",
                                      "tutorial_frenzy"};

} // namespace

GameUIIntroTutorials::GameUIIntroTutorials(zyn::ScreenManager & manager, GameState & gameState,
                                           const TutorialPopup * tutorialTemplate)
    : m_Manager(manager), m_GameState(gameState), m_pTemplate(tutorialTemplate)
{
}

void GameUIIntroTutorials::Offer(zyn::TObjectList & objects, const zyn::RefCounterPtr<HOPanel> & currentPanel,
                                 bool pictureList)
{
    // Each popup reactivates the interface when it closes; the tutorials still to come are
    // offered by the first call, one after another.
    if (m_Offering || !IsAnyDue()) {
        return;
    }
    m_Offering = true;
    zyn::TObject * panel = currentPanel ? &currentPanel->GetPanel() : nullptr;
    OfferOne(c_TutorialIds[0], currentPanel, panel,
             pictureList ? zyn::PointT<float>(10.0f, -60.0f) : zyn::PointT<float>(0.0f, -20.0f));
    OfferOne(c_TutorialIds[1], currentPanel, nullptr, zyn::PointT<float>());
    for (const char * id : {c_TutorialIds[2], c_TutorialIds[3]}) {
        const std::string target = id == std::string("tutorial_frenzy") ? "FrenzyProgress" : "TimeProgressBarFull";
        zyn::RefCounterPtr<zyn::TObject> object;
        if (!objects.FindTypedObjectDeep(target, object) || !object->GetGraphic()) {
            object = nullptr;
        }
        const zyn::RectT<float> rect = object ? object->GetGraphic()->GetPlacementRect(true) : zyn::RectT<float>();
        OfferOne(id, currentPanel, object.Get(), zyn::PointT<float>(0.0f, -(rect.bottom - rect.top)));
    }
    m_Offering = false;
}

bool GameUIIntroTutorials::IsAnyDue() const
{
    if (!m_pTemplate || !GameExtraSettingsObserver::Instance().IsTutorialEnabled()) {
        return false;
    }
    for (const char * id : c_TutorialIds) {
        if (!m_GameState.GetStateFlag(std::string(id) + "_shown")) {
            return true;
        }
    }
    return false;
}

// Each tutorial of a first level points down-left at its target; one without a target shows
// where the template places it. A tutorial over a solved list would explain a search that is
// over: it waits for the next one.
void GameUIIntroTutorials::OfferOne(const char * id, const zyn::RefCounterPtr<HOPanel> & currentPanel,
                                    zyn::TObject * target, const zyn::PointT<float> & offset)
{
    if (!currentPanel || !currentPanel->IsSearching() || TutorialPopup::MustWait(*m_pTemplate)) {
        return;
    }
    const bool placed = target && id != std::string("tutorial_stars");
    const TutorialOffer offer{id, placed ? zyn::PointT<int>(-1, 1) : zyn::PointT<int>(0, 0), offset, nullptr};
    const zyn::RefCounterPtr<PositionBinding> binding(placed ? new PositionBindingTObject(*target) : nullptr);
    OfferTutorial(m_Manager, m_GameState, m_pTemplate, offer, binding.Get());
}

} // namespace TarnelCore
