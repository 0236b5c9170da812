#pragma once

#include "engine/runtime/Exception.h"
#include "engine/shell/Desktop.h"

#include <cstdlib>

namespace zyn::bench {

// Opens a window of width x height on SDL's offscreen driver (or the one SDL_VIDEODRIVER
// names) and hands it to setUp, which makes the scene's renderer and resources. False when
// there is no window or the engine throws on the way, so that a benchmark can skip instead
// of failing.
template <class SetUp>
bool OpenOffscreenScene(int width, int height, RefCounterPtr<Window> & window, SetUp setUp)
{
    // A driver chosen by the caller (x11 under xvfb-run) is kept.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    try {
        Desktop::Instance().CreateNewWindow(nullptr, VideoMode(width, height, 32), false, false, "bench", window);
        if (!window) {
            return false;
        }
        setUp(*window);
        return true;
    } catch (const Exception &) {
        return false;
    }
}

} // namespace zyn::bench
