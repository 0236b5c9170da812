/*
 * Decides whether a tutorial popup should appear, and builds it from a template. IsTutorialDue
 * combines the global tutorial switch, the presence of a template, the game state's flag and the
 * caller's readiness. OfferTutorial runs that test, builds the popup, ties the flag to the game
 * state, then shows the popup modally. ShowTutorial builds and shows the popup with neither the
 * test nor the flag.
 */
#include "game/ui/OfferTutorial.h"

#include "engine/screens/ScreenManager.h"
#include "game/flow/GameState.h"
#include "game/services/DefaultUIBinding.h"
#include "game/services/GameExtraSettingsObserver.h"
#include "game/ui/TutorialPopup.h"

namespace TarnelCore {
namespace {

bool IsCallerReady(const TutorialPopup & templatePopup, const zyn::Screen * caller)
{
    // Without a caller, the template's own CanOpen test decides. With a caller, the popup must not
    // need to wait and the caller must be active.
    if (!caller) {
        return TutorialPopup::CanOpen(templatePopup);
    }
    return !TutorialPopup::MustWait(templatePopup) && caller->IsActive();
}

zyn::RefCounterPtr<TutorialPopup> MakeTutorial(const TutorialPopup & templatePopup, const TutorialOffer & offer,
                                               PositionBinding * target)
{
    const zyn::RefCounterPtr<TutorialPopup> popup = TutorialPopup::Create(std::string(), offer.direction, templatePopup, offer.id);
    // Placement goes through a DefaultUIBinding that wraps the target, shifted by offer.offset.
    if (target) {
        const zyn::RefCounterPtr<UIBinding> binding(new DefaultUIBinding(target));
        popup->PlaceAt(binding.Get(), offer.offset);
    }
    return popup;
}

} // namespace

bool IsTutorialDue(const GameState & state, const TutorialPopup * templatePopup, const TutorialOffer & offer,
                   const std::string & flag)
{
    return GameExtraSettingsObserver::Instance().IsTutorialEnabled() && templatePopup && !state.IsTipShownOrUp(flag) &&
           IsCallerReady(*templatePopup, offer.caller);
}

bool OfferTutorial(zyn::ScreenManager & manager, GameState & state, const TutorialPopup * templatePopup,
                   const TutorialOffer & offer, PositionBinding * target)
{
    const std::string flag = offer.id + "_shown";
    if (!IsTutorialDue(state, templatePopup, offer, flag)) {
        return false;
    }
    const zyn::RefCounterPtr<TutorialPopup> popup = MakeTutorial(*templatePopup, offer, target);
    // The flag is handed over before ShowModal, which runs the modal loop, so that it can be set
    // during that loop.
    popup->CountAsShownIn(state, flag);
    popup->ShowModal(manager);
    return true;
}

void ShowTutorial(zyn::ScreenManager & manager, const TutorialPopup & templatePopup, const TutorialOffer & offer,
                  PositionBinding * target)
{
    MakeTutorial(templatePopup, offer, target)->ShowModal(manager);
}

} // namespace TarnelCore
