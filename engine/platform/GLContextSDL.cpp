/*
 * Wraps one SDL OpenGL context bound to one window: the constructor sets the frame buffer format
 * and creates the context, and the destructor releases it. MakeCurrent is the gate for GL work,
 * since Swap, SetVSync and InitEntryPoints each make the context current first and give up when
 * that fails. Swap lets the run hook read the back buffer through ReadBackBuffer before SDL shows
 * it. ReadBackBuffer sizes its read with GetDrawableSize and turns GL's bottom-up rows into
 * top-down ones.
 */
#include "engine/platform/GLContextSDL.h"

#include "engine/platform/RunHook.h"
#include "engine/runtime/ExceptionStream.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

namespace zyn::impl {

GLContextSDL::GLContextSDL(SDL_Window * window) : m_pWindow(window)
{
    // A null window skips creation and leaves m_Context null, so the check below throws.
    if (window) {
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        m_Context = SDL_GL_CreateContext(window);
    }
    if (!m_Context) {
        ExceptionStream() << "Failed to create OpenGL context for this window." << zyn::ExceptionStreamEnd;
    }
}

GLContextSDL::~GLContextSDL()
{
    // The context stops being current before it is deleted, so SDL is not left with a deleted
    // context as its current one.
    if (SDL_GL_GetCurrentContext() == m_Context) {
        SDL_GL_MakeCurrent(m_pWindow, nullptr);
    }
    SDL_GL_DeleteContext(m_Context);
}

bool GLContextSDL::MakeCurrent()
{
    if (SDL_GL_GetCurrentContext() == m_Context && SDL_GL_GetCurrentWindow() == m_pWindow) {
        return true;
    }
    return SDL_GL_MakeCurrent(m_pWindow, m_Context) == 0;
}

bool GLContextSDL::Swap()
{
    if (!MakeCurrent()) {
        return false;
    }
    // A scripted run sees the frame while it is still in the back buffer.
    if (RunHook * hook = RunHook::Get()) {
        // The hook gets the window's ID and a reader it can call now, before SDL_GL_SwapWindow
        // leaves the back buffer's contents undefined.
        hook->OnFramePresented(SDL_GetWindowID(m_pWindow), [this](FramePicture & picture) { return ReadBackBuffer(picture); });
    }
    SDL_GL_SwapWindow(m_pWindow);
    return true;
}

bool GLContextSDL::ReadBackBuffer(FramePicture & picture) const
{
    const PointT<int> size = GetDrawableSize();
    if (size.x <= 0 || size.y <= 0) {
        return false;
    }
    // Four bytes per RGBA pixel make every row a multiple of 4, so pack alignment 4 adds no
    // padding. For example, 800 by 600 gives a 3200-byte pitch and 1,920,000 bytes.
    const std::size_t pitch = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> bottomUp(pitch * static_cast<std::size_t>(size.y));
    // Only the read's own fault counts.
    while (glGetError() != GL_NO_ERROR) {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR) {
        return false;
    }
    picture.width = size.x;
    picture.height = size.y;
    picture.rgba.resize(bottomUp.size());
    // GL returns the bottom row first. Row y of the picture comes from row size.y - 1 - y, so with
    // 600 rows, row 0 takes row 599.
    for (int y = 0; y < size.y; ++y) {
        std::copy_n(bottomUp.data() + pitch * static_cast<std::size_t>(size.y - 1 - y), pitch,
            picture.rgba.data() + pitch * static_cast<std::size_t>(y));
    }
    return true;
}

void GLContextSDL::SetVSync(bool vsync)
{
    if (MakeCurrent()) {
        SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    }
}

PointT<int> GLContextSDL::GetDrawableSize() const
{
    PointT<int> size;
    SDL_GL_GetDrawableSize(m_pWindow, &size.x, &size.y);
    return size;
}

bool GLContextSDL::InitEntryPoints()
{
    if (!MakeCurrent()) {
        return false;
    }
    const GLenum result = glewInit();
    return result == GLEW_OK || (result == GLEW_ERROR_NO_GLX_DISPLAY && GLEW_VERSION_1_1);
}

} // namespace zyn::impl
