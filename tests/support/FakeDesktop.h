/*
 * Provides a fake monitor and desktop. The desktop answers every monitor query with the one
 * monitor it was given and creates FakeWindow windows. It throws when a full-screen window is
 * asked for while failFullScreen is set.
 */
#pragma once

#include "engine/runtime/Exception.h"
#include "engine/shell/Desktop.h"
#include "engine/shell/Monitor.h"

#include "support/FakeWindow.h"

#include <string>
#include <vector>

namespace zyn::test {

// A monitor of given modes and areas.
class FakeMonitor : public Monitor {
public:
    // A fixed, nonzero handle.
    std::intptr_t GetHandle() const override { return 1; }
    std::string GetName() const override { return name; }
    bool IsValid() const override { return true; }
    VideoMode GetCurrentVideoMode() const override { return current; }
    // modes starts empty, so out stays empty unless the test fills modes.
    void GetVideoModes(std::vector<VideoMode> & out) const override { out = modes; }
    void GetClientWorkArea(RectT<int> & area) const override { area = workArea; }
    RectT<int> GetBounds() const override { return bounds; }

    std::string name = "fake";
    VideoMode current {1920, 1080, 32};
    std::vector<VideoMode> modes;
    // The default work area lies inside the bounds: 12 to 1908 across and 32 to 1028 down.
    RectT<int> workArea {12, 32, 1908, 1028};
    RectT<int> bounds {0, 0, 1920, 1080};
};

// A desktop of one fake monitor whose windows are fake; it refuses full-screen windows on
// request.
class FakeDesktop : public Desktop {
public:
    // The monitor is held by reference, so it must outlive the desktop.
    explicit FakeDesktop(FakeMonitor & monitor) : m_Monitor(monitor) {}

    void GetPrimaryMonitor(RefCounterPtr<Monitor> & monitor) override { monitor = &m_Monitor; }
    // Appends to the list instead of replacing it, so entries already in the caller's list remain.
    void GetMonitors(std::vector<RefCounterPtr<Monitor>> & monitors) override { monitors.emplace_back(&m_Monitor); }
    void GetWindowMonitor(const Window &, RefCounterPtr<Monitor> & monitor) override { monitor = &m_Monitor; }
    void CreateNewWindow(Monitor *, const VideoMode & mode, bool fullScreen, bool, const std::string &,
        RefCounterPtr<Window> & window) override
    {
        if (fullScreen && failFullScreen) {
            throw Exception("Failed to create system window.");
        }
        window = new FakeWindow(mode, fullScreen);
    }
    // Leaves window unchanged.
    void CreateAlienWindow(std::uintptr_t, RefCounterPtr<Window> &) override {}

    bool failFullScreen = false;

private:
    FakeMonitor & m_Monitor;
};

} // namespace zyn::test
