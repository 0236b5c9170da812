#include "engine/platform/WindowSDLBase.h"
#include "engine/shell/MessageLoop.h"

#include <SDL2/SDL.h>

namespace zyn {

namespace {

// How often a wait for events looks for a quit signal's request, which SDL does not hear.
constexpr int c_SignalLookMilliseconds = 100;

} // namespace

void MessageLoop::ProcessMessages(bool allowWait)
{
    SDL_Event event;
    impl::WindowSDLBase::QueueSignalledQuit();
    if (m_WaitMode && allowWait) {
        while (!SDL_WaitEventTimeout(&event, c_SignalLookMilliseconds)) {
            if (!SDL_WasInit(SDL_INIT_EVENTS)) {
                return;
            }
            impl::WindowSDLBase::QueueSignalledQuit();
        }
        impl::WindowSDLBase::DispatchEvent(event);
        return;
    }
    while (SDL_PollEvent(&event)) {
        impl::WindowSDLBase::DispatchEvent(event);
    }
}

} // namespace zyn
