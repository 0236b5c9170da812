#pragma once

#include "engine/runtime/Color.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"

#include "support/ExclusiveDisplay.h"
#include "support/GLSetup.h"
#include "support/StandardScreenData.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zyn::test {

// Screens over the standard screens' game data drawn by the OpenGL renderer into a real
// 640 x 480 window of the test run's X server, compared with what ImageMagick draws. Tests
// without an X server are skipped.
class WindowPictureTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Draws the screen, after its calculation, over a frame cleared to the colour and keeps
    // the picture.
    void Shoot(Screen & screen, const Color & clear = Color(0, 0, 0, 255));
    // The number of pixels of the kept picture that differ from ImageMagick's drawing on
    // black by more than 2%.
    std::string Differing(const std::string & drawing) const;

    StandardScreenData game;
    std::unique_ptr<ExclusiveDisplay> display;
    std::unique_ptr<GLSetup> gl;
    RefCounterPtr<GameContext> context;
    RefCounterPtr<ScreenManager> manager;
    TempFolder folder;
};

// ImageMagick's drawing of a filled rectangle, both corners included, at whole pixels.
std::string RectangleDrawing(const std::string & colour, float left, float top, float width, float height);

} // namespace zyn::test
