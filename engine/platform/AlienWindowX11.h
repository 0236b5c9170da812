#pragma once

#include "engine/platform/WindowSDLBase.h"

#include <cstdint>

namespace zyn::impl {

// The engine drawing into a child window that a host program owns. The host decides the
// size, the title bar and full screen; the window follows the host's size and focus. The
// host keeps receiving its own X events, so its handling of them runs as before.
class AlienWindowX11 : public WindowSDLBase {
public:
    explicit AlienWindowX11(std::uintptr_t handle);
    ~AlienWindowX11() override;

    bool HandleEvent(const SDL_Event & event) override;

    void SetVideoMode(const VideoMode &, bool) override {}
    bool IsFullScreen() const override { return false; }
    void SetTitle(const std::string & title) override;
    bool IsActive() const override { return m_Focused; }
    void ShowSystemCursor(bool show) override;
    bool IsSystemCursorShown() const override { return m_CursorShown; }
    bool SetCursorByName(const std::string &) override { return false; }
    void Hide() override {}

    std::uintptr_t GetHostHandle() const { return m_Host; }

private:
    void UpdateModeFromClient();

    std::uintptr_t m_Host;
    bool m_CursorShown = true;
    bool m_Focused = false;
};

} // namespace zyn::impl
