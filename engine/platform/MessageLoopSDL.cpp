#include "engine/platform/WindowSDLBase.h"
#include "engine/shell/MessageLoop.h"

#include <SDL2/SDL.h>

namespace zyn {

void MessageLoop::ProcessMessages(bool allowWait)
{
    SDL_Event event;
    if (m_WaitMode && allowWait) {
        if (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
            impl::WindowSDLBase::DispatchEvent(event);
        }
        return;
    }
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            return;
        }
        impl::WindowSDLBase::DispatchEvent(event);
    }
}

} // namespace zyn
