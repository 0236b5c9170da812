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
    if (!caller) {
        return TutorialPopup::CanOpen(templatePopup);
    }
    return !TutorialPopup::MustWait(templatePopup) && caller->IsActive();
}

} // namespace

bool IsTutorialDue(const GameState & state, const TutorialPopup * templatePopup, const TutorialOffer & offer,
                   const std::string & flag)
{
    return GameExtraSettingsObserver::Instance().IsTutorialEnabled() && templatePopup && !state.GetStateFlag(flag) &&
           IsCallerReady(*templatePopup, offer.caller);
}

bool OfferTutorial(zyn::ScreenManager & manager, GameState & state, const TutorialPopup * templatePopup,
                   const TutorialOffer & offer, PositionBinding * target)
{
    const std::string flag = offer.id + "_shown";
    if (!IsTutorialDue(state, templatePopup, offer, flag)) {
        return false;
    }
    state.SetStateFlag(flag, true);
    ShowTutorial(manager, *templatePopup, offer, target);
    return true;
}

void ShowTutorial(zyn::ScreenManager & manager, const TutorialPopup & templatePopup, const TutorialOffer & offer,
                  PositionBinding * target)
{
    const zyn::RefCounterPtr<TutorialPopup> popup = TutorialPopup::Create(std::string(), offer.direction, templatePopup, offer.id);
    if (target) {
        const zyn::RefCounterPtr<UIBinding> binding(new DefaultUIBinding(target));
        popup->PlaceAt(binding.Get(), offer.offset);
    }
    popup->ShowModal(manager);
}

} // namespace TarnelCore
