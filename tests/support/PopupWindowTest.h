#pragma once

#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"

#include "support/ExclusiveDisplay.h"
#include "support/GLSetup.h"
#include "support/ScriptedPopups.h"
#include "support/SkipGuards.h"

#include <gtest/gtest.h>

#include <memory>

namespace zyn::test {

// Game data of the test's kind in a real 640 x 480 window of the test run's X server, a
// screen manager over it where popups open and loop as in the game, and a script that plays
// the player there. Tests that have no X server or no OpenGL are skipped; a test's own SetUp
// writes its data first and returns when the set-up here skipped.
template <class Data>
class PopupWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VELMO_REQUIRE_DISPLAY();
        m_pDisplay = std::make_unique<ExclusiveDisplay>();
        m_pGL = std::make_unique<GLSetup>(PointT<int>(640, 480), false);
        VELMO_REQUIRE_GL(*m_pGL);
        context = new GameContext(*m_pGL->renderer, MakeWindowModeController(*m_pGL->window));
        context->RestartGameLoop();
        manager = new ScreenManager(*context, nullptr);
        script = std::make_unique<ScriptedPopups>(*m_pGL->window);
        manager->GetScreenEvents().AddSink(*script);
    }
    void TearDown() override
    {
        if (manager) {
            manager->GetScreenEvents().RemoveSink(*script);
            manager->ReleaseScreens();
        }
    }

    const GLSetup & GL() const { return *m_pGL; }
    // The context's window mode controller for the window; none unless a test gives one.
    virtual WindowModeController * MakeWindowModeController(Window &) { return nullptr; }

    // Declared first: it starts the engine's singletons afresh and goes after everything else.
    Data data;
    RefCounterPtr<GameContext> context;
    RefCounterPtr<ScreenManager> manager;
    std::unique_ptr<ScriptedPopups> script;

private:
    std::unique_ptr<ExclusiveDisplay> m_pDisplay;
    std::unique_ptr<GLSetup> m_pGL;
};

} // namespace zyn::test
