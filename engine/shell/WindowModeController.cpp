/*
 * Chooses and applies window video modes for a game's design. A controller either creates its
 * window through the Desktop or adopts an existing one, and subscribes to it for desktop changes.
 * GetDesignModes filters the monitor's listed modes down to the design's modes, and
 * GetBestFullScreenMode ranks them by preferred size and aspect ratio. GetBestVideoMode adds the
 * windowed path, which fits the mode into the work area. m_WindowedDisplayMode, read from the
 * monitor, supplies the ratio and the screen's own size, and m_WindowedArea keeps the work area
 * from before full screen.
 */
#include "engine/shell/WindowModeController.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/FrameworkLog.h"

#include <algorithm>
#include <cmath>

namespace zyn {

namespace {

// Used for a window when neither the monitor's list nor the design's fixed modes offer a mode.
const VideoMode c_FallbackMode(1280, 720, 32);

std::string Flag(bool value)
{
    return value ? "1" : "0";
}

std::string MonitorNames(Desktop & desktop, const Monitor & monitor)
{
    RefCounterPtr<Monitor> primary;
    desktop.GetPrimaryMonitor(primary);
    // With no primary monitor, the primary name is left blank.
    return " Monitor: " + monitor.GetName() + " (Primary: " + (primary ? primary->GetName() : std::string()) + ")";
}

} // namespace

WindowModeController::WindowModeController(const DesignVideoModes & design, const VideoMode & preferred,
    Monitor & monitor, bool fullScreen, bool cooperative, Desktop & desktop)
    : m_Desktop(desktop), m_Design(design), m_Preferred(preferred),
      m_WindowedDisplayMode(ReadWindowedDisplayMode(monitor))
{
    // The work area is saved before any full-screen window exists, for later windowed sizing.
    monitor.GetClientWorkArea(m_WindowedArea);
    WriteFrameworkRecord(e_LogRecord::Info, "WindowModeController created." + MonitorNames(desktop, monitor) +
        " FullScreen: " + Flag(fullScreen) + " CooperativeMode: " + Flag(cooperative) +
        " PreferredMode: " + m_Preferred.CreateDisplayString() +
        " WindowedDisplayMode: " + m_WindowedDisplayMode.CreateDisplayString());
    if (!fullScreen) {
        CreateNewWindow(monitor, false, cooperative);
        return;
    }
    // If creating a full-screen window throws, a windowed one is made instead; a windowed failure
    // is not caught.
    try {
        CreateNewWindow(monitor, true, cooperative);
    } catch (const Exception &) {
        CreateNewWindow(monitor, false, cooperative);
    }
}

WindowModeController::WindowModeController(Window & window, Desktop & desktop)
    : m_Desktop(desktop), m_pWindow(&window)
{
    // This constructor reads no work area, design or preferred mode; they keep their default
    // values.
    const RefCounterPtr<Monitor> monitor = GetWindowMonitor();
    m_WindowedDisplayMode = ReadWindowedDisplayMode(*monitor);
    WriteFrameworkRecord(e_LogRecord::Info, "WindowModeController created by existed window." +
        MonitorNames(desktop, *monitor) + " VideoMode: " + window.GetVideoMode().CreateDisplayString() +
        " FullScreen: " + Flag(window.IsFullScreen()) + " CooperativeMode: " + Flag(window.IsCooperativeMode()) +
        " WindowedDisplayMode: " + m_WindowedDisplayMode.CreateDisplayString());
    m_pWindow->AddSink(*this);
}

WindowModeController::~WindowModeController()
{
    if (m_pWindow) {
        m_pWindow->RemoveSink(*this);
    }
}

// A desktop mode that cannot be read would give no aspect ratio at all; the monitor's
// bounds stand in for it, and 4:3 when even those are unknown.
VideoMode WindowModeController::ReadWindowedDisplayMode(const Monitor & monitor)
{
    const VideoMode mode = monitor.GetCurrentVideoMode();
    if (mode.GetWidth() > 0 && mode.GetHeight() > 0) {
        return mode;
    }
    const RectT<int> bounds = monitor.GetBounds();
    if (bounds.IsEmpty()) {
        return VideoMode(640, 480, 32);
    }
    return VideoMode(bounds.GetWidth(), bounds.GetHeight(), 32);
}

RefCounterPtr<Monitor> WindowModeController::GetWindowMonitor() const
{
    RefCounterPtr<Monitor> monitor;
    m_Desktop.GetWindowMonitor(*m_pWindow, monitor);
    return monitor;
}

void WindowModeController::CreateNewWindow(Monitor & monitor, bool fullScreen, bool cooperative)
{
    // Detaching first keeps the old window from delivering events once m_pWindow points elsewhere.
    if (m_pWindow) {
        m_pWindow->RemoveSink(*this);
    }
    const VideoMode mode = GetBestVideoMode(monitor, fullScreen);
    // The desktop writes the new window into m_pWindow, which is then subscribed.
    m_Desktop.CreateNewWindow(&monitor, mode, fullScreen, cooperative, std::string(), m_pWindow);
    WriteFrameworkRecord(e_LogRecord::Info, "WindowModeController create window. FullScreen: " + Flag(fullScreen) +
        " BestMode: " + mode.CreateDisplayString());
    m_pWindow->AddSink(*this);
}

void WindowModeController::GetDesignModes(const Monitor & monitor, std::vector<VideoMode> & modes) const
{
    modes.clear();
    std::vector<VideoMode> all;
    monitor.GetVideoModes(all);
    WriteFrameworkRecord(e_LogRecord::Info, "WindowModeController enumerate video modes. Monitor: " +
        monitor.GetName() + " All Modes: " + VideoMode::CreateDisplayString(all));
    if (all.empty()) {
        return;
    }
    const unsigned bits = m_Design.GetBitsPerPixel();
    std::vector<VideoMode> taken;
    // The first listed mode is kept without the shape test and takes the design's bits, as every
    // kept mode does.
    taken.emplace_back(all.front().GetWidth(), all.front().GetHeight(), bits);
    for (auto mode = all.begin() + 1; mode != all.end(); ++mode) {
        const int width = mode->GetWidth();
        const int height = mode->GetHeight();
        const VideoMode & last = taken.back();
        // Every later mode must be landscape, at least 640x480, and have width / height, in
        // whole-number division, below 160/91: for 1920x1080 that is 1, so it passes.
        const bool wide = width > height && width >= 640 && height >= 480 &&
                          static_cast<double>(width / height) < 160.0 / 91.0;
        // Only the last kept mode is compared, so repeats of one size listed next to each other
        // collapse to a single entry.
        const bool differs = width != last.GetWidth() || height != last.GetHeight();
        if (wide && differs) {
            taken.emplace_back(width, height, bits);
        }
    }
    // The design's ranges and fixed modes then decide which kept modes remain.
    std::copy_if(taken.begin(), taken.end(), std::back_inserter(modes),
        [this](const VideoMode & mode) { return m_Design.IsSupportedMode(mode); });
}

std::vector<VideoMode> WindowModeController::GetDesignModes() const
{
    std::vector<VideoMode> modes;
    GetDesignModes(*GetWindowMonitor(), modes);
    return modes;
}

VideoMode WindowModeController::GetBestFullScreenMode(const Monitor & monitor, const VideoMode & wanted) const
{
    std::vector<VideoMode> modes;
    GetDesignModes(monitor, modes);
    if (modes.empty()) {
        return GetScreensOwnMode();
    }
    // A null wanted mode aims at the desktop's size.
    const VideoMode target = wanted.IsNull() ? m_WindowedDisplayMode : wanted;
    const float aspect = GetMonitorAspectRatio(monitor);
    const auto matchesTarget = [&target](const VideoMode & mode) {
        return mode.GetWidth() == target.GetWidth() && mode.GetHeight() == target.GetHeight();
    };
    const auto distance = [aspect](const VideoMode & mode) {
        return std::fabs(static_cast<float>(mode.GetWidth()) / static_cast<float>(mode.GetHeight()) - aspect);
    };
    VideoMode best = modes.front();
    for (auto mode = modes.begin() + 1; mode != modes.end(); ++mode) {
        const bool bestMatches = matchesTarget(best);
        const bool modeMatches = matchesTarget(*mode);
        // A mode whose size equals the target's beats one that does not, before any ratio test.
        if (bestMatches != modeMatches) {
            if (modeMatches) {
                best = *mode;
            }
            continue;
        }
        const float bestDistance = distance(best);
        const float modeDistance = distance(*mode);
        // Otherwise a mode wins if its ratio is closer to the monitor's by at least 0.12, or if it
        // is no more than 0.12 farther and has more pixels. On a 1920x1080 desktop, with a target
        // not in the list, 1280x720 (distance 0) replaces 1024x768 (about 0.44), and 1920x1080
        // then replaces 1280x720 on area.
        if (bestDistance - modeDistance >= 0.12f) {
            best = *mode;
        } else if (modeDistance - bestDistance < 0.12f &&
                   static_cast<long long>(mode->GetWidth()) * mode->GetHeight() >
                       static_cast<long long>(best.GetWidth()) * best.GetHeight()) {
            best = *mode;
        }
    }
    return best;
}

VideoMode WindowModeController::FitWindowedMode(const VideoMode & mode, const RectT<int> & area)
{
    const int width = area.GetWidth();
    const int height = area.GetHeight();
    if (area.IsEmpty() || mode.GetWidth() <= 0 || mode.GetHeight() <= 0) {
        // An empty area, or a mode without a positive size, is returned unchanged.
        return mode;
    }
    // A mode that fits is kept, but its height must be strictly below the area's height.
    if (mode.GetWidth() <= width && mode.GetHeight() < height) {
        return mode;
    }
    // Otherwise both sides are scaled by the smaller ratio and truncated: 1600x1200 in a 1000x600
    // area scales by 0.5 to 800x600.
    const double scale = std::min(static_cast<double>(width) / mode.GetWidth(),
        static_cast<double>(height) / mode.GetHeight());
    return VideoMode(static_cast<int>(mode.GetWidth() * scale), static_cast<int>(mode.GetHeight() * scale),
        mode.GetBitsPerPixel());
}

VideoMode WindowModeController::GetBestVideoMode(const Monitor & monitor, bool fullScreen) const
{
    if (fullScreen) {
        // The full-screen path does no fitting to the work area.
        return GetBestFullScreenMode(monitor, m_Preferred);
    }
    RectT<int> area;
    // While the window is full screen, this yields the area saved before the switch, not the
    // monitor's current one.
    GetWindowContentsArea(monitor, area);
    return FitWindowedMode(GetBestWindowedMode(monitor), area);
}

// A window may have any size, whatever display modes the monitor lists (a virtual X server
// lists only its screen's size): when the list holds none of the design's modes, a design
// with fixed modes opens at the preferred one of them, or the first, not at the full-screen
// fallback that the design does not allow.
VideoMode WindowModeController::GetBestWindowedMode(const Monitor & monitor) const
{
    std::vector<VideoMode> modes;
    GetDesignModes(monitor, modes);
    const std::vector<VideoMode> & fixed = m_Design.GetFixedModes();
    if (!modes.empty()) {
        // When design modes are listed, the windowed choice is the full-screen choice, which the
        // caller then fits.
        return GetBestFullScreenMode(monitor, m_Preferred);
    }
    if (fixed.empty()) {
        return c_FallbackMode;
    }
    // The preferred size is tried with the design's bits and used only if the design supports it.
    const VideoMode preferred(m_Preferred.GetWidth(), m_Preferred.GetHeight(), m_Design.GetBitsPerPixel());
    const bool usable = preferred.GetWidth() > 0 && preferred.GetHeight() > 0 && m_Design.IsSupportedMode(preferred);
    return usable ? preferred : fixed.front();
}

// A screen that offers none of the design's modes is not switched to a mode it lacks, which
// would leave a window larger than the screen or a box in its corner: the game keeps the
// screen's own mode and the view scales the picture into it between stripes.
VideoMode WindowModeController::GetScreensOwnMode() const
{
    return VideoMode(m_WindowedDisplayMode.GetWidth(), m_WindowedDisplayMode.GetHeight(), m_Design.GetBitsPerPixel());
}

// The monitor argument is not read; the ratio comes from m_WindowedDisplayMode, so for 1920x1080
// it is about 1.78.
float WindowModeController::GetMonitorAspectRatio(const Monitor &) const
{
    return static_cast<float>(m_WindowedDisplayMode.GetWidth()) /
           static_cast<float>(m_WindowedDisplayMode.GetHeight());
}

void WindowModeController::GetWindowContentsArea(const Monitor & monitor, RectT<int> & area) const
{
    // Before a window exists, or while it is full screen, the stored area is used instead of the
    // monitor's current one.
    if (!m_pWindow || m_pWindow->IsFullScreen()) {
        area = m_WindowedArea;
        return;
    }
    monitor.GetClientWorkArea(area);
}

bool WindowModeController::SetFullScreen(bool fullScreen) const
{
    try {
        const RefCounterPtr<Monitor> monitor = GetWindowMonitor();
        // The work area is captured only on the switch from windowed to full screen, so it stays
        // the windowed area while full screen.
        if (fullScreen && !m_pWindow->IsFullScreen()) {
            monitor->GetClientWorkArea(m_WindowedArea);
        }
        const VideoMode mode = GetBestVideoMode(*monitor, fullScreen);
        m_pWindow->SetVideoMode(mode, fullScreen);
        WriteFrameworkRecord(e_LogRecord::Info, "WindowModeController change video mode. FullScreen: " +
            Flag(fullScreen) + " PreferredMode: " + m_Preferred.CreateDisplayString() +
            " BestMode: " + mode.CreateDisplayString());
        return true;
    } catch (const Exception &) {
        return false;
    }
}

void WindowModeController::ChangeDesignModes(const DesignVideoModes & design)
{
    // The new design applies at once in the window's current full-screen state; exceptions here
    // are not caught.
    m_Design = design;
    const bool fullScreen = m_pWindow->IsFullScreen();
    m_pWindow->SetVideoMode(GetBestVideoMode(*GetWindowMonitor(), fullScreen), fullScreen);
}

bool WindowModeController::SetPreferredVideoMode(const VideoMode & mode, bool fullScreen)
{
    const VideoMode previous = m_Preferred;
    // The wanted mode is first replaced by the best mode from the monitor's list, or by the
    // screen's own size.
    m_Preferred = GetBestFullScreenMode(*GetWindowMonitor(), mode);
    if (SetFullScreen(fullScreen)) {
        return true;
    }
    // A failed switch restores the earlier preference.
    m_Preferred = previous;
    return false;
}

VideoMode WindowModeController::GetPreferredVideoMode() const
{
    // Ranks again on each call, so the answer follows the window's current monitor.
    return GetBestFullScreenMode(*GetWindowMonitor(), m_Preferred);
}

void WindowModeController::OnDesktopChanged(Window &)
{
    // A full-screen window keeps its mode when the desktop changes; only a windowed one is
    // refitted.
    if (!m_pWindow || m_pWindow->IsFullScreen()) {
        return;
    }
    m_pWindow->SetVideoMode(GetBestVideoMode(*GetWindowMonitor(), false), false);
}

} // namespace zyn
