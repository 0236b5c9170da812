/*
 * Runs the engine's top-level SDL window: it creates and shows the window on a monitor, switches
 * it between windowed placement and full screen, and turns SDL window events into the engine's
 * window signals. SetVideoMode fires a change request, moves the window and then signals the
 * change, and m_ChangingMode blocks reentry and desktop-change signals meanwhile. The window is in
 * full screen exactly while m_pFullScreenMonitor is set. Cooperative full-screen windows minimise
 * when they lose focus and ask for their mode again when they regain it. Cursors are looked up by
 * upper-case name, cached once created, and drawn from a picture folder, the system's set or the
 * default.
 */
#include "engine/platform/WindowSDL.h"

#include "engine/platform/MonitorSDL.h"
#include "engine/platform/X11FullScreenPlacement.h"
#include "engine/platform/X11WindowClass.h"
#include "engine/runtime/CharConv.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FlagGuard.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/shell/Desktop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

namespace zyn::impl {

namespace {

// One folder for every window, set through SetCursorFolder; empty means no cursor files are looked
// for.
std::string & CursorFolder()
{
    static std::string s_Folder;
    return s_Folder;
}

// One reader for every window; while it is null no cursor picture or window icon is read.
WindowSDL::CursorPictureReader & CursorReader()
{
    static WindowSDL::CursorPictureReader s_Reader = nullptr;
    return s_Reader;
}

void Record(const std::string & text)
{
    WriteFrameworkRecord(e_LogRecord::Info, text);
}

std::string Flag(bool value)
{
    return value ? "1" : "0";
}

struct SystemCursorName {
    const char * name;
    SDL_SystemCursor cursor;
};

// Matched against names already upper-cased; "CROSS" and "CROSSHAIR" both give the crosshair.
const SystemCursorName c_SystemCursors[] = {
    {"HAND", SDL_SYSTEM_CURSOR_HAND}, {"IBEAM", SDL_SYSTEM_CURSOR_IBEAM}, {"WAIT", SDL_SYSTEM_CURSOR_WAIT},
    {"CROSS", SDL_SYSTEM_CURSOR_CROSSHAIR}, {"CROSSHAIR", SDL_SYSTEM_CURSOR_CROSSHAIR},
    {"WAITARROW", SDL_SYSTEM_CURSOR_WAITARROW}, {"SIZENWSE", SDL_SYSTEM_CURSOR_SIZENWSE},
    {"SIZENESW", SDL_SYSTEM_CURSOR_SIZENESW}, {"SIZEWE", SDL_SYSTEM_CURSOR_SIZEWE},
    {"SIZENS", SDL_SYSTEM_CURSOR_SIZENS}, {"SIZEALL", SDL_SYSTEM_CURSOR_SIZEALL}, {"NO", SDL_SYSTEM_CURSOR_NO},
};

// Calls use() with the picture as a surface that lives as long as the call; nothing when the
// picture does not read.
template <typename Use>
void WithPictureSurface(const std::string & path, Use use)
{
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    if (!CursorReader() || !CursorReader()(path, pixels, width, height)) {
        return;
    }
    // The surface borrows the vector's pixels without copying them, so it must be freed before the
    // vector goes out of scope; the pitch is four bytes a pixel, so a 32-pixel row is 128 bytes.
    SDL_Surface * surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        use(surface);
    }
    // Also reached with a null surface when creation failed; SDL_FreeSurface takes null.
    SDL_FreeSurface(surface);
}

SDL_Cursor * LoadCursorImage(const std::string & path)
{
    SDL_Cursor * cursor = nullptr;
    // The hot spot is the picture's top-left pixel; cursor stays null when the picture does not
    // read or SDL cannot make a cursor of it.
    WithPictureSurface(path, [&cursor](SDL_Surface * surface) { cursor = SDL_CreateColorCursor(surface, 0, 0); });
    return cursor;
}

// The icon that the program's installation gives it, where desktops look for it too:
// PREFIX/share/icons/hicolor/256x256/apps/PROGRAM.png beside PREFIX/bin/PROGRAM. Without
// one the window keeps the desktop's default icon.
void SetProgramIcon(SDL_Window * window)
{
    DirectoryFinder & finder = FileSystem::Instance().GetDirectoryFinder();
    // With the program in /opt/game/bin/game this is
    // /opt/game/bin/../share/icons/hicolor/256x256/apps/game.png.
    const std::string path = finder.GetApplicationDirectory() + "/../share/icons/hicolor/256x256/apps/" +
                             finder.GetApplicationName() + ".png";
    WithPictureSurface(path, [window](SDL_Surface * surface) { SDL_SetWindowIcon(window, surface); });
}

} // namespace

std::string WindowSDL::CreateClassName(const std::string & gameTitle)
{
    std::string name = "Velmocore-Window " + gameTitle;
    // Every blank is replaced, the one after "Velmocore-Window" too: "My Game" gives
    // "Velmocore-Window_My_Game".
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

std::string WindowSDL::CreateClassName()
{
    return CreateClassName(Desktop::ReadGameTitle());
}

void WindowSDL::SetCursorFolder(const std::string & folder)
{
    CursorFolder() = folder;
}

void WindowSDL::SetCursorPictureReader(CursorPictureReader reader)
{
    CursorReader() = reader;
}

// A cooperative window starts with a count of one, so one later SetCooperativeMode(false) ends the
// mode.
WindowSDL::WindowSDL(const std::string & title, const VideoMode & mode, Monitor & monitor, bool fullScreen,
    bool cooperative, const std::string & className, bool openGL)
    : m_ClassName(className), m_CooperativeCount(cooperative ? 1 : 0)
{
    m_Mode = mode;
    m_pDefaultCursor = SDL_GetDefaultCursor();
    m_pShownCursor = m_pDefaultCursor;
    m_pSelectedCursor = m_pDefaultCursor;
    if (fullScreen) {
        // Set before the window exists so that IsFullScreen already holds while the window is
        // placed below.
        m_pFullScreenMonitor = &monitor;
    }
    // The monitor's handle is used as SDL's display index for centring.
    const int display = static_cast<int>(monitor.GetHandle());
    // The window is made hidden and at least one pixel wide and high, so a zero-sized mode still
    // creates a window.
    m_pWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
        SDL_WINDOWPOS_CENTERED_DISPLAY(display), std::max(1, mode.GetWidth()), std::max(1, mode.GetHeight()),
        (openGL ? SDL_WINDOW_OPENGL : 0) | SDL_WINDOW_HIDDEN);
    // The monitor reference is dropped before the throw, since the destructor does not run for a
    // constructor that throws.
    if (!m_pWindow) {
        m_pFullScreenMonitor.Reset();
        ExceptionStream() << "Failed to create system window." << zyn::ExceptionStreamEnd;
    }
    // Registered before it is shown, so the events of the first show already reach this window.
    Attach(m_pWindow);
    // The class and the icon are set while the window is still hidden, before it is mapped.
    SetX11WindowClass(m_pWindow, m_ClassName);
    SetProgramIcon(m_pWindow);
    SDL_ShowWindow(m_pWindow);
    m_Title = title;
    if (fullScreen) {
        ApplyFullScreen(mode, monitor);
    } else {
        PlaceWindowed(mode, monitor);
    }
    // A window that is never activated keeps the pointer free here, since m_Activated starts
    // false.
    UpdateCursorClipping();
}

WindowSDL::~WindowSDL()
{
    m_pFullScreenMonitor.Reset();
    // The default cursor is restored before the named cursors are freed, so SDL is never left
    // drawing a freed cursor.
    if (SDL_GetCursor() != m_pDefaultCursor) {
        SDL_SetCursor(m_pDefaultCursor);
    }
    // Only created cursors are in this map, never the default one, which SDL owns.
    for (const auto & named : m_NamedCursors) {
        SDL_FreeCursor(named.second);
    }
    SDL_SetWindowGrab(m_pWindow, SDL_FALSE);
    SDL_DestroyWindow(m_pWindow);
}

bool WindowSDL::HandleEvent(const SDL_Event & event)
{
    switch (event.type) {
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event);
        // Close and expose are taken as handled completely; every other window event is not.
        return event.window.event == SDL_WINDOWEVENT_CLOSE || event.window.event == SDL_WINDOWEVENT_EXPOSED;
    case SDL_DISPLAYEVENT:
        // Display changes that the window's own mode switch causes do not reach the listeners as
        // desktop changes.
        if (!m_ChangingMode) {
            Signal(&WindowEventSink::OnDesktopChanged, *this);
        }
        return false;
    default:
        return WindowSDLBase::HandleEvent(event);
    }
}

void WindowSDL::HandleWindowEvent(const SDL_Event & event)
{
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        Record("Window resized. Width: " + std::to_string(event.window.data1) +
               " Height: " + std::to_string(event.window.data2));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // Logged before FullScreenMinimize, so the flag shows whether this minimise came from that
        // method.
        Record("Window minimized. From fullscreen: " + Flag(m_FullScreenMinimized));
        SetActivated(false);
        FullScreenMinimize();
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        Record("Window want to maximize.");
        // The size belongs to the video mode; maximising is only a request to the game.
        SDL_RestoreWindow(m_pWindow);
        Signal(&WindowEventSink::OnWindowWantToMaximize, *this);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // The same message for gain and loss, told apart by Action 1 or 0.
        Record("Window activated. Minimized: " + Flag(IsMinimized()) + " Action: 1");
        GetKeyboardInput().SetActive();
        SetActivated(true);
        // Restoring comes before the clipping update, so a cooperative full-screen window asks for
        // its mode again first.
        FullScreenRestore();
        UpdateCursorClipping();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Record("Window activated. Minimized: " + Flag(IsMinimized()) + " Action: 0");
        GetKeyboardInput().FireActivate(false);
        SetActivated(false);
        FullScreenMinimize();
        UpdateCursorClipping();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        Signal(&WindowEventSink::OnWindowDrawContent, *this);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        Record("Window want to close.");
        Signal(&WindowEventSink::OnWindowWantToClose, *this, true);
        break;
    case SDL_WINDOWEVENT_LEAVE:
        GetMouseInput().FireMouseLeave();
        break;
    default:
        break;
    }
}

bool WindowSDL::IsMinimized() const
{
    return (SDL_GetWindowFlags(m_pWindow) & SDL_WINDOW_MINIMIZED) != 0;
}

void WindowSDL::SetActivated(bool activated)
{
    // Repeated focus events of the same kind are ignored.
    if (activated == m_Activated) {
        return;
    }
    const bool wasActive = IsActive();
    m_Activated = activated;
    Record("Window activity changed: " + Flag(activated));
    // IsActive also depends on GetActiveOverride, so the signal goes out only when the combined
    // answer changes, not on every change of m_Activated.
    if (IsActive() != wasActive) {
        Signal(&WindowEventSink::OnWindowActivityChanged, *this);
    }
}

void WindowSDL::FireModeRequest(const VideoMode & mode, bool fullScreen)
{
    WindowEventSink::VideoModeEvent request;
    request.mode = mode;
    request.fullScreen = fullScreen;
    // The request carries whether the window is cooperative now, not the mode's own setting.
    request.cooperativeMode = IsCooperativeMode();
    Signal(&WindowEventSink::OnWindowChangeModeRequest, *this, request);
}

void WindowSDL::FullScreenMinimize()
{
    // Only a cooperative full-screen window minimises, and only once until restored.
    if (!IsFullScreen() || !IsCooperativeMode() || m_FullScreenMinimized) {
        return;
    }
    Record("Window fullscreen minimizing.");
    m_FullScreenMinimized = true;
    SDL_MinimizeWindow(m_pWindow);
    Record("Window fullscreen minimized.");
}

void WindowSDL::FullScreenRestore()
{
    if (!IsFullScreen() || !IsCooperativeMode() || !m_FullScreenMinimized) {
        return;
    }
    Record("Window restoring from fullscreen minimized.");
    m_FullScreenMinimized = false;
    SDL_RestoreWindow(m_pWindow);
    // After a minimise the listeners are asked to apply the current mode again.
    FireModeRequest(m_Mode, IsFullScreen());
    Record("Window restored from fullscreen minimized.");
}

void WindowSDL::UpdateCursorClipping()
{
    // The pointer is held inside the window only in full screen while it has focus; losing focus
    // or leaving full screen frees it.
    SDL_SetWindowGrab(m_pWindow, IsFullScreen() && m_Activated ? SDL_TRUE : SDL_FALSE);
}

void WindowSDL::SetCooperativeMode(bool cooperative)
{
    const bool was = IsCooperativeMode();
    // A count, so calls nest: true, true, false still leaves the window cooperative; the request
    // fires only when the answer flips while in full screen.
    m_CooperativeCount += cooperative ? 1 : -1;
    if (IsCooperativeMode() != was && IsFullScreen()) {
        FireModeRequest(m_Mode, true);
    }
}

void WindowSDL::PlaceWindowed(const VideoMode & mode, const Monitor & monitor)
{
    RectT<int> area;
    monitor.GetClientWorkArea(area);
    const PointT<int> center = area.GetCenter();
    const int left = center.x - mode.GetWidth() / 2;
    // Centred in the work area, with only the top clamped so the title bar stays inside: area 0,0
    // to 1920,1040 and mode 800x600 give left 560 and top 220, while a 1200-high mode gives top 0.
    const int top = std::max(area.top, center.y - mode.GetHeight() / 2);
    SDL_SetWindowFullscreen(m_pWindow, 0);
    SDL_SetWindowAlwaysOnTop(m_pWindow, SDL_FALSE);
    SDL_SetWindowBordered(m_pWindow, SDL_TRUE);
    SDL_SetWindowSize(m_pWindow, mode.GetWidth(), mode.GetHeight());
    SDL_SetWindowPosition(m_pWindow, left, top);
}

void WindowSDL::ApplyFullScreen(const VideoMode & mode, const Monitor & monitor)
{
    std::vector<VideoMode> modes;
    monitor.GetVideoModes(modes);
    // Only width and height are compared, so a mode the monitor lists at another refresh rate or
    // depth still counts as offered.
    const bool offered = std::any_of(modes.begin(), modes.end(), [&mode](const VideoMode & m) {
        return m.GetWidth() == mode.GetWidth() && m.GetHeight() == mode.GetHeight();
    });
    const RectT<int> bounds = monitor.GetBounds();
    if (offered) {
        SDL_DisplayMode displayMode {};
        displayMode.w = mode.GetWidth();
        displayMode.h = mode.GetHeight();
        SDL_SetWindowDisplayMode(m_pWindow, &displayMode);
        SDL_SetWindowFullscreen(m_pWindow, SDL_WINDOW_FULLSCREEN);
        // The X11 placement covers the monitor's top-left corner out to the mode's size.
        PlaceX11FullScreenWindow(m_pWindow, RectT<int>(bounds.left, bounds.top, bounds.left + mode.GetWidth(),
            bounds.top + mode.GetHeight()));
        return;
    }
    // The display cannot take the mode: a borderless window of exactly the mode's size,
    // above the others and centred on the monitor, keeps the drawable at the mode's size.
    SDL_SetWindowFullscreen(m_pWindow, 0);
    SDL_SetWindowBordered(m_pWindow, SDL_FALSE);
    SDL_SetWindowAlwaysOnTop(m_pWindow, SDL_TRUE);
    SDL_SetWindowSize(m_pWindow, mode.GetWidth(), mode.GetHeight());
    // Centred on the monitor's bounds: bounds 0,0 to 1920,1080 and mode 1280x720 give position
    // 320,180.
    SDL_SetWindowPosition(m_pWindow, (bounds.left + bounds.right - mode.GetWidth()) / 2,
        (bounds.top + bounds.bottom - mode.GetHeight()) / 2);
}

void WindowSDL::SetVideoMode(const VideoMode & mode, bool fullScreen)
{
    // Nothing happens when the mode and full-screen state already match, or when a change is
    // running, for instance when a listener of this call asks again.
    if ((mode == m_Mode && fullScreen == IsFullScreen()) || m_ChangingMode) {
        return;
    }
    // m_ChangingMode, held by the guard for the rest of the call, blocks reentry and the
    // desktop-changed signal.
    FlagGuard changing(m_ChangingMode);
    // Listeners hear the request with the new mode before anything moves.
    FireModeRequest(mode, fullScreen);
    int kind = WindowEventSink::c_ModeSizeChanged;
    if (fullScreen != IsFullScreen()) {
        kind = WindowEventSink::c_ModeFullScreenChanged;
        if (fullScreen) {
            // The monitor for full screen is the one the window is on now; setting it makes
            // IsFullScreen true from here on.
            Desktop::Instance().GetWindowMonitor(*this, m_pFullScreenMonitor);
        } else {
            m_pFullScreenMonitor.Reset();
        }
    }
    m_Mode = mode;
    // The drawable takes its new size before the listeners hear of the change.
    if (fullScreen) {
        ApplyFullScreen(mode, *m_pFullScreenMonitor);
    } else {
        RefCounterPtr<Monitor> monitor;
        Desktop::Instance().GetWindowMonitor(*this, monitor);
        PlaceWindowed(mode, *monitor);
        SDL_RaiseWindow(m_pWindow);
    }
    // The kind tells whether only the size changed or the switch between windowed and full screen
    // happened.
    SignalModeChanged(kind);
    UpdateCursorClipping();
    // The stored title is applied again after the switch.
    SDL_SetWindowTitle(m_pWindow, m_Title.c_str());
}

void WindowSDL::SetTitle(const std::string & title)
{
    m_Title = title;
    SDL_SetWindowTitle(m_pWindow, title.c_str());
    Signal(&WindowEventSink::OnWindowTitleChanged, *this);
}

void WindowSDL::ShowSystemCursor(bool show)
{
    // Hiding sets the shown cursor to null; showing brings back the last one SetCursorByName
    // chose.
    SDL_Cursor * shown = show ? m_pSelectedCursor : nullptr;
    if (shown == m_pShownCursor) {
        return;
    }
    m_pShownCursor = shown;
    if (shown) {
        SDL_SetCursor(shown);
    }
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

SDL_Cursor * WindowSDL::LoadCursor(const std::string & upperName) const
{
    if (!CursorFolder().empty()) {
        // For "HAND" the files tried are HAND.png, HAND.bmp, hand.png and hand.bmp, before the
        // system's hand cursor.
        for (const std::string & name : {upperName, CharConv::ToLower(upperName)}) {
            for (const char * extension : {".png", ".bmp"}) {
                if (SDL_Cursor * cursor = LoadCursorImage(CursorFolder() + "/" + name + extension)) {
                    return cursor;
                }
            }
        }
    }
    for (const SystemCursorName & system : c_SystemCursors) {
        if (upperName == system.name) {
            if (SDL_Cursor * cursor = SDL_CreateSystemCursor(system.cursor)) {
                return cursor;
            }
        }
    }
    // The default cursor is the answer for a name with neither a file nor a system cursor.
    return m_pDefaultCursor;
}

SDL_Cursor * WindowSDL::FindCursor(const std::string & upperName)
{
    constexpr std::size_t c_MissingNamesKept = 64;
    const auto found = m_NamedCursors.find(upperName);
    if (found != m_NamedCursors.end()) {
        return found->second;
    }
    // Names already known to be missing skip the file reads, which would otherwise repeat on every
    // call.
    if (m_MissingCursors.count(upperName) != 0) {
        return m_pDefaultCursor;
    }
    SDL_Cursor * loaded = LoadCursor(upperName);
    // Answering the default cursor means nothing was found; only created cursors go into the map,
    // and the destructor frees them.
    if (loaded != m_pDefaultCursor) {
        m_NamedCursors.emplace(upperName, loaded);
        return loaded;
    }
    // Found cursors are as many as the files and the system's names; missing names are not
    // bounded, so they are forgotten together once the list is full.
    if (m_MissingCursors.size() >= c_MissingNamesKept) {
        m_MissingCursors.clear();
    }
    m_MissingCursors.insert(upperName);
    return m_pDefaultCursor;
}

bool WindowSDL::SetCursorByName(const std::string & name)
{
    const std::string upperName = CharConv::ToUpper(name);
    // An empty name selects the default cursor without any lookup.
    SDL_Cursor * cursor = upperName.empty() ? m_pDefaultCursor : FindCursor(upperName);
    m_pSelectedCursor = cursor;
    // While the cursor is hidden only the selection changes, and ShowSystemCursor shows it later.
    if (m_pShownCursor && m_pShownCursor != cursor) {
        m_pShownCursor = cursor;
        SDL_SetCursor(cursor);
    }
    // True only when the name found a cursor of its own.
    return cursor != m_pDefaultCursor;
}

void WindowSDL::Hide()
{
    SDL_HideWindow(m_pWindow);
}

} // namespace zyn::impl
