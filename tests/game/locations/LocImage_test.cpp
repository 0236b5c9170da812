/*
 * Tests how LocImage builds sprites for a layer subtree on a recording test screen, places them,
 * hit-tests them through masks, builds them late when deferred and rebuilds them when the language
 * changes. The fixture writes PNG pictures into a data folder and loads a layer tree under a
 * "room" folder. MakeImage remembers each image so the destructor can deactivate it. An image is
 * made from a layer, flags and an optional filter. Activate with a screen and a pivot builds its
 * sprites, unless OnDemand holds them back. SetVisible shows them, and Deactivate must run before
 * the screen goes away.
 */
#include "game/locations/LocImage.h"

#include "engine/graphics/sprites/TiledSprite.h"
#include "engine/resources/Locale.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocLayerFilter.h"

#include "support/LocationData.h"
#include "support/PngBytes.h"
#include "support/ScreenSetup.h"
#include "support/TestLocObjects.h"
#include "support/ThrownMessage.h"
#include "support/TwoLanguages.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::PositionText;
using zyn::test::XmlElementText;

// Encodes a width x height PNG in which the given rectangle is opaque red; tests use it to control
// where masks can be hit.
std::string PictureBytes(int width, int height, const zyn::RectT<int> & opaque)
{
    return zyn::test::RectPngFile(width, height, opaque, zyn::Color(255, 0, 0, 255));
}

// The data folder, a screen on a recording renderer and a layer tree to build images from.
// Project settings must be written before the first mask reads them.
class LocImageTest : public ::testing::Test {
protected:
    // screen needs data and setup.context, which it can use because both are declared, and
    // therefore constructed, before it.
    LocImageTest() : screen(new zyn::test::TestLocationScreen(data, *setup.context)) {}
    // Every image from MakeImage is deactivated here, while the screen and data folder still
    // exist.
    ~LocImageTest() override
    {
        for (const auto & image : images) {
            image->Deactivate();
        }
    }

    void WritePicture(const std::string & name, int width, int height, const zyn::RectT<int> & opaque)
    {
        data.Write("gfx/" + name + ".png", PictureBytes(width, height, opaque));
    }
    void SetTouchArea(int side)
    {
        data.WriteProjectSettings("<GameParameters><TouchArea_PC>" + std::to_string(side) +
                                  "</TouchArea_PC></GameParameters>");
    }
    // Wraps the level in a Folder named "room" and replaces root with the new tree. The returned
    // reference is the level layer itself, the first child of that folder.
    LocLayer & Load(const XmlElementText & level)
    {
        root = new LocLayer(*zyn::test::ParseXml(LayerXml("Folder", "room").Add(level).Text()), nullptr);
        return *root->GetChildren().front();
    }
    // Paths are relative to "room", for example "Level/jar". The result of FindChild is
    // dereferenced unchecked, so the path must exist.
    LocLayer & Layer(const std::string & path) const { return *root->FindChild(path); }
    // Images made here are kept until the fixture's destructor deactivates them; images made
    // directly must be deactivated by the test.
    LocImage & MakeImage(LocLayer & layer, int flags, const LocLayerFilter * filter = nullptr)
    {
        images.emplace_back(new LocImage(layer, flags, filter));
        return *images.back();
    }
    // Each GetSprites entry pairs a sprite with the layer it came from; this lists those layers by
    // short name in sprite order.
    std::vector<std::string> SpriteLayers(const LocImage & image) const
    {
        std::vector<std::string> names;
        for (const auto & entry : image.GetSprites()) {
            names.push_back(entry.second->GetName(false));
        }
        return names;
    }

    zyn::test::LocationDataFolder data;
    zyn::test::ScreenSetup setup;
    RefCounterPtr<zyn::test::TestLocationScreen> screen;
    RefCounterPtr<LocLayer> root;
    std::vector<RefCounterPtr<LocImage>> images;
};

TEST_F(LocImageTest, SpritesFollowTheLayerTreeWithoutMasks)
{
    WritePicture("red", 40, 30, zyn::RectT<int>(0, 0, 40, 30));
    WritePicture("blue", 60, 50, zyn::RectT<int>(0, 0, 60, 50));
    LocLayer & cup = Load(LayerXml("Background", "cup")
                              .Key("Position", PositionText(100, 150, 50, 80))
                              .Add(LayerXml("Background", "left").Key("Source", "gfx/red").Key("Position", PositionText(100, 140, 50, 80)))
                              .Add(LayerXml("Mask", "shape")
                                       .Key("Source", "gfx/red")
                                       .Key("Position", PositionText(100, 140, 50, 80))
                                       .Add(LayerXml("Background", "inside").Key("Source", "gfx/blue")))
                              .Add(LayerXml("TransparentMask", "glass").Key("Source", "gfx/blue"))
                              .Add(LayerXml("Background", "right")
                                       .Key("Source", "gfx/blue")
                                       .Key("Position", PositionText(200, 260, 100, 150))));
    LocImage & image = MakeImage(cup, 0);
    // Before Activate the image has built nothing.
    EXPECT_TRUE(image.GetSprites().empty());
    image.Activate(*screen, zyn::PointT<float>(150, 90));
    // No source of its own, two children with pictures; masks and what lies below them are
    // never drawn. The layer's own rectangle does not limit the sprites.
    EXPECT_EQ(SpriteLayers(image), (std::vector<std::string>{"left", "right"}));
    image.SetVisible(true);
    // PositionText takes left, right, top and bottom, so Position (100, 140, 50, 80) becomes the
    // rectangle (100, 50, 140, 80).
    EXPECT_EQ(image.GetSprites()[0].first->GetPlacementRect(true), zyn::RectT<float>(100, 50, 140, 80));
    EXPECT_EQ(image.GetSprites()[1].first->GetPlacementRect(true), zyn::RectT<float>(200, 100, 260, 150));
    // The image takes its Z position from its last sprite, "right".
    EXPECT_EQ(image.GetZPosition(), image.GetSprites()[1].first->GetZPosition());

    // The displacement of the image moves every sprite.
    image.Placement().SetTranslation(5, 6, zyn::e_ValueTerm::Term3);
    image.Placement().SetPosition(1, 2, zyn::e_ValueTerm::Term1);
    image.UpdateGraphics();
    // The translation (5, 6) and the position (1, 2) add up to (6, 8): the right sprite moves from
    // (200, 100) to (206, 108).
    EXPECT_EQ(image.GetSprites()[1].first->GetPlacementRect(true), zyn::RectT<float>(206, 108, 266, 158));

    // A filter leaves out the layers it rejects with everything below them.
    class NotLeft : public LocLayerFilter {
    public:
        bool Accept(const LocLayer & layer) const override { return layer.GetName(false) != "left"; }
    } notLeft;
    // The filtered image is made from the same layer and built at the same pivot; only the filter
    // differs.
    LocImage & filtered = MakeImage(cup, 0, &notLeft);
    filtered.Activate(*screen, zyn::PointT<float>(150, 90));
    EXPECT_EQ(SpriteLayers(filtered), (std::vector<std::string>{"right"}));
}

TEST_F(LocImageTest, ValuesAreOnePerCapabilityAndReachTheSprites)
{
    WritePicture("red", 40, 30, zyn::RectT<int>(0, 0, 40, 30));
    LocLayer & lamp = Load(LayerXml("Background", "lamp").Key("Source", "gfx/red").Key("Position", PositionText(100, 140, 50, 80)));
    LocImage & image = MakeImage(lamp, 0);
    // Taken before Activate; it is compared at the end with the default Z position, while the
    // built image follows its sprite.
    const zyn::ObjectZPosition unbuilt = image.GetZPosition();
    EXPECT_EQ(image.GetRenderLayer(), LocRenderLayer);
    EXPECT_EQ(image.GetScaling(zyn::e_ValueTerm::Combined), zyn::PointT<float>(1, 1));
    zyn::e_BlendOp op = zyn::e_BlendOp::None;
    zyn::e_Blend source = zyn::e_Blend::Zero;
    zyn::e_Blend destination = zyn::e_Blend::Zero;
    image.GetDrawBlendMode(&op, &source, &destination);
    // The three enum values are packed as decimal digits into one number so that a single
    // comparison checks all of them.
    EXPECT_EQ(static_cast<int>(op) * 100 + static_cast<int>(source) * 10 + static_cast<int>(destination), 145);

    image.SetAlpha(0.25f, zyn::e_ValueTerm::Term2);
    image.SetRotationAngle(30.0f, zyn::e_ValueTerm::Term4);
    image.SetScaling(2.0f, 3.0f, zyn::e_ValueTerm::Term1);
    image.SetRotationCenter(0.7f, 0.7f);
    // Each value was set on a different term, yet every term reads it back, because the image
    // holds one value per capability.
    for (zyn::e_ValueTerm term : {zyn::e_ValueTerm::Term0, zyn::e_ValueTerm::Term2, zyn::e_ValueTerm::Combined}) {
        EXPECT_FLOAT_EQ(image.GetAlpha(term), 0.25f);
        EXPECT_FLOAT_EQ(image.GetRotationAngle(term), 30.0f);
        EXPECT_EQ(image.GetScaling(term), zyn::PointT<float>(2, 3));
    }
    // The rotation centre set above is not stored: the image reports the zero point.
    EXPECT_EQ(image.GetRotationCenter(), zyn::PointT<float>());

    image.Activate(*screen, zyn::PointT<float>(110, 65));
    EXPECT_EQ(image.GetZPosition(), image.GetSprites().front().first->GetZPosition());
    EXPECT_EQ(unbuilt, zyn::ObjectZPosition());
    image.SetPivotOffset(zyn::PointT<float>(10, 0));
    image.SetVisible(true);
    const zyn::SpriteBase & sprite = *image.GetSprites().front().first;
    EXPECT_FLOAT_EQ(sprite.GetAlpha(zyn::e_ValueTerm::Combined), 0.25f);
    EXPECT_FLOAT_EQ(sprite.GetRotationAngle(zyn::e_ValueTerm::Combined), 30.0f);
    EXPECT_EQ(sprite.GetScaling(zyn::e_ValueTerm::Combined), zyn::PointT<float>(2, 3));
    // The rotation centre is the pivot plus its offset, as a fraction of the layer.
    EXPECT_EQ(sprite.GetRotationCenter(), zyn::PointT<float>(0.5f, 0.5f));
    // The placement centre uses the pivot alone, (110 - 100) / 40 = 0.25 and (65 - 50) / 30 = 0.5.
    // Adding the offset of 10 gives the rotation centre above, (120 - 100) / 40 = 0.5.
    EXPECT_EQ(sprite.Placement().GetCenter(), zyn::PointT<float>(0.25f, 0.5f));
}

TEST_F(LocImageTest, ALayerWithoutExtentPlacesItsSpriteAtItsMiddle)
{
    WritePicture("red", 40, 30, zyn::RectT<int>(0, 0, 40, 30));
    // A Position that does not parse leaves the layer without extent; the picture must still be
    // placed at finite coordinates.
    LocLayer & lamp = Load(LayerXml("Background", "lamp").Key("Source", "gfx/red").Key("Position", "broken"));
    LocImage & image = MakeImage(lamp, 0);
    image.Activate(*screen, zyn::PointT<float>(10, 10));
    image.SetVisible(true);
    const zyn::SpriteBase & sprite = *image.GetSprites().front().first;
    EXPECT_EQ(sprite.GetRotationCenter(), zyn::PointT<float>(0.5f, 0.5f));
    const zyn::RectT<float> rect = sprite.GetPlacementRect(true);
    EXPECT_TRUE(std::isfinite(rect.left) && std::isfinite(rect.top)) << rect.left << ", " << rect.top;
}

TEST_F(LocImageTest, TouchAreaWidensTheHitSquare)
{
    // Only the five left columns of the 20 x 10 lid are opaque; the lid stands at (50, 30).
    WritePicture("lid", 20, 10, zyn::RectT<int>(0, 0, 5, 10));
    struct Case {
        zyn::PointT<float> point;
        bool hitWithOne;
        bool hitWithThree;
    };
    // The lid covers (50..70, 30..40) and its opaque columns are x 50..55. A side of 1 hits only
    // inside that, with the right edge 55 excluded. A side of 3 reaches one pixel further on each
    // side, so x 49 and 55, y 29 and 40 hit, while x 48 and 56 and y 41 do not. Huge and NaN
    // points never hit.
    const std::vector<Case> cases = {
        {{52.5f, 35.0f}, true, true},   {{54.0f, 35.0f}, true, true},    {{55.0f, 35.0f}, false, true},
        {{56.0f, 35.0f}, false, false}, {{49.0f, 35.0f}, false, true},   {{48.0f, 35.0f}, false, false},
        {{52.0f, 29.0f}, false, true},  {{52.0f, 40.0f}, false, true},   {{52.0f, 41.0f}, false, false},
        {{1.0e30f, 35.0f}, false, false}, {{NAN, 35.0f}, false, false},
    };
    // A side below 1 would make a square that holds no pixel: it counts as 1.
    for (int side : {1, 3, -3}) {
        // Each side gets its own data folder and screen, because the touch area is read from the
        // project settings only once, by the first mask.
        zyn::test::LocationDataFolder folder;
        folder.Write("gfx/lid.png", PictureBytes(20, 10, zyn::RectT<int>(0, 0, 5, 10)));
        folder.WriteProjectSettings("<GameParameters><TouchArea_PC>" + std::to_string(side) +
                                    "</TouchArea_PC></GameParameters>");
        zyn::test::ScreenSetup scene;
        RefCounterPtr<zyn::test::TestLocationScreen> view(new zyn::test::TestLocationScreen(folder, *scene.context));
        LocLayer & lid = Load(LayerXml("ClickSite", "lid").Key("Source", "gfx/lid").Key("Position", PositionText(50, 70, 30, 40)));
        // Made directly rather than through MakeImage, so it is deactivated at the end of the
        // loop, before its screen is destroyed.
        RefCounterPtr<LocImage> image(new LocImage(lid, LocImage::HitMask, nullptr));
        image->Activate(*view, zyn::PointT<float>(60, 35));
        ASSERT_NE(image->GetMask(), nullptr);
        EXPECT_EQ(image->GetMask()->GetTouchArea(), side == 3 ? 3 : 1);
        // A mask made from the picture's alpha is not complete, unlike the masks made from mask
        // pictures.
        EXPECT_FALSE(image->GetMask()->IsComplete());
        for (const Case & c : cases) {
            EXPECT_EQ(image->HitTest(c.point), side == 3 ? c.hitWithThree : c.hitWithOne)
                << "touch area " << side << " at " << c.point.x << ", " << c.point.y;
        }
        image->Deactivate();
    }
}

TEST_F(LocImageTest, RotationTurnsThePointAroundPivotPlusOffset)
{
    LocLayer & lid = Load(LayerXml("Background", "lid").Key("Position", PositionText(50, 70, 30, 40)));
    LocImage & image = MakeImage(lid, 0);
    image.Activate(*screen, zyn::PointT<float>(100, 100));
    // The translation of (5, 5) is taken off the point: (115, 125) becomes (110, 120).
    image.Placement().SetTranslation(5, 5, zyn::e_ValueTerm::Term0);
    // Without rotation only the displacement goes.
    EXPECT_EQ(image.ToImagePoint(zyn::PointT<float>(115, 125)), zyn::PointT<float>(110, 120));

    image.SetPivotOffset(zyn::PointT<float>(10, 0));
    // The centre of the turn is the pivot (100, 100) plus the offset (10, 0), that is (110, 100).
    image.SetRotationAngle(90.0f, zyn::e_ValueTerm::Term1);
    // (110, 120) lies 20 below the centre (110, 100); turned by 90 degrees it lies 20 left.
    const zyn::PointT<float> turned = image.ToImagePoint(zyn::PointT<float>(115, 125));
    EXPECT_NEAR(turned.x, 90.0f, 1e-3f);
    EXPECT_NEAR(turned.y, 100.0f, 1e-3f);
    // Without the HitMask flag and without a picture, no point hits.
    EXPECT_FALSE(image.HitTest(zyn::PointT<float>(115, 125)));
}

TEST_F(LocImageTest, ARotatedImageIsHitThroughItsTurnedMask)
{
    // The opaque left half of the lid, (50..60, 30..40), turned by -90 degrees around the
    // pivot (60, 35) lies above the pivot: (55..65, 25..35).
    WritePicture("lid", 20, 10, zyn::RectT<int>(0, 0, 10, 10));
    LocLayer & lid = Load(LayerXml("Background", "lid").Key("Source", "gfx/lid").Key("Position", PositionText(50, 70, 30, 40)));
    LocImage & image = MakeImage(lid, LocImage::HitMask);
    image.Activate(*screen, zyn::PointT<float>(60, 35));
    // Before the turn this point lies in the opaque left half, and (60.5, 28.5) lies above the
    // lid.
    EXPECT_TRUE(image.HitTest(zyn::PointT<float>(55.5f, 35.5f)));
    EXPECT_FALSE(image.HitTest(zyn::PointT<float>(60.5f, 28.5f)));
    image.SetRotationAngle(-90.0f, zyn::e_ValueTerm::Term0);
    EXPECT_TRUE(image.HitTest(zyn::PointT<float>(60.5f, 28.5f)));
    // After the turn the area below the pivot misses, though it was opaque before.
    EXPECT_FALSE(image.HitTest(zyn::PointT<float>(55.5f, 36.5f)));
}

// A picture not of its Position's size is drawn at its own size, anchored at the pivot by the
// pivot's place in the Position; its mask lies where it is drawn, so that every click on what
// the player sees counts and none beside it. The picture's left half is opaque.
TEST_F(LocImageTest, APictureNotOfItsPositionsSizeIsHitWhereItIsDrawn)
{
    WritePicture("wide", 40, 20, zyn::RectT<int>(0, 0, 20, 20));
    struct Case {
        const char * layout;
        // left, right, top, bottom
        std::array<int, 4> position;
        zyn::PointT<float> pivot;
        zyn::RectT<float> drawn;
        std::vector<std::pair<zyn::PointT<float>, bool>> points;
    };
    const Case cases[] = {
        // Twice as large about the middle of (100..120, 50..60): drawn over (90..130, 45..65).
        {"larger, pivot in the middle", {100, 120, 50, 60}, {110, 55}, {90, 45, 130, 65},
         {{{91, 46}, true}, {{109, 64}, true}, {{111, 55}, false}, {{89, 55}, false}, {{100, 66}, false}}},
        // The pivot at the Position's top left keeps the picture's top left there.
        {"larger, pivot at the top left", {100, 120, 50, 60}, {100, 50}, {100, 50, 140, 70},
         {{{119, 69}, true}, {{121, 55}, false}, {{99, 55}, false}}},
        // Smaller than its Position: drawn about the middle of (80..160, 40..80).
        {"smaller", {80, 160, 40, 80}, {120, 60}, {100, 50, 140, 70},
         {{{101, 51}, true}, {{90, 60}, false}, {{121, 60}, false}}},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.layout);
        LocLayer & layer = Load(LayerXml("SearchObject", "vase")
                                    .Key("Source", "gfx/wide")
                                    .Key("Position", PositionText(c.position[0], c.position[1], c.position[2],
                                                                  c.position[3])));
        // The image goes before the next case's layers replace its own.
        RefCounterPtr<LocImage> image(new LocImage(layer, LocImage::HitMask, nullptr));
        // The pivot sits at the same fraction of the Position at which the picture is anchored. In
        // the first case the 40 x 20 picture is anchored at the middle of (110, 55), so it is
        // drawn from 110 - 20 = 90 to 130 and from 55 - 10 = 45 to 65. Only x below 110 is opaque
        // there.
        image->Activate(*screen, c.pivot);
        ASSERT_EQ(image->GetSprites().size(), 1u);
        const auto & sprite = image->GetSprites().front();
        // The rectangle used for hit testing must match the sprite's placement exactly.
        EXPECT_EQ(image->GetDrawnRect(*sprite.first, *sprite.second), c.drawn);
        EXPECT_EQ(sprite.first->GetPlacementRect(true), c.drawn);
        for (const auto & point : c.points) {
            EXPECT_EQ(image->HitTest(point.first), point.second) << point.first.x << ", " << point.first.y;
        }
        image->Deactivate();
    }
}

TEST_F(LocImageTest, DeferredImageBuildsAtItsFirstShowing)
{
    WritePicture("red", 40, 30, zyn::RectT<int>(0, 0, 40, 30));
    LocLayer & vase = Load(LayerXml("Background", "vase").Key("Source", "gfx/red").Key("Position", PositionText(0, 40, 0, 30)));
    LocImage & image = MakeImage(vase, LocImage::OnDemand);
    // Before Activate the layer is not clonable; Activate with OnDemand makes it so.
    EXPECT_FALSE(vase.IsClonable());
    // Showing an image before it has a screen builds nothing, and the image is hidden again before
    // Activate.
    image.SetVisible(true);
    EXPECT_TRUE(image.GetSprites().empty()) << "no screen yet";
    image.SetVisible(false);
    image.Activate(*screen, zyn::PointT<float>(20, 15));
    EXPECT_TRUE(image.GetSprites().empty());
    // The location keeps the layer's packed rectangles for the later build.
    EXPECT_TRUE(vase.IsClonable());
    // Hiding never builds; only showing the activated image does.
    image.SetVisible(false);
    EXPECT_TRUE(image.GetSprites().empty());
    image.SetVisible(true);
    ASSERT_EQ(image.GetSprites().size(), 1u);
    const zyn::SpriteBase * built = image.GetSprites().front().first.Get();
    image.SetVisible(false);
    image.SetVisible(true);
    ASSERT_EQ(image.GetSprites().size(), 1u);
    // Showing the image again reuses the sprite it built the first time.
    EXPECT_EQ(image.GetSprites().front().first.Get(), built);

    // With a mask to own, or already shown, the image builds at once.
    LocImage & masked = MakeImage(vase, LocImage::OnDemand | LocImage::HitMask);
    masked.Activate(*screen, zyn::PointT<float>(20, 15));
    EXPECT_EQ(masked.GetSprites().size(), 1u);
    // The image is visible at this point, so activating it again builds at once.
    image.Activate(*screen, zyn::PointT<float>(20, 15));
    EXPECT_EQ(image.GetSprites().size(), 1u);
}

TEST_F(LocImageTest, MaskFailuresNameTheLayer)
{
    WritePicture("atlas000", 64, 64, zyn::RectT<int>(0, 0, 64, 64));
    WritePicture("lid", 20, 10, zyn::RectT<int>(0, 0, 20, 10));
    data.Write("gfx/broken.png", "not a picture");
    Load(LayerXml("Folder", "Level")
             .Add(LayerXml("Background", "lid")
                      .Key("Position", PositionText(50, 70, 30, 40))
                      .Add(LayerXml("Mask", "shape").Key("Source", "gfx/nothing").Key("Position", PositionText(50, 70, 30, 40))))
             .Add(LayerXml("Background", "jar").Key("Position", PositionText(0, 20, 0, 10)))
             .Add(LayerXml("Background", "pot").Key("Position", PositionText(0, 20, 0, 10)))
             .Add(LayerXml("Background", "cup").Key("Source", "gfx/lid").Key("Position", PositionText(0, 20, 0, 10))));
    // Gives a packed Group that points at the written atlas000 picture. Only the automatic mask
    // source varies: "jar" gets none and "pot" gets an undecodable picture.
    const auto packed = [](const std::string & autoMask) {
        return zyn::test::ParseXml(XmlElementText("Group")
                                       .Key("PackedSource", "gfx/atlas")
                                       .Key("PackedRects", "20 10 1 (0 1 (0 0 4 24 2 12 1))")
                                       .Key("AutoMaskSource", autoMask)
                                       .Text());
    };
    Layer("Level/jar").ReadPacked(packed("").Get());
    Layer("Level/pot").ReadPacked(packed("gfx/broken").Get());

    struct Case {
        const char * layer;
        LocLayer * maskOverride;
        std::string message;
    };
    // "lid" has no picture of its own, and its Mask child names a missing file. "jar" is packed
    // without an automatic mask. "cup" has a good picture, but the override sends it to the broken
    // Mask layer, so the message names "lid/shape".
    const std::vector<Case> cases = {
        {"Level/lid", nullptr,
         "Mask cannot be created. Layer 'Level/lid/shape'. Exception: Resource is not found or invalid "
         "\"gfx/nothing\"."},
        {"Level/jar", nullptr,
         "Object needs a mask but it does not exist and cannot be created. Location needs repacking? Layer: "
         "'Level/jar'."},
        {"Level/cup", &Layer("Level/lid/shape"),
         "Mask cannot be created. Layer 'Level/lid/shape'. Exception: Resource is not found or invalid "
         "\"gfx/nothing\"."},
    };
    for (const Case & c : cases) {
        LocImage & image = MakeImage(Layer(c.layer), LocImage::HitMask);
        image.SetMaskLayerOverride(c.maskOverride);
        EXPECT_EQ(zyn::test::ThrownMessage([&] { image.Activate(*screen, zyn::PointT<float>(10, 5)); }), c.message)
            << c.layer;
    }
    // An undecodable picture gives the decoder's failure after the same beginning.
    LocImage & pot = MakeImage(Layer("Level/pot"), LocImage::HitMask);
    // rfind with position 0 returns 0 only if the message starts with this text, so only the start
    // is compared.
    EXPECT_EQ(zyn::test::ThrownMessage([&] { pot.Activate(*screen, zyn::PointT<float>(10, 5)); })
                  .rfind("Mask cannot be created. Layer 'Level/pot'. Exception: ", 0),
              0u);
    // Without a mask to own, the packed sprite draws all the same.
    LocImage & plain = MakeImage(Layer("Level/jar"), 0);
    plain.Activate(*screen, zyn::PointT<float>(10, 5));
    EXPECT_EQ(plain.GetSprites().size(), 1u);
}

TEST_F(LocImageTest, MaskPicturesMakeCompleteMasks)
{
    WritePicture("atlas000", 64, 64, zyn::RectT<int>(0, 0, 64, 64));
    // The automatic mask covers the left half only, though the packed picture is opaque.
    WritePicture("automask", 20, 10, zyn::RectT<int>(0, 0, 10, 10));
    // A grey mask marks by its black pixels: the top row only.
    std::vector<std::uint8_t> grey(20 * 10, 255);
    // The picture is 20 wide, so its first 20 bytes are the top row; they become black, and every
    // other pixel stays white.
    std::fill(grey.begin(), grey.begin() + 20, 0);
    const std::vector<std::uint8_t> greyPng = zyn::test::EncodePng(20, 10, 0, grey);
    data.Write("gfx/greymask.png", std::string(greyPng.begin(), greyPng.end()));
    WritePicture("lid", 20, 10, zyn::RectT<int>(0, 0, 20, 10));
    Load(LayerXml("Folder", "Level")
             .Add(LayerXml("Background", "jar").Key("Position", PositionText(100, 120, 0, 10)))
             .Add(LayerXml("Background", "lid")
                      .Key("Source", "gfx/lid")
                      .Key("Position", PositionText(0, 20, 0, 10))
                      .Add(LayerXml("Mask", "shape").Key("Source", "gfx/greymask").Key("Position", PositionText(0, 20, 50, 60)))));
    Layer("Level/jar").ReadPacked(zyn::test::ParseXml(XmlElementText("Group")
                                                          .Key("PackedSource", "gfx/atlas")
                                                          .Key("PackedRects", "20 10 1 (0 1 (0 0 4 24 2 12 1))")
                                                          .Key("AutoMaskSource", "gfx/automask")
                                                          .Text())
                                      .Get());
    LocImage & jar = MakeImage(Layer("Level/jar"), LocImage::HitMask);
    jar.Activate(*screen, zyn::PointT<float>(110, 5));
    ASSERT_TRUE(jar.GetMask()->IsComplete());
    // A mask from a mask picture is complete and covers the whole 20 x 10 layer as a single piece.
    EXPECT_EQ(jar.GetMask()->GetPieceRects(), (std::vector<zyn::RectT<int>>{zyn::RectT<int>(0, 0, 20, 10)}));
    // The jar covers x 100..120 and its automatic mask the left half, 100..110: 105 hits, 115
    // misses.
    EXPECT_TRUE(jar.HitTest(zyn::PointT<float>(105, 5)));
    EXPECT_FALSE(jar.HitTest(zyn::PointT<float>(115, 5)));

    // The Mask layer's rectangle places the mask, wherever the picture stands.
    LocImage & lid = MakeImage(Layer("Level/lid"), LocImage::HitMask);
    lid.Activate(*screen, zyn::PointT<float>(10, 5));
    // The Mask layer's Position (0, 20, 50, 60) gives the origin (0, 50). Only row 50 is black, so
    // (5, 50) hits, while (5, 51) and the drawn picture at (5, 5) miss.
    EXPECT_EQ(lid.GetMask()->GetOrigin(), zyn::PointT<float>(0, 50));
    EXPECT_TRUE(lid.HitTest(zyn::PointT<float>(5, 50)));
    EXPECT_FALSE(lid.HitTest(zyn::PointT<float>(5, 51)));
    EXPECT_FALSE(lid.HitTest(zyn::PointT<float>(5, 5)));
}

TEST_F(LocImageTest, LocalizedPictureFollowsPermanentLanguageChanges)
{
    zyn::test::TwoLanguages languages;
    zyn::Locale::Instance().LoadLocale(languages);
    zyn::Locale::Instance().SetLanguageId("EN", false);
    data.Write("gfx/EN/sign.png", PictureBytes(40, 20, zyn::RectT<int>(0, 0, 40, 20)));
    data.Write("gfx/DE/sign.png", PictureBytes(60, 20, zyn::RectT<int>(0, 0, 60, 20)));
    WritePicture("atlas000", 64, 64, zyn::RectT<int>(0, 0, 64, 64));
    LocLayer & sign = Load(LayerXml("Background", "sign")
                               .Key("Source", "gfx/{lng}/sign")
                               .Key("Position", PositionText(0, 40, 0, 20))
                               .Add(LayerXml("Background", "frame").Key("Position", PositionText(0, 20, 0, 10))));
    // The packed "frame" child gives the image a second sprite, which must survive the language
    // rebuild.
    sign.GetChildren().front()->ReadPacked(zyn::test::ParseXml(XmlElementText("Group")
                                                                   .Key("PackedSource", "gfx/atlas")
                                                                   .Key("PackedRects", "20 10 1 (0 1 (0 0 4 24 2 12 1))")
                                                                   .Text())
                                               .Get());
    LocImage & image = MakeImage(sign, 0);
    image.Activate(*screen, zyn::PointT<float>(20, 10));
    // Since the Source depends on the language, the active image listens for language changes.
    EXPECT_TRUE(image.IsListeningToLocale());
    // The location keeps the packed rectangles that the rebuild needs.
    root->ClearPackedRects();
    EXPECT_FALSE(sign.GetChildren().front()->GetPackedRects().empty());

    // The front sprite comes from the sign picture: 40 wide in EN and 60 wide in DE.
    const auto width = [&image] { return image.GetSprites().front().first->GetWidth(); };
    ASSERT_EQ(image.GetSprites().size(), 2u);
    EXPECT_EQ(width(), 40);
    zyn::Locale::Instance().SetLanguageId("DE", true);
    // Setting DE with true leaves the EN picture in place; the rebuild happens only when
    // ApplyTemporaryLanguage(false) runs.
    EXPECT_EQ(width(), 40);
    zyn::Locale::Instance().ApplyTemporaryLanguage(false);
    ASSERT_EQ(image.GetSprites().size(), 2u);
    EXPECT_EQ(width(), 60);

    // After Deactivate the image stops listening and holds no sprites, so the later change back to
    // EN builds nothing.
    image.Deactivate();
    EXPECT_FALSE(image.IsListeningToLocale());
    zyn::Locale::Instance().SetLanguageId("EN", false);
    EXPECT_TRUE(image.GetSprites().empty());
}

} // namespace
} // namespace TarnelCore
