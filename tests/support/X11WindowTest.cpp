/*
 * Supports tests on real X11 windows. SetUp skips without a display, holds it, forces SDL onto x11
 * and checks that x11 took. PumpFor delivers events every 10 ms until a deadline or a condition.
 */
#include "support/X11WindowTest.h"

#include "engine/platform/WindowSDLBase.h"
#include "engine/shell/Desktop.h"

#include "support/SkipGuards.h"

#include <SDL2/SDL.h>

namespace zyn::test {

void X11WindowTest::SetUp()
{
    VELMO_REQUIRE_DISPLAY();
    m_Exclusive = std::make_unique<ExclusiveDisplay>();
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    Desktop::Instance();
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11") << SDL_GetError();
}

bool X11WindowTest::PumpFor(int milliseconds, const std::function<bool()> & done)
{
    const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(milliseconds);
    // SDL_TICKS_PASSED compares ticks correctly across 32-bit wraparound.
    while (!SDL_TICKS_PASSED(SDL_GetTicks(), end)) {
        impl::WindowSDLBase::PumpEvents();
        if (done && done()) {
            return true;
        }
        SDL_Delay(10);
    }
    return false;
}

} // namespace zyn::test
