// Hit masks of location objects against pictures that ImageMagick drew: wherever ImageMagick
// reads an opaque pixel, the object is hit, and nowhere else.
#include "game/locations/LocBackground.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"

#include "support/LocationData.h"
#include "support/OutsideTools.h"
#include "support/ScreenSetup.h"
#include "support/SkipGuards.h"
#include "support/TestLocObjects.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::PositionText;
using zyn::test::QuoteForShell;
using zyn::test::XmlElementText;

// The engine's opaque threshold: an alpha of 10 out of 255.
const float c_OpaqueAlpha = 10.0f / 255.0f;

// The alpha of ImageMagick's pixel reads ("graya(255,1)", "srgba(0,0,255,0.5)", "none",
// "white") at each point, with one run of convert.
std::vector<float> ReadAlphas(const std::string & path, const std::vector<zyn::PointT<int>> & points)
{
    // One %[pixel:p{x,y}] escape per point, each followed by \n, so a single convert run prints
    // one line per point in the order of points.
    std::string format;
    for (const auto & p : points) {
        format += "%[pixel:p{" + std::to_string(p.x) + "," + std::to_string(p.y) + "}]\\n";
    }
    std::istringstream lines(
        zyn::test::StandardOutput("convert " + QuoteForShell(path) + " -format " + QuoteForShell(format) + " info:"));
    std::vector<float> alphas;
    std::string line;
    // "none" reads as 0 and a reading without "a(" as opaque. Otherwise the text after the last
    // comma is the alpha: "srgba(0,0,255,0.5)" gives "0.5)", which stof reads as 0.5, and a
    // percent is divided by 100.
    while (std::getline(lines, line)) {
        if (line == "none") {
            alphas.push_back(0.0f);
        } else if (line.find("a(") == std::string::npos) {
            alphas.push_back(1.0f);
        } else {
            const std::string last = line.substr(line.rfind(',') + 1);
            const float value = std::stof(last);
            alphas.push_back(last.find('%') != std::string::npos ? value / 100.0f : value);
        }
    }
    return alphas;
}

// Points in row order from (0, 0) in steps of step, below width and height: Grid(64, 64, 3) gives
// 22 x 22 = 484 points.
std::vector<zyn::PointT<int>> Grid(int width, int height, int step)
{
    std::vector<zyn::PointT<int>> points;
    for (int y = 0; y < height; y += step) {
        for (int x = 0; x < width; x += step) {
            points.emplace_back(x, y);
        }
    }
    return points;
}

class LocationMasksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VELMO_REQUIRE_PROGRAMS("convert");
    }

    // The absolute path of a picture in the data folder's gfx directory, where convert writes and
    // reads it.
    std::string Gfx(const std::string & name) const { return data.Path() + "/GameData/gfx/" + name; }
    void Convert(const std::string & arguments, const std::string & output) const
    {
        // A failing ASSERT here returns only from this helper, not from the calling test.
        ASSERT_EQ(zyn::test::RunCommand("convert " + arguments + " " + QuoteForShell(Gfx(output))), 0) << arguments;
    }
    LocBackground & Object(const std::string & name) const
    {
        return dynamic_cast<LocBackground &>(zyn::test::LevelObject(*location, name));
    }

    zyn::test::LocationDataFolder data;
    zyn::test::ScreenSetup setup;
    RefCounterPtr<LocVocabulary> vocabulary{new LocVocabulary};
    // The screen is built from data and setup, which are declared before it and so already exist.
    RefCounterPtr<zyn::test::TestLocationScreen> screen{new zyn::test::TestLocationScreen(data, *setup.context)};
    RefCounterPtr<Location> location;
};

// A packed coin with its automatic mask, a circle, at (320, 100), and a 300 x 200 board
// drawn as tiles of 256 and 44 pixels, hit through the tiles' opaque masks.
TEST_F(LocationMasksTest, HitsAgreeWithImageMagicksAlpha)
{
    data.Write("gfx/pictures.txt", "drawn by the test");
    Convert("-size 64x64 xc:none -fill white -draw 'circle 32,32 32,12'", "mask.png");
    Convert("-size 64x64 xc:none -fill gold -draw 'circle 32,32 32,12'", "coin.png");
    // The coin is drawn into a 128 x 128 atlas at offset (8, 16).
    Convert("-size 128x128 xc:none " + QuoteForShell(Gfx("coin.png")) + " -geometry +8+16 -composite", "atlas000.png");
    // The board is a blue ellipse crossed by a 3-pixel red line from (250, 0) to (262, 199), so
    // thin edges are tested as well as a large area.
    Convert("-size 300x200 xc:none -fill blue -draw 'ellipse 150,100 140,90 0,360' -fill none -stroke red "
            "-strokewidth 3 -draw 'line 250,0 262,199'",
            "board.png");
    data.WriteSettings("yard", "<Dimensions>400, 300</Dimensions><OriginalDimensions>400, 300</OriginalDimensions>");
    data.WriteDescription("yard", LayerXml("Folder", "yard")
                                      .Add(LayerXml("Folder", "Level 1")
                                               .Add(LayerXml("ClickSite", "board")
                                                        .Key("Source", "gfx/board")
                                                        .Key("Position", PositionText(0, 300, 0, 200)))
                                               .Add(LayerXml("ClickSite", "coin").Key("Position", PositionText(320, 384, 100, 164)))));
    // The quad groups follow the layers: root, level, the board without packing, and the coin
    // packed from the atlas with gfx/mask as its automatic mask.
    data.WriteQuads("yard", XmlElementText("Group").Add(XmlElementText("Group")
                                                            .Add(XmlElementText("Group"))
                                                            .Add(XmlElementText("Group")
                                                                     .Key("PackedSource", "gfx/atlas")
                                                                     .Key("PackedRects", "64 64 1 (0 1 (0 0 8 72 16 80 1))")
                                                                     .Key("AutoMaskSource", "gfx/mask"))));
    location = new Location("yard", *vocabulary);
    for (const auto & object : location->GetLevelFolders()[0]->GetObjects()) {
        object->GetGameState().Reset();
    }
    location->AttachScreen(*screen, zyn::ProgressInfo::NoProgress());
    // The coin is hit through its complete automatic mask; the board's mask is not complete, so
    // its hits come from its tiles.
    ASSERT_TRUE(Object("coin").GetImage().GetMask()->IsComplete());
    ASSERT_FALSE(Object("board").GetImage().GetMask()->IsComplete());

    struct Picture {
        const char * object;
        std::string file;
        zyn::PointT<int> origin;
        std::vector<zyn::PointT<int>> points;
    };
    std::vector<zyn::PointT<int>> boardPoints = Grid(300, 200, 9);
    // Extra points across the red line at y 100, one per column from 250 to 263.
    for (int x = 250; x < 264; ++x) {
        boardPoints.emplace_back(x, 100);
    }
    // The coin is probed against mask.png rather than coin.png, because its hits follow the mask;
    // origin moves picture pixels to world points.
    const std::vector<Picture> pictures = {
        {"coin", Gfx("mask.png"), {320, 100}, Grid(64, 64, 3)},
        {"board", Gfx("board.png"), {0, 0}, boardPoints},
    };
    for (const Picture & picture : pictures) {
        const std::vector<float> alphas = ReadAlphas(picture.file, picture.points);
        ASSERT_EQ(alphas.size(), picture.points.size()) << picture.file;
        int hits = 0;
        for (std::size_t i = 0; i < alphas.size(); ++i) {
            const zyn::PointT<int> & p = picture.points[i];
            // Each probe is at a pixel's centre: coin point (3, 6) becomes world (323.5, 106.5).
            const zyn::PointT<float> world(picture.origin.x + p.x + 0.5f, picture.origin.y + p.y + 0.5f);
            const bool hit = Object(picture.object).HitTest(world, HitTestClick);
            hits += hit ? 1 : 0;
            EXPECT_EQ(hit, alphas[i] >= c_OpaqueAlpha) << picture.object << " at " << p.x << ", " << p.y
                                                        << ", alpha " << alphas[i];
        }
        // Requiring some hits but not all fails a run in which everything or nothing is hit.
        EXPECT_GT(hits, 0) << picture.object;
        EXPECT_LT(hits, static_cast<int>(alphas.size())) << picture.object;
    }
    location->DetachScreen();
}

} // namespace
} // namespace TarnelCore
