#pragma once

#include "engine/graphics/gl/GLRenderer.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/runtime/Color.h"
#include "engine/shell/Monitor.h"
#include "engine/shell/Window.h"

#include <functional>
#include <string>

namespace zyn::test {

// An OpenGL renderer on an engine window of the given size. Headless setups use SDL's
// offscreen driver (EGL, no X server); others take the display the environment names.
class GLSetup {
public:
    explicit GLSetup(const PointT<int> & size = PointT<int>(256, 256), bool headless = true);
    ~GLSetup();

    // False when no GL context could be made; GetError says why.
    bool IsReady() const { return static_cast<bool>(renderer); }
    const std::string & GetError() const { return m_Error; }

    // One pixel of the back buffer, (0, 0) at the window's top-left.
    Color ReadPixel(int x, int y) const;
    // The back buffer as an RGBA8 image, top row first.
    void ReadScreen(RefCounterPtr<Image> & out) const;
    // One frame: the back buffer cleared to the background, draw called, the back buffer read
    // and then shown; answers what was read.
    RefCounterPtr<Image> Frame(const std::function<void()> & draw, const Color & background = Color(0, 0, 0, 255)) const;

    RefCounterPtr<Monitor> monitor;
    RefCounterPtr<Window> window;
    RefCounterPtr<impl::GLRenderer> renderer;

private:
    std::string m_Error;
};

} // namespace zyn::test

#define VELMO_REQUIRE_GL(setup)                                                                    \
    if (!(setup).IsReady()) {                                                                      \
        GTEST_SKIP() << "no OpenGL context: " << (setup).GetError();                               \
    }
