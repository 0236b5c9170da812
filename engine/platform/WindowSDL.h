#pragma once

#include "engine/shell/Monitor.h"
#include "engine/platform/WindowSDLBase.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct SDL_Cursor;

namespace zyn::impl {

// The engine's own top-level window on SDL. A window made for OpenGL can take a GL context
// later; one made without it is drawn through its own surface and never loads the GL
// driver. In full screen the drawable has exactly the video mode's size.
class WindowSDL : public WindowSDLBase {
public:
    WindowSDL(const std::string & title, const VideoMode & mode, Monitor & monitor, bool fullScreen,
        bool cooperative, const std::string & className, bool openGL = true);
    ~WindowSDL() override;

    // "Velmocore-Window " and the game title, every blank turned into "_".
    static std::string CreateClassName(const std::string & gameTitle);
    // The class name of the game's windows, from the game title read now (Desktop::ReadGameTitle).
    static std::string CreateClassName();
    // Where cursor images are looked for by name ("NAME.png", "NAME.bmp").
    static void SetCursorFolder(const std::string & folder);
    // Reads a cursor or window icon picture file as rows of red, green, blue and alpha bytes; false when
    // there is no such file or it does not load.
    using CursorPictureReader = bool (*)(const std::string & path, std::vector<std::uint8_t> & rgba, int & width,
                                         int & height);
    // The engine's image loader installs itself here, so that cursor pictures pass the same
    // decoders and limits as every other picture. Without a reader, only system cursors
    // and no window icon.
    static void SetCursorPictureReader(CursorPictureReader reader);

    bool HandleEvent(const SDL_Event & event) override;

    const std::string & GetClassName() const { return m_ClassName; }

    void SetVideoMode(const VideoMode & mode, bool fullScreen) override;
    bool IsFullScreen() const override { return static_cast<bool>(m_pFullScreenMonitor); }
    void SetCooperativeMode(bool cooperative) override;
    bool IsCooperativeMode() const override { return m_CooperativeCount > 0; }
    void SetTitle(const std::string & title) override;
    bool IsActive() const override { return m_Activated && GetActiveOverride(); }
    void ShowSystemCursor(bool show) override;
    bool IsSystemCursorShown() const override { return m_pShownCursor != nullptr; }
    bool SetCursorByName(const std::string & name) override;
    void Hide() override;

private:
    void PlaceWindowed(const VideoMode & mode, const Monitor & monitor);
    void ApplyFullScreen(const VideoMode & mode, const Monitor & monitor);
    bool IsMinimized() const;
    void SetActivated(bool activated);
    void FullScreenMinimize();
    void FullScreenRestore();
    void UpdateCursorClipping();
    void HandleWindowEvent(const SDL_Event & event);
    SDL_Cursor * LoadCursor(const std::string & upperName) const;
    // The cursor of the name, loaded at its first use; the default one for a name that names
    // none.
    SDL_Cursor * FindCursor(const std::string & upperName);
    void FireModeRequest(const VideoMode & mode, bool fullScreen);

    std::string m_ClassName;
    std::string m_Title;
    RefCounterPtr<Monitor> m_pFullScreenMonitor;
    bool m_Activated = false;
    bool m_FullScreenMinimized = false;
    SDL_Cursor * m_pDefaultCursor = nullptr;
    SDL_Cursor * m_pShownCursor = nullptr;
    SDL_Cursor * m_pSelectedCursor = nullptr;
    std::map<std::string, SDL_Cursor *> m_NamedCursors;
    // Names that named no cursor, not to be looked for again at each frame; a short list, so
    // that names made up anew at each frame (a script's) cannot grow the memory.
    std::set<std::string> m_MissingCursors;
    int m_CooperativeCount = 0;
    bool m_ChangingMode = false;
};

} // namespace zyn::impl
