/*
 * Answers questions about one SDL video display, named by its index. Every query first checks the
 * index against SDL's current display count, so a display that is gone gives an empty name, an
 * empty VideoMode, no modes, or a 640 by 480 rectangle instead of an SDL error. SDL's display
 * modes become VideoModes of width, height and bits, with 24-bit formats counted as 32. The work
 * area is the usable bounds, shrunk by a guessed window frame.
 */
#include "engine/platform/MonitorSDL.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace zyn::impl {

namespace {

// A window frame is not known before a window exists; these are the least a frame takes.
constexpr int c_FrameSide = 12;
// Only the top margin is larger, room for a title bar; the sides and the bottom take c_FrameSide.
constexpr int c_FrameTop = 32;

VideoMode ToVideoMode(const SDL_DisplayMode & mode)
{
    return VideoMode(mode.w, mode.h, MonitorSDL::BitsOfFormat(mode.format));
}

} // namespace

// SDL_BITSPERPIXEL reads the depth packed into the format value; a 24-bit format gives 32, and any
// other depth, such as 16, is passed through.
unsigned MonitorSDL::BitsOfFormat(unsigned pixelFormat)
{
    const unsigned bits = SDL_BITSPERPIXEL(pixelFormat);
    return bits == 24 ? 32 : bits;
}

std::string MonitorSDL::GetName() const
{
    const char * name = IsValid() ? SDL_GetDisplayName(m_Index) : nullptr;
    return name ? std::string(name) : std::string();
}

bool MonitorSDL::IsValid() const
{
    // The count is asked anew on each call, so an index that was valid turns invalid once displays
    // are removed.
    return m_Index >= 0 && m_Index < SDL_GetNumVideoDisplays();
}

VideoMode MonitorSDL::GetCurrentVideoMode() const
{
    SDL_DisplayMode mode;
    if (!IsValid() || SDL_GetCurrentDisplayMode(m_Index, &mode) != 0) {
        return VideoMode();
    }
    return ToVideoMode(mode);
}

void MonitorSDL::GetVideoModes(std::vector<VideoMode> & modes) const
{
    // Any earlier content of the vector is dropped, so an invalid display leaves it empty.
    modes.clear();
    const int count = IsValid() ? SDL_GetNumDisplayModes(m_Index) : 0;
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(m_Index, i, &mode) != 0) {
            continue;
        }
        const VideoMode videoMode = ToVideoMode(mode);
        // Modes that differ only in refresh rate, or in a format of equal depth, map to one
        // VideoMode; only the first is kept.
        if (std::find(modes.begin(), modes.end(), videoMode) == modes.end()) {
            modes.push_back(videoMode);
        }
    }
    // Stable, so modes that compare equal keep SDL's order.
    std::stable_sort(modes.begin(), modes.end(), VideoModeLessCompare());
}

void MonitorSDL::GetClientWorkArea(RectT<int> & area) const
{
    SDL_Rect usable;
    if (!IsValid() || SDL_GetDisplayUsableBounds(m_Index, &usable) != 0) {
        // An unknown display gets 640 by 480 at the origin, which the frame margins then shrink.
        usable = SDL_Rect {0, 0, 640, 480};
    }
    // For usable bounds of 0,0,1920,1040 the area is left 12, top 32, right 1908, bottom 1028.
    area = RectT<int>(usable.x + c_FrameSide, usable.y + c_FrameTop, usable.x + usable.w - c_FrameSide,
        usable.y + usable.h - c_FrameSide);
}

RectT<int> MonitorSDL::GetBounds() const
{
    SDL_Rect bounds;
    if (!IsValid() || SDL_GetDisplayBounds(m_Index, &bounds) != 0) {
        return RectT<int>(0, 0, 640, 480);
    }
    return RectT<int>(bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h);
}

} // namespace zyn::impl
