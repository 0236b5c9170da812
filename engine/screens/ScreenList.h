#pragma once

#include "engine/runtime/ProgressInfo.h"
#include "engine/runtime/RefCounter.h"
#include "engine/screens/ScreenEventRelay.h"
#include "engine/screens/ScreenId.h"
#include "engine/screens/ScreenRefCounterPtr.h"

#include <string>
#include <vector>

namespace zyn {

// A question about a screen, for searches and removals in screen lists.
class ScreenPredicate {
public:
    virtual ~ScreenPredicate() = default;
    virtual bool operator()(Screen * screen) const = 0;
};

// The ordered, identified children of a screen; the first is drawn first (lowest). The list
// relays its children's screen events and gives new children the owner's activity.
class ScreenList : public virtual RefCounter, public ScreenEventRelay {
public:
    explicit ScreenList(Screen & owner);
    ScreenList(Screen & owner, const std::vector<ScreenRefCounterPtr<Screen>> & screens);
    ~ScreenList() override;
    ScreenList(const ScreenList &) = delete;
    ScreenList & operator=(const ScreenList &) = delete;

    // Identifiers are unique in the process: the first is 1, none is used twice.
    ScreenId AddScreen(Screen & screen);
    // Leaves the screen's activity as it was.
    void RemoveScreen(ScreenId id);
    void RemoveScreens(const ScreenPredicate & predicate);
    // Deactivates every child.
    void Clear();

    // Null for a free identifier or one not in the list.
    Screen * GetScreen(ScreenId id) const;
    Screen * GetScreen(const ScreenPredicate & predicate) const;
    void GetScreenVector(std::vector<ScreenRefCounterPtr<Screen>> & out) const;
    bool IsEmpty() const { return m_Entries.empty(); }

    void Recreate(ProgressInfo progress);
    // Calculates the enabled children of a snapshot: children added or removed meanwhile take
    // effect from the next call.
    void CalcScene();
    void RenderOffscreen();
    void RenderScene();
    void SetActive(bool active);
    // False as soon as one enabled child is opaque.
    bool IsTransparent() const;
    void SendCustomMessage(const std::string & message);

    // The list follows a recreated child with its own subscription.
    void OnScreenRecreate(Screen & old, Screen * replacement) override;

private:
    struct Entry {
        ScreenId id;
        ScreenRefCounterPtr<Screen> screen;
    };

    void Unsubscribe(const Entry & entry);
    bool HoldsScreen(const Screen & screen) const;

    Screen & m_Owner;
    std::vector<Entry> m_Entries;
    // Kept between calls so that a steady calculation allocates nothing.
    std::vector<ScreenRefCounterPtr<Screen>> m_Snapshot;
    bool m_Calculating = false;

    static int s_LastScreenId;
};

} // namespace zyn
