#pragma once

#include "engine/shell/WindowModeController.h"

#include "support/FakeDesktop.h"

#include <utility>
#include <vector>

namespace zyn::test {

// The fake desktop a window mode double's base is made over; it must exist before that base.
struct FakeDesktopHolder {
    FakeDesktopHolder() { monitor.AddRef(); }
    FakeMonitor monitor;
    FakeDesktop desktop {monitor};
};

// A window mode controller for displays that have one mode: it offers the given design
// modes, remembers the preferred mode as given, and only records full-screen switches (the
// window stays as it is unless asked to take the modes chosen in a window), refusing switches
// into full screen on request.
class WindowModeDouble : private FakeDesktopHolder, public WindowModeController {
public:
    WindowModeDouble(Window & window, std::vector<VideoMode> designModes, const VideoMode & preferred)
        : WindowModeController(window, desktop), modes(std::move(designModes)), preferredMode(preferred)
    {
    }

    std::vector<VideoMode> GetDesignModes() const override { return modes; }
    bool SetPreferredVideoMode(const VideoMode & mode, bool fullScreen) override
    {
        if (!SetFullScreen(fullScreen)) {
            return false;
        }
        preferredMode = mode;
        if (resizesWindow && !fullScreen) {
            GetWindow().SetVideoMode(mode, false);
        }
        return true;
    }
    VideoMode GetPreferredVideoMode() const override { return preferredMode; }
    bool SetFullScreen(bool fullScreen) const override
    {
        if (fullScreen && refuseFullScreen) {
            return false;
        }
        switches.push_back(fullScreen);
        return true;
    }

    std::vector<VideoMode> modes;
    VideoMode preferredMode;
    bool refuseFullScreen = false;
    // Whether a preferred mode chosen in a window is given to the window, as a display that
    // offers the mode would do.
    bool resizesWindow = false;
    // Every switch that was made, in order: true into full screen.
    mutable std::vector<bool> switches;
};

} // namespace zyn::test
