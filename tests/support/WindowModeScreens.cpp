/*
 * Builds a fake window, a recording renderer, the mode double, a context and a screen manager for
 * window mode tests. Screens are driven by hand: Start, then Frame for each step, with Press and
 * ClickAt firing input on the fake window.
 */
#include "support/WindowModeScreens.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/shell/KeyboardInput.h"
#include "engine/shell/MouseInput.h"

#include "support/ScreenSetup.h"

namespace zyn::test {

// Each member is built from the ones before it, so their declaration order in the header must
// stay.
WindowModeScreens::WindowModeScreens()
    : window(new FakeWindow(VideoMode(640, 480, 32), false)),
      renderer(new impl::RecordingRenderer(*window)),
      modes(new WindowModeDouble(*window, {VideoMode(1024, 768, 32), VideoMode(1280, 720, 32), VideoMode(1280, 800, 32)},
                                 VideoMode(1024, 768, 32))),
      context(new GameContext(*renderer, modes.Get())),
      manager(new ScreenManager(*context, nullptr))
{
    context->QuitGameLoop();
}

WindowModeScreens::~WindowModeScreens()
{
    // Screens are released before the members are destroyed, while the context and renderer they
    // use still exist.
    manager->ReleaseScreens();
}

void WindowModeScreens::Start(Screen & screen) const
{
    screen.SetActive(true);
    screen.InitScreenLoop(false);
    // A zero-length frame draws the first picture without moving the clocks on.
    Frame(screen, 0.0f);
}

void WindowModeScreens::Frame(Screen & screen, float dt) const
{
    AdvanceClocks(*renderer, dt);
    screen.CalcScene();
    renderer->BeginScene();
    screen.RenderScene();
    renderer->EndScene();
    renderer->Display();
}

void WindowModeScreens::Press(e_Key key, bool withAlt) const
{
    KeyboardInput & keyboard = window->GetKeyboardInput();
    if (withAlt) {
        keyboard.FireKeyDown(e_Key::Alt, false);
    }
    keyboard.FireKeyDown(key, false);
    keyboard.FireKeyUp(key);
    if (withAlt) {
        keyboard.FireKeyUp(e_Key::Alt);
    }
}

void WindowModeScreens::ClickAt(const PointT<int> & point) const
{
    MouseInput & mouse = window->GetMouseInput();
    // Every button counts as released as the mouse enters.
    const bool released[MouseInput::c_ButtonCount] = {};
    mouse.FireMouseEnter(point, released);
    mouse.FireMouseMove(point);
    mouse.FireMouseButtonDown(e_MouseButton::Left);
    mouse.FireMouseButtonUp(e_MouseButton::Left);
}

} // namespace zyn::test
