#pragma once

#include <iosfwd>
#include <string>

namespace zyn::demo {

struct SpriteDemoOptions {
    // Frames drawn without a display; the screenshot is taken after the last one.
    int headlessFrames = 120;
    // How long the window stays open on a display, unless closed earlier.
    float displaySeconds = 10.0f;
    // Where the last frame goes, as JPEG.
    std::string screenshotPath = "velmodemo_sprites.jpg";
};

// Opens an 800 x 600 window with the OpenGL renderer and shows animated, travelling,
// rotating and cross-fading sprites, a progress bar and filled rectangles. Without a display
// (no DISPLAY, or SDL_VIDEODRIVER=offscreen) it draws a fixed number of frames offscreen.
// Either way the last frame is written to the screenshot path. Answers the exit code.
int RunSpriteDemo(std::ostream & out, const SpriteDemoOptions & options = SpriteDemoOptions());

} // namespace zyn::demo
