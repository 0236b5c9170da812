#pragma once

#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"

#include "support/FakeWindow.h"
#include "support/StandardScreenData.h"
#include "support/WindowModeDouble.h"

#include <gtest/gtest.h>

namespace zyn::test {

// The standard screens' game data on a recording renderer over a fake 640 x 480 window whose
// mode controller is a double offering 1024x768, 1280x720 and 1280x800 (32 bits), the first
// preferred. The context does not run its loop, so modal popups return at once; screens are
// driven by calling them.
class WindowModeScreens : public ::testing::Test {
protected:
    WindowModeScreens();
    ~WindowModeScreens() override;

    // Makes the screen active and starts its loop.
    void Start(Screen & screen) const;
    // One frame of dt seconds: the clocks advance, the screen calculates and is drawn.
    void Frame(Screen & screen, float dt) const;
    // A key press on the window, with Alt held around it when asked.
    void Press(e_Key key, bool withAlt = false) const;
    // A left press and release at the window point.
    void ClickAt(const PointT<int> & point) const;

    StandardScreenData game;
    RefCounterPtr<FakeWindow> window;
    RefCounterPtr<impl::RecordingRenderer> renderer;
    RefCounterPtr<WindowModeDouble> modes;
    RefCounterPtr<GameContext> context;
    RefCounterPtr<ScreenManager> manager;
};

} // namespace zyn::test
