#include "game/ui/OfferTutorial.h"

#include "engine/screens/ScreenManager.h"
#include "game/flow/GameState.h"
#include "game/services/DefaultUIBinding.h"
#include "game/services/GameExtraSettingsObserver.h"
#include "game/ui/TutorialPopup.h"

#include <set>
#include <string>
#include <utility>

namespace TarnelCore {
namespace {

bool IsCallerReady(const TutorialPopup & templatePopup, const zyn::Screen * caller)
{
    if (!caller) {
        return TutorialPopup::CanOpen(templatePopup);
    }
    return !TutorialPopup::MustWait(templatePopup) && caller->IsActive();
}

zyn::RefCounterPtr<TutorialPopup> MakeTutorial(const TutorialPopup & templatePopup, const TutorialOffer & offer,
                                               PositionBinding * target)
{
    const zyn::RefCounterPtr<TutorialPopup> popup = TutorialPopup::Create(std::string(), offer.direction, templatePopup, offer.id);
    if (target) {
        const zyn::RefCounterPtr<UIBinding> binding(new DefaultUIBinding(target));
        popup->PlaceAt(binding.Get(), offer.offset);
    }
    return popup;
}

// A tip counts as shown only once a presented frame showed it, so the screen that offered it
// goes on calculating under the tip's modal loop while its flag is still unset: a tip that is
// up is not offered again from there.
class TipUp {
public:
    explicit TipUp(std::string flag)
        : m_Flag(std::move(flag))
    {
        Flags().insert(m_Flag);
    }
    ~TipUp() { Flags().erase(m_Flag); }
    TipUp(const TipUp &) = delete;
    TipUp & operator=(const TipUp &) = delete;

    static bool IsUp(const std::string & flag) { return Flags().count(flag) > 0; }

private:
    static std::set<std::string> & Flags()
    {
        static std::set<std::string> flags;
        return flags;
    }

    std::string m_Flag;
};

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
    if (TipUp::IsUp(flag) || !IsTutorialDue(state, templatePopup, offer, flag)) {
        return false;
    }
    const TipUp up(flag);
    const zyn::RefCounterPtr<TutorialPopup> popup = MakeTutorial(*templatePopup, offer, target);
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
