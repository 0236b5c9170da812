/*
 * Turns GL frames into picture files through ImageMagick and counts how many pixels two pictures
 * differ in. SaveScreenshot calculates and renders a screen into a new frame, SaveDrawnScene reads
 * back what was already drawn, and both hand the raw RGBA bytes to SavePicture.
 */
#include "support/ScreenPictures.h"

#include "engine/graphics/gl/GLRenderer.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/screens/Screen.h"

#include "support/GLSetup.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"

#include <stdexcept>

namespace zyn::test {
namespace {

void SavePicture(const Image & shot, int width, int height, const std::string & path)
{
    // The raw dump goes beside the target with a ".rgba" suffix and is not removed; convert needs
    // width and height because raw bytes carry no size.
    const std::string raw = path + ".rgba";
    WriteFileBytes(raw, std::string(reinterpret_cast<const char *>(shot.GetPixels()), shot.GetPixelsBufferSize()));
    const std::string command = "convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                                " -depth 8 rgba:" + QuoteForShell(raw) + " -alpha off " + QuoteForShell(path);
    if (RunCommand(command) != 0) {
        throw std::runtime_error("ImageMagick could not write " + path);
    }
}

} // namespace

void SaveScreenshot(const GLSetup & gl, Screen & screen, int width, int height, const std::string & path,
                    const Color & clear)
{
    // The scene is calculated before the frame, so the render shows the current state.
    screen.CalcScene();
    SavePicture(*gl.Frame([&screen] { screen.RenderScene(); }, clear), width, height, path);
}

void SaveDrawnScene(const GLSetup & gl, int width, int height, const std::string & path)
{
    RefCounterPtr<Image> shot;
    gl.ReadScreen(shot);
    SavePicture(*shot, width, height, path);
}

long CountDifferentPixels(const std::string & first, const std::string & second)
{
    // compare's AE metric prints the count of differing pixels on stderr, hence 2>&1; the 3% fuzz
    // counts nearly equal colours as the same.
    const std::string out = CommandOutput("compare -metric AE -fuzz 3% " + QuoteForShell(first) + " " +
                                          QuoteForShell(second) + " null: 2>&1");
    try {
        // Output that does not begin with a number gives -1.
        return std::stol(out);
    } catch (const std::exception &) {
        return -1;
    }
}

} // namespace zyn::test
