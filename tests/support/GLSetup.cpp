/*
 * Opens an SDL window with a GL renderer for tests, optionally on SDL's offscreen driver, and
 * reads the back buffer into colours or images. Frame clears, draws one scene, captures it, and
 * then presents it.
 */
#include "support/GLSetup.h"

#include "engine/platform/MonitorSDL.h"
#include "engine/platform/WindowSDL.h"
#include "engine/runtime/Exception.h"
#include "engine/shell/Desktop.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace zyn::test {
GLSetup::GLSetup(const PointT<int> & size, bool headless)
{
    if (headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    try {
        Desktop::Instance();
        monitor = new impl::MonitorSDL(0);
        window = new impl::WindowSDL("GL test", VideoMode(size.x, size.y, 32), *monitor, false, false,
                                     "Velmocore-Window_gl_test");
        renderer = new impl::GLRenderer(*window);
    } catch (const Exception & e) {
        m_Error = e.what();
        renderer.Reset();
    }
}

GLSetup::~GLSetup()
{
    renderer.Reset();
    window.Reset();
}

Color GLSetup::ReadPixel(int x, int y) const
{
    renderer->MakeCurrent();
    const int height = renderer->GetBackBufferSize().y;
    Color color;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL rows count from the bottom, so y becomes height - 1 - y. In a 600-high buffer, y 0 reads
    // row 599.
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &color);
    return color;
}

void GLSetup::ReadScreen(RefCounterPtr<Image> & out) const
{
    renderer->MakeCurrent();
    const PointT<int> size = renderer->GetBackBufferSize();
    out = new Image(size.x, size.y, e_PixelType::RGBA8);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, out->GetPixels());
    // The read fills rows bottom first; flipping puts the top row first.
    out->FlipVertical();
}

RefCounterPtr<Image> GLSetup::Frame(const std::function<void()> & draw, const Color & background) const
{
    EXPECT_TRUE(renderer->BeginScene());
    renderer->Clear(background);
    draw();
    renderer->EndScene();
    RefCounterPtr<Image> screen;
    ReadScreen(screen);
    renderer->Display();
    return screen;
}

} // namespace zyn::test
