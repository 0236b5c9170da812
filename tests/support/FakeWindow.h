#pragma once

#include "engine/runtime/Exception.h"
#include "engine/shell/Window.h"

#include <map>
#include <string>
#include <vector>

namespace zyn::test {

// A window without a system window: it takes every mode it is given, or refuses on request.
class FakeWindow : public Window {
public:
    FakeWindow(const VideoMode & mode, bool fullScreen) : m_Mode(mode), m_FullScreen(fullScreen) {}

    AccelerometerInput & GetAccelerometerInput() override { return m_Accelerometer; }
    void * GetHandle() const override { return nullptr; }
    void SetVideoMode(const VideoMode & mode, bool fullScreen) override
    {
        if (failModeChange) {
            throw Exception("mode refused");
        }
        m_Mode = mode;
        m_FullScreen = fullScreen;
    }
    VideoMode GetVideoMode() const override { return m_Mode; }
    bool IsFullScreen() const override { return m_FullScreen; }
    void SetTitle(const std::string &) override {}
    std::string GetTitle() const override { return std::string(); }
    void ShowSystemCursor(bool) override {}
    bool IsSystemCursorShown() const override { return true; }
    void SetCursorPosition(const PointT<int> &) override {}
    // No cursor is found; the names asked for are counted.
    bool SetCursorByName(const std::string & name) override
    {
        ++cursorRequests[name];
        return false;
    }
    void Hide() override {}

    void ShowKeyboard(bool show) override { keyboardShown.push_back(show); }
    bool IsSuspended() const override { return m_Suspended; }
    // As the system suspends or resumes the program: the listeners are told.
    void SetSuspended(bool suspended)
    {
        m_Suspended = suspended;
        Signal(&WindowEventSink::OnWindowSuspendedChanged, *this);
    }

    bool failModeChange = false;
    std::vector<bool> keyboardShown;
    std::map<std::string, int> cursorRequests;

private:
    AccelerometerInput m_Accelerometer;
    VideoMode m_Mode;
    bool m_FullScreen;
    bool m_Suspended = false;
};

} // namespace zyn::test
