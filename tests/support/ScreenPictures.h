#pragma once

#include "engine/runtime/Color.h"

#include <string>

namespace zyn {
class Screen;
}

namespace zyn::test {

class GLSetup;

// One frame of the screen in the GL window: calculated, drawn over the clear colour (black by
// default), read back and written by ImageMagick as the PNG at path (alpha off), the window's
// size given.
void SaveScreenshot(const GLSetup & gl, Screen & screen, int width, int height, const std::string & path,
                    const Color & clear = Color(0, 0, 0, 255));
// What the GL window's scene holds now, read back and written likewise; call it after the
// scene has ended and before it is displayed.
void SaveDrawnScene(const GLSetup & gl, int width, int height, const std::string & path);
// ImageMagick's count of the pixels of two pictures that differ by more than 3 %; -1 when
// compare could not tell.
long CountDifferentPixels(const std::string & first, const std::string & second);

} // namespace zyn::test
