/*
 * Subscribes to the watched screen's events when built and sets a one-way flag when the chosen
 * event names that screen; the subscription follows the screen through recreation.
 */
#include "engine/screens/ModalScreenTransitionTrigger.h"

namespace zyn::impl {

ModalScreenTransitionTrigger::ModalScreenTransitionTrigger(Screen & watched, bool onActivate)
    : m_pWatched(&watched), m_OnActivate(onActivate)
{
    watched.GetEvents().AddSink(*this);
}

ModalScreenTransitionTrigger::~ModalScreenTransitionTrigger()
{
    m_pWatched->GetEvents().RemoveSink(*this);
}

void ModalScreenTransitionTrigger::OnQuitScreenLoop(Screen & screen)
{
    if (!m_OnActivate && IsWatched(screen)) {
        m_Triggered = true;
    }
}

void ModalScreenTransitionTrigger::OnScreenActivate(Screen & screen)
{
    if (m_OnActivate && IsWatched(screen)) {
        m_Triggered = true;
    }
}

void ModalScreenTransitionTrigger::OnScreenRecreate(Screen & old, Screen * replacement)
{
    // Fired before the holders move: the watched pointer still holds the old screen.
    if (IsWatched(old)) {
        // This keeps the destructor's RemoveSink matched, because the watched pointer moves to the
        // replacement right after, and it lets an onActivate trigger fire when the replacement is
        // activated.
        Screen::MoveEventsSubscription(*this, old, replacement);
    }
}

} // namespace zyn::impl
