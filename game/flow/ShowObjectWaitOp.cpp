/*
 * Shows or hides a location object with a fade and waits for that fade as a LocEffectWaitedOp. For
 * a show, building the fade first marks the object as existing at zero alpha. Whichever comes
 * first, the fade's end or the destruction of the wait, restores full alpha and sets existence to
 * the requested state.
 */
#include "game/flow/ShowObjectWaitOp.h"

#include "game/locations/LocGraphic.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocObjectFadeEffect.h"

namespace TarnelCore {
namespace {

// The fade of the object; a shown object is made visible but transparent before its fade in starts.
zyn::RefCounterPtr<LocEffect> MakeFade(LocObject & object, bool show)
{
    if (show) {
        object.GetGameState().SetExisting(true);
        object.GetImage().SetAlpha(0.0f, zyn::e_ValueTerm::Term0);
    }
    return zyn::RefCounterPtr<LocEffect>(new LocObjectFadeEffect(object, show));
}

} // namespace

// Delegation makes the fade, with its side effects, before the base wait is built around it.
ShowObjectWaitOp::ShowObjectWaitOp(LocObject & object, bool show)
    : ShowObjectWaitOp(object, show, MakeFade(object, show))
{
}

ShowObjectWaitOp::ShowObjectWaitOp(LocObject & object, bool show, const zyn::RefCounterPtr<LocEffect> & fade)
    : LocEffectWaitedOp(*fade, MakeName(object, show)), m_pObject(&object), m_Show(show)
{
    // If the fade was already over, the base never subscribed and no over event will arrive, so
    // existence is settled here instead.
    if (IsDone()) {
        m_pObject->GetGameState().SetExisting(m_Show);
    }
}

ShowObjectWaitOp::~ShowObjectWaitOp()
{
    // This detaches from the fade first; Complete then forces the final state even if the fade was
    // cut short.
    ReleaseEffect();
    Complete();
}

std::string ShowObjectWaitOp::MakeName(const LocObject & object, bool show)
{
    return object.GetName() + (show ? "_op_display" : "_op_remove");
}

void ShowObjectWaitOp::OnEffectOver(LocEffect & effect)
{
    // The object is finished before the base drops its hold on the effect.
    Complete();
    LocEffectWaitedOp::OnEffectOver(effect);
}

void ShowObjectWaitOp::Complete() const
{
    m_pObject->GetImage().SetAlpha(1.0f, zyn::e_ValueTerm::Term0);
    m_pObject->GetGameState().SetExisting(m_Show);
}

} // namespace TarnelCore
