#pragma once

namespace zyn {

// The pixel layouts the engine knows. The values are stored in files and settings.
enum class e_PixelType : int {
    RGBA8 = 0,
    RGBX8 = 1,
    RGBA4 = 2,
    RGB8 = 3,
    RGB565 = 4,
    LuminanceAlpha = 5,
    Luminance = 6,
    DXT1 = 7,
    DXT3 = 8,
    DXT5 = 9,
    PVR2_RGB = 10,
    PVR2_RGBA = 11,
    PVR4_RGB = 12,
    PVR4_RGBA = 13,
    BW1 = 14,
};

} // namespace zyn
