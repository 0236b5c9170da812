#pragma once

#include "engine/runtime/Color.h"
#include "game/locations/LocationEventSink.h"

#include <string>

namespace TarnelCore {

class LocDisclosure;
class LocationScreen;

// Darkens the location around an open close-up: the rest of the location fades under the
// shade of slot 2, clicks stop at the close-up's layer and hand scrolling waits until the
// close-up closes. The disclosure's "open_sound" and "close_sound" play with the changes.
class LocDisclosureShade : public LocationEventSink {
public:
    // Shades the close-ups that are open already.
    explicit LocDisclosureShade(LocationScreen & screen);
    ~LocDisclosureShade() override;
    LocDisclosureShade(const LocDisclosureShade &) = delete;
    LocDisclosureShade & operator=(const LocDisclosureShade &) = delete;

    const zyn::Color & GetShadeColor() const { return m_ShadeColor; }

    void OnDisclosureOpened(Location & location, LocDisclosure & disclosure) override;
    void OnDisclosureClosed(Location & location, LocDisclosure & disclosure) override;

private:
    void StartSound(const std::string & event) const;

    LocationScreen & m_Screen;
    zyn::Color m_ShadeColor;
    float m_FadeTime;
};

} // namespace TarnelCore
