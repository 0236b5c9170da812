#include "support/ScreenPictures.h"

#include "engine/graphics/gl/GLRenderer.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/screens/Screen.h"

#include "support/GLSetup.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"

#include <stdexcept>

namespace zyn::test {

void SaveScreenshot(GLSetup & gl, Screen & screen, int width, int height, const std::string & path,
                    const Color & clear)
{
    screen.CalcScene();
    if (!gl.renderer->BeginScene()) {
        throw std::runtime_error("the GL scene could not begin");
    }
    gl.renderer->Clear(clear);
    screen.RenderScene();
    gl.renderer->EndScene();
    SaveDrawnScene(gl, width, height, path);
    gl.renderer->Display();
}

void SaveDrawnScene(GLSetup & gl, int width, int height, const std::string & path)
{
    RefCounterPtr<Image> shot;
    gl.ReadScreen(shot);
    const std::string raw = path + ".rgba";
    WriteFileBytes(raw, std::string(reinterpret_cast<const char *>(shot->GetPixels()), shot->GetPixelsBufferSize()));
    const std::string command = "convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                                " -depth 8 rgba:" + QuoteForShell(raw) + " -alpha off " + QuoteForShell(path);
    if (RunCommand(command) != 0) {
        throw std::runtime_error("ImageMagick could not write " + path);
    }
}

long CountDifferentPixels(const std::string & first, const std::string & second)
{
    const std::string out = CommandOutput("compare -metric AE -fuzz 3% " + QuoteForShell(first) + " " +
                                          QuoteForShell(second) + " null: 2>&1");
    try {
        return std::stol(out);
    } catch (const std::exception &) {
        return -1;
    }
}

} // namespace zyn::test
