#pragma once

#include "engine/resources/players/Player.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"

#include "support/ExclusiveDisplay.h"
#include "support/GLSetup.h"
#include "support/ScriptedPopups.h"
#include "support/StandardScreenData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zyn::test {

// The standard screens' game data in a real 640 x 480 window of the test run's X server,
// a screen manager over it, and a script that plays the player there. Tests that have no X
// server are skipped.
class StandardScreenWindow : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Players named by the list, created in order; none becomes active.
    std::vector<RefCounterPtr<Player>> CreatePlayers(const std::vector<std::string> & names) const;
    // The names of the created players, in the player manager's order.
    std::vector<std::string> PlayerNames() const;
    const GLSetup & GL() const { return *m_pGL; }
    // The context's window mode controller for the window; none unless a test gives one.
    virtual WindowModeController * MakeWindowModeController(Window &) { return nullptr; }

    StandardScreenData data;
    RefCounterPtr<GameContext> context;
    RefCounterPtr<ScreenManager> manager;
    std::unique_ptr<ScriptedPopups> script;

private:
    std::unique_ptr<ExclusiveDisplay> m_pDisplay;
    std::unique_ptr<GLSetup> m_pGL;
};

} // namespace zyn::test
