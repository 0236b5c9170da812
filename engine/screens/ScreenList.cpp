/*
 * Keeps a screen's children in drawing order, each entry pairing a process-wide identifier with a
 * counted holder of the child. The list subscribes to each child's events as it adds it, and
 * unsubscribes on each removal, so it can relay them. The per-frame passes walk the entries in
 * order and skip disabled children; the calculation works on a snapshot, so children may change
 * the list while it runs. When a child is recreated, the list moves its subscription to the
 * replacement before relaying the event.
 */
#include "engine/screens/ScreenList.h"

#include <algorithm>

namespace zyn {

// Shared by every list and incremented before use, so the first identifier is 1 and the free value
// -1 is never handed out.
int ScreenList::s_LastScreenId = 0;

ScreenList::ScreenList(Screen & owner) : m_Owner(owner)
{
}

// Added in vector order, so screens[0] gets the lowest identifier and is drawn first.
ScreenList::ScreenList(Screen & owner, const std::vector<ScreenRefCounterPtr<Screen>> & screens) : m_Owner(owner)
{
    for (const ScreenRefCounterPtr<Screen> & screen : screens) {
        AddScreen(*screen);
    }
}

ScreenList::~ScreenList()
{
    // Deactivates and unsubscribes each child, so children held elsewhere stop reaching a
    // destroyed list.
    Clear();
}

ScreenId ScreenList::AddScreen(Screen & screen)
{
    const ScreenId id(++s_LastScreenId);
    m_Entries.push_back(Entry{id, ScreenRefCounterPtr<Screen>(&screen)});
    screen.GetEvents().AddSink(*this);
    // For example, a child added to an inactive owner is deactivated even if it was active.
    screen.SetActive(m_Owner.IsActive());
    return id;
}

void ScreenList::Unsubscribe(const Entry & entry)
{
    entry.screen->GetEvents().RemoveSink(*this);
}

void ScreenList::RemoveScreen(ScreenId id)
{
    const auto found =
        std::find_if(m_Entries.begin(), m_Entries.end(), [&id](const Entry & entry) { return entry.id == id; });
    // An unknown or free identifier removes nothing.
    if (found == m_Entries.end()) {
        return;
    }
    // Before the erase, because the erase may drop the child's last holder and free the screen.
    Unsubscribe(*found);
    m_Entries.erase(found);
}

void ScreenList::RemoveScreens(const ScreenPredicate & predicate)
{
    for (auto entry = m_Entries.begin(); entry != m_Entries.end();) {
        if (!predicate(entry->screen.Get())) {
            ++entry;
            continue;
        }
        Unsubscribe(*entry);
        // erase returns the next entry, so the loop neither skips nor revisits one.
        entry = m_Entries.erase(entry);
    }
}

void ScreenList::Clear()
{
    for (const Entry & entry : m_Entries) {
        // Deactivated while still subscribed, so events the deactivation fires still pass through
        // the list.
        entry.screen->SetActive(false);
        Unsubscribe(entry);
    }
    m_Entries.clear();
}

Screen * ScreenList::GetScreen(ScreenId id) const
{
    if (id.IsFree()) {
        return nullptr;
    }
    for (const Entry & entry : m_Entries) {
        if (entry.id == id) {
            return entry.screen.Get();
        }
    }
    return nullptr;
}

Screen * ScreenList::GetScreen(const ScreenPredicate & predicate) const
{
    for (const Entry & entry : m_Entries) {
        if (predicate(entry.screen.Get())) {
            return entry.screen.Get();
        }
    }
    return nullptr;
}

void ScreenList::GetScreenVector(std::vector<ScreenRefCounterPtr<Screen>> & out) const
{
    for (const Entry & entry : m_Entries) {
        // Appends without clearing out.
        out.push_back(entry.screen);
    }
}

bool ScreenList::HoldsScreen(const Screen & screen) const
{
    // Matches by address, not by identifier.
    return std::any_of(m_Entries.begin(), m_Entries.end(),
                       [&screen](const Entry & entry) { return entry.screen.Get() == &screen; });
}

void ScreenList::Recreate(ProgressInfo progress)
{
    // With an empty list the loop never runs, so there is no division by zero.
    const float count = static_cast<float>(m_Entries.size());
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        const float index = static_cast<float>(i);
        // The copy keeps the child alive through its Recreate even if its entry's holder moves to
        // a replacement.
        ScreenRefCounterPtr<Screen> screen = m_Entries[i].screen;
        // For example, with 4 children the child at index 2 gets the span from 0.5 to 0.75.
        screen->Recreate(progress.GetSubProgress(index / count, (index + 1.0f) / count, std::string()));
    }
}

void ScreenList::CalcScene()
{
    // A child's calculation may let go of this list's last holder, or calculate the list
    // again (a nested loop), which then works on a snapshot of its own.
    RefCounterPtr<ScreenList> self(this);
    std::vector<ScreenRefCounterPtr<Screen>> nested;
    // The outermost call reuses m_Snapshot; a nested call uses a local vector so it does not clear
    // the snapshot the outer loop is walking.
    std::vector<ScreenRefCounterPtr<Screen>> & snapshot = m_Calculating ? nested : m_Snapshot;
    const bool wasCalculating = m_Calculating;
    m_Calculating = true;
    snapshot.clear();
    for (const Entry & entry : m_Entries) {
        snapshot.push_back(entry.screen);
    }
    for (const ScreenRefCounterPtr<Screen> & screen : snapshot) {
        if (screen->IsEnabled()) {
            screen->CalcScene();
        }
    }
    // Drops the holders at once, so children removed meanwhile can be freed before the next frame.
    snapshot.clear();
    // Restored, not set to false, so the outer call still counts as calculating after a nested one
    // returns.
    m_Calculating = wasCalculating;
}

void ScreenList::RenderOffscreen()
{
    // Same order and enabled filter as the calculation, but on the live entries.
    for (const Entry & entry : m_Entries) {
        if (entry.screen->IsEnabled()) {
            entry.screen->RenderOffscreen();
        }
    }
}

void ScreenList::RenderScene()
{
    for (const Entry & entry : m_Entries) {
        if (entry.screen->IsEnabled()) {
            entry.screen->RenderScene();
        }
    }
}

void ScreenList::SetActive(bool active)
{
    for (const Entry & entry : m_Entries) {
        // Reaches disabled children too.
        entry.screen->SetActive(active);
    }
}

bool ScreenList::IsTransparent() const
{
    // An empty list is transparent, and so is one whose only opaque child is disabled.
    return std::none_of(m_Entries.begin(), m_Entries.end(), [](const Entry & entry) {
        return entry.screen->IsEnabled() && !entry.screen->IsTransparent();
    });
}

void ScreenList::SendCustomMessage(const std::string & message)
{
    for (const Entry & entry : m_Entries) {
        entry.screen->SendCustomMessage(message);
    }
}

void ScreenList::OnScreenRecreate(Screen & old, Screen * replacement)
{
    // Fired before the holders move: the entry still holds the old screen.
    if (HoldsScreen(old)) {
        // Only a child held directly has its subscription moved; the event is relayed either way.
        Screen::MoveEventsSubscription(*this, old, replacement);
    }
    ScreenEventRelay::OnScreenRecreate(old, replacement);
}

} // namespace zyn
