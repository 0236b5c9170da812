#include "engine/platform/WindowSDLBase.h"
#include "engine/shell/MessageLoop.h"

#include <SDL2/SDL.h>

namespace zyn {

void MessageLoop::ProcessMessages(bool allowWait)
{
    SDL_Event event;
    if (m_WaitMode && allowWait) {
        if (SDL_WaitEvent(&event)) {
            impl::WindowSDLBase::DispatchEvent(event);
        }
        return;
    }
    while (SDL_PollEvent(&event)) {
        impl::WindowSDLBase::DispatchEvent(event);
    }
}

} // namespace zyn
