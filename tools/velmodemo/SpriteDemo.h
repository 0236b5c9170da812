#pragma once

#include <iosfwd>
#include <string>

namespace zyn::demo {

struct SpriteDemoOptions {
    // The OpenGL back end, else the Direct3D-style one over the software device.
    bool useGL = true;
    // Frames drawn of each screen without a display; its screenshot follows the last one.
    int headlessFrames = 120;
    // How long each screen is shown on a display, unless the window is closed earlier.
    float displaySeconds = 6.0f;
    // Where the last frame of each screen goes, as JPEG.
    std::string spritesScreenshotPath = "velmodemo_sprites.jpg";
    std::string textScreenshotPath = "velmodemo_text.jpg";
};

// Opens an 800 x 600 window with the OpenGL renderer and shows two screens in turn: animated,
// travelling, rotating and cross-fading sprites with a progress bar; then a packed picture, a
// tiled strip and text in two bitmap fonts. Without a display (no DISPLAY, or
// SDL_VIDEODRIVER=offscreen) it draws a fixed number of frames offscreen. Either way the last
// frame of each screen is written to its screenshot path. Answers the exit code.
int RunSpriteDemo(std::ostream & out, const SpriteDemoOptions & options = SpriteDemoOptions());

} // namespace zyn::demo
