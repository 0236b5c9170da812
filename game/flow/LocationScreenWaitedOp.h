#pragma once

#include "engine/screens/ScreenRefCounterPtr.h"
#include "game/flow/GameWaitedOp.h"
#include "game/locations/screen/LocationScreenEventSink.h"

namespace TarnelCore {

// A view motion of the location screen that a script waits for; the kinds say which end of
// motion completes it. Only an end after the operation was made is seen.
class LocationScreenWaitedOp : public GameWaitedOp, public LocationScreenEventSink {
public:
    ~LocationScreenWaitedOp() override;
    LocationScreenWaitedOp(const LocationScreenWaitedOp &) = delete;
    LocationScreenWaitedOp & operator=(const LocationScreenWaitedOp &) = delete;

    bool IsDone() const override { return m_Done; }

protected:
    // Hears the screen's events until it goes.
    explicit LocationScreenWaitedOp(LocationScreen & screen);

    void SetDone() { m_Done = true; }

private:
    bool m_Done = false;
    zyn::ScreenRefCounterPtr<LocationScreen> m_pScreen;
};

// Done at the end of the next zoom of the screen; unnamed.
class LocationZoomWaitedOp : public LocationScreenWaitedOp {
public:
    explicit LocationZoomWaitedOp(LocationScreen & screen) : LocationScreenWaitedOp(screen) {}

    void OnLocationZoomOver(LocationScreen & /*screen*/) override { SetDone(); }
};

// Done at the end of the next scroll of the screen; named "location_scroll".
class LocationScrollWaitedOp : public LocationScreenWaitedOp {
public:
    explicit LocationScrollWaitedOp(LocationScreen & screen) : LocationScreenWaitedOp(screen) {}

    const char * GetName() const override { return "location_scroll"; }
    void OnLocationScrollOver(LocationScreen & /*screen*/) override { SetDone(); }
};

} // namespace TarnelCore
