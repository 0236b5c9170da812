#pragma once

#include "engine/runtime/Point.h"

struct SDL_Window;

namespace zyn::impl {

struct FramePicture;

// An OpenGL context on an SDL window: GLX under X11, EGL under SDL's offscreen driver. The
// context has a double-buffered RGB frame buffer without depth or stencil. SDL keeps a
// context across full-screen changes of its window, so one context serves the window's life.
class GLContextSDL {
public:
    // Throws "Failed to create OpenGL context for this window." when SDL cannot make one.
    explicit GLContextSDL(SDL_Window * window);
    GLContextSDL(const GLContextSDL &) = delete;
    GLContextSDL & operator=(const GLContextSDL &) = delete;
    ~GLContextSDL();

    // Makes the context current unless it already is; false when that failed.
    bool MakeCurrent();
    // Shows the back buffer (and hands it to the run hook first, when there is one); false when
    // the context could not be made current, when nothing is shown.
    bool Swap();
    // Vertical sync through SDL; a driver that refuses it is left as it is.
    void SetVSync(bool vsync);
    // The size of the window's frame buffer in pixels.
    PointT<int> GetDrawableSize() const;

    // Loads the OpenGL entry points with the context current; false when GLEW failed.
    // Debian's GLEW is built for GLX: under EGL it answers "no GLX display" after loading
    // the entry points, which counts as success.
    bool InitEntryPoints();

private:
    // The frame in the back buffer, before it is shown; false when GL could not read it.
    bool ReadBackBuffer(FramePicture & picture) const;

    SDL_Window * m_pWindow;
    void * m_Context = nullptr;
};

} // namespace zyn::impl
