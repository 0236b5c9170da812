/*
 * Writes the files of a small night-mode test location: two solid pictures, a flashlight mask
 * built pixel by pixel, the location's description and settings, a bare framework document, and
 * project settings that name the flashlight picture and the night's saturation.
 */
#include "support/NightYard.h"

#include "support/LocationXml.h"
#include "support/PngBytes.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace zyn::test {
namespace {

// A flashlight of 200 x 200: opaque white around a transparent square of 100 x 100.
std::string FlashlightPng()
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Rows run top to bottom with four bytes per pixel; pixel (50, 50) is the first with
            // alpha 0, and (150, 150) is opaque again.
            const bool lit = x >= 50 && x < 150 && y >= 50 && y < 150;
            pixels.insert(pixels.end(), {255, 255, 255, static_cast<std::uint8_t>(lit ? 0 : 255)});
        }
    }
    const std::vector<std::uint8_t> png = EncodePng(200, 200, 6, pixels);
    return std::string(png.begin(), png.end());
}

} // namespace

void WriteYard(LocationDataFolder & data, bool night, float saturation)
{
    data.Write("gfx/wall.png", RectPngFile(800, 600, RectT<int>(0, 0, 800, 600), c_Wall));
    data.Write("gfx/box.png", RectPngFile(200, 200, RectT<int>(0, 0, 200, 200), c_Box));
    data.Write("gfx/flashlight.png", FlashlightPng());
    // Sources name the files without their ".png"; PositionText takes left, right, top, bottom, so
    // the box spans x 300..500 and y 200..400.
    data.WriteDescription(
        "yard", LayerXml("Folder", "yard")
                    .Add(LayerXml("Folder", "level")
                             .Add(LayerXml("Background", "wall")
                                      .Key("ExtractId", "1")
                                      .Key("Source", "gfx/wall")
                                      .Key("Position", PositionText(0, 800, 0, 600)))
                             .Add(LayerXml("Background", "box")
                                      .Key("ExtractId", "2")
                                      .Key("Source", "gfx/box")
                                      .Key("Position", PositionText(300, 500, 200, 400)))));
    // Night mode is written as the word true or false.
    data.WriteSettings("yard", std::string("<Dimensions>800, 600</Dimensions><OriginalDimensions>800, 600"
                                           "</OriginalDimensions><NightMode>") +
                                   (night ? "true" : "false") + "</NightMode>");
    data.WriteDocument("xml/framework.xml", "<framework/>");
    std::ostringstream saturationText;
    // Default stream formatting writes 0.5 as "0.5", with at most six significant digits.
    saturationText << saturation;
    data.WriteProjectSettings("<Screens><Location><TImage><FlashlightNormal><Source>gfx/flashlight</Source>"
                              "</FlashlightNormal></TImage></Location></Screens><Effects><FlashlightNight><Saturation>" +
                              saturationText.str() + "</Saturation></FlashlightNight></Effects>");
}

} // namespace zyn::test
