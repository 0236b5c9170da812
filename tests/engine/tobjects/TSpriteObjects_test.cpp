/*
 * Loads images, framed strips, atlas sprites and tiled images from a screens document, then checks
 * that their keys, frames, sources, clones, kept pictures and language-dependent pictures reach
 * the sprites. The fixture writes plain coloured bitmaps of known sizes, an atlas for the sheet
 * and two flag pictures that differ in size. It sets the locale to EN so that {lng} resolves, and
 * then builds the list. Cases that need their own settings write a document under a fresh name per
 * case. They read warnings through a LogCapture that is alive while the list is created. Draw
 * renders one object between BeginScene and EndScene and returns the draw log.
 */
#include "engine/graphics/renderer/VertexFormat.h"
#include "engine/resources/Locale.h"
#include "engine/runtime/Exception.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TSpriteAni.h"
#include "engine/tobjects/TTiledImage.h"

#include "support/GameDataFolder.h"
#include "support/LogCapture.h"
#include "support/ScreenSetup.h"
#include "support/TestPictures.h"
#include "support/ThrownMessage.h"
#include "support/TwoLanguages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zyn {
namespace {

using impl::DrawRecord;

// Pictures: "gfx/strip" (and "gfx/kept", which only one object uses) is four 10x20 frames side by side; "gfx/sheet" has an atlas with
// the sprite "dot"; "gfx/EN/flag" and "gfx/DE/flag" differ in size.
const char c_Screens[] = R"(<screens><Test><TObjects>
  <TImage>
    <Plain><Source>gfx/strip</Source></Plain>
    <Framed><Source>gfx/strip</Source><Frames>4</Frames></Framed>
    <Styled>
      <Source>gfx/strip</Source><Position>abs 100, abs 50</Position><Center>0.5, 0.5</Center>
      <Scale>2</Scale><Alpha>0.5</Alpha><Color>FF000080</Color><RotateAngle>30</RotateAngle>
      <AlphaBlending>0</AlphaBlending><Interpolate>0</Interpolate>
    </Styled>
    <Dot><Source>gfx/sheet</Source><Sprite>dot</Sprite></Dot>
    <Lost><Source>gfx/sheet</Source><Sprite>nothing</Sprite></Lost>
    <Missing><Source>gfx/none</Source></Missing>
    <Kept><Source>gfx/kept</Source><KeepSourceImage>1</KeepSourceImage></Kept>
    <Flag><Source>gfx/{lng}/flag</Source><Position>abs 30, abs 40</Position><Scale>3</Scale><Alpha>0.25</Alpha></Flag>
    <Fixed><Source>gfx/EN/flag</Source></Fixed>
  </TImage>
  <TTiledImage>
    <Tiled><Source>gfx/strip</Source><Position>abs 7, abs 9</Position><Alpha>0.5</Alpha></Tiled>
    <TiledFlag><Source>gfx/{lng}/flag</Source></TiledFlag>
  </TTiledImage>
</TObjects></Test></screens>)";

class TSpriteObjectsTest : public ::testing::Test {
protected:
    TSpriteObjectsTest()
    {
        data.Write("xml/framework.xml", "<framework/>");
        data.Write("xml/screens.xml", c_Screens);
        // Both 40x20, which four frames cut into 10x20 each.
        data.Write("gfx/strip.bmp", test::BmpBytes(*test::MakeFilled(40, 20, Color(0, 255, 0, 255))));
        data.Write("gfx/kept.bmp", test::BmpBytes(*test::MakeFilled(40, 20, Color(0, 255, 0, 255))));
        data.Write("gfx/sheet.bmp", test::BmpBytes(*test::MakeFilled(64, 64, Color(0, 0, 255, 255))));
        // The sheet's atlas, written beside it, names one sprite, dot, 12 wide and 6 high at 8,16
        // of the 64x64 sheet.
        data.Write("gfx/sheet_atlas.xml", R"(<TextureAtlas><s n="dot" x="8" y="16" w="12" h="6"/></TextureAtlas>)");
        // EN's flag is 16x8 and DE's is 24x12, so a sprite's width shows which language's picture
        // is loaded.
        data.Write("gfx/EN/flag.bmp", test::BmpBytes(*test::MakeFilled(16, 8, Color(255, 0, 0, 255))));
        data.Write("gfx/DE/flag.bmp", test::BmpBytes(*test::MakeFilled(24, 12, Color(255, 255, 0, 255))));
        // The language is set before the list is created, so gfx/{lng}/flag first loads the EN
        // picture.
        test::TwoLanguages languages;
        Locale::Instance().LoadLocale(languages);
        Locale::Instance().SetLanguageId("EN", false);
        list = TObjectList::Create(*screen, XmlPath("screens/Test"), ProgressInfo::NoProgress());
    }

    template <class T>
    RefCounterPtr<T> Get(const std::string & name) const
    {
        // Looks the object up by exact name and type in the fixture's top list.
        RefCounterPtr<T> object;
        list->GetTypedObject(name, object);
        return object;
    }

    // Gives a live object's settings node, so objects can be built by hand from the same settings
    // with a different source.
    SettingsNode & NodeOf(const std::string & name) const { return Get<TObject>(name)->GetObjectNode(); }

    // How many warnings hold the text (the log names documents by their whole path).
    static long WarningsHolding(const test::LogCapture & records, const std::string & text)
    {
        // A substring search, so text the record carries around the warning does not stop a match;
        // the count lets a case prove a warning appears exactly once or not at all.
        const std::vector<std::string> warnings = records.Texts(e_LogRecord::Warning);
        return std::count_if(warnings.begin(), warnings.end(),
                             [&text](const std::string & w) { return w.find(text) != std::string::npos; });
    }

    // The draws of one object's Render.
    std::vector<DrawRecord> Draw(TObject & object) const
    {
        // Clearing first leaves only this object's draws in the returned vector.
        setup.renderer->ClearLogs();
        setup.renderer->BeginScene();
        object.Render();
        setup.renderer->EndScene();
        return setup.renderer->GetDrawLog();
    }

    test::GameDataFolder data;
    test::ScreenSetup setup;
    RefCounterPtr<Screen> screen{new Screen(*setup.context)};
    RefCounterPtr<TObjectList> list;
};

TEST_F(TSpriteObjectsTest, StartFrameCountsFromOneAndNeverBelowIt)
{
    const struct {
        const char * key;
        unsigned frame;
    } cases[] = {{"", 0}, {"<StartFrame>0</StartFrame>", 0}, {"<StartFrame>-2</StartFrame>", 0},
                 {"<StartFrame>3</StartFrame>", 2}, {"<StartFrame>1</StartFrame>", 0}};
    // Frame indices come back zero-based. StartFrame 3 gives 2, while a missing key, 0, -2 and 1
    // all give 0, so anything below 1 is treated as 1.
    int document = 0;
    for (const auto & c : cases) {
        // A document is read once and kept, so each case has its own.
        const std::string name = "frames" + std::to_string(++document);
        // Each document wraps a four-frame strip with the case's key; the frame count and the
        // 10-pixel frame width must not change with StartFrame.
        data.Write("xml/" + name + ".xml", "<" + name + "><TImage><Strip><Source>gfx/strip</Source><Frames>4</Frames>" +
                                               c.key + "</Strip></TImage></" + name + ">");
        RefCounterPtr<TObjectList> frames = TObjectList::Create(*screen, XmlPath(name), ProgressInfo::NoProgress());
        RefCounterPtr<TImage> image;
        frames->GetTypedObject("Strip", image);
        EXPECT_EQ(image->GetSprite()->GetFrameCount(), 4u) << c.key;
        EXPECT_EQ(image->GetSprite()->GetFrameIndex(), c.frame) << c.key;
        EXPECT_EQ(image->GetSprite()->GetWidth(), 10) << c.key;
    }
}

// A count of frames that the picture is too narrow for is named with its file and line, and
// the picture is shown whole as one frame; a count the width holds is cut as asked.
TEST_F(TSpriteObjectsTest, FramesBeyondThePicturesWidthAreNamedAndShowItAsOneFrame)
{
    const struct {
        const char * type;
        const char * frames;
        unsigned count;
        int width;
        bool named;
    } cases[] = {{"TImage", "41", 1, 40, true},
                 {"TImage", "1000", 1, 40, true},
                 {"TSpriteAni", "1000", 1, 40, true},
                 {"TImage", "40", 40, 1, false},
                 {"TSpriteAni", "8", 8, 5, false}};
    // 41 or 1000 frames cannot divide 40 pixels, so the sprite keeps one frame 40 wide and logs
    // one warning; 40 frames give 1-pixel frames and 8 give 5-pixel ones, with no warning.
    int document = 0;
    for (const auto & c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.frames);
        const std::string name = "wide" + std::to_string(++document);
        data.Write("xml/" + name + ".xml", "<" + name + ">\n<" + c.type + ">\n<Strip>\n<Source>gfx/strip</Source>\n" +
                                               "<Frames>" + c.frames + "</Frames>\n</Strip>\n</" + c.type + ">\n</" +
                                               name + ">");
        test::LogCapture records;
        RefCounterPtr<TObjectList> objects = TObjectList::Create(*screen, XmlPath(name), ProgressInfo::NoProgress());
        RefCounterPtr<TSprite> strip;
        objects->GetTypedObject("Strip", strip);
        ASSERT_TRUE(strip);
        const Sprite & sprite = *strip->GetSprite();
        EXPECT_EQ(sprite.GetFrameCount(), c.count);
        EXPECT_EQ(sprite.GetWidth(), c.width);
        // The full warning text must appear exactly once for a bad count and not at all for a good
        // one.
        const std::string warning = "xml/" + name + ".xml, line 5: Frames holds '" + c.frames +
                                    "', which is not a number of frames that the 40 pixels across gfx/strip hold; "
                                    "the picture is shown as one frame.";
        EXPECT_EQ(WarningsHolding(records, warning), c.named ? 1 : 0);
    }
}

TEST_F(TSpriteObjectsTest, AppearanceKeysReachTheSprite)
{
    // Defaults with no appearance keys: additive blending, linear interpolation, rotation about
    // the middle (0.5, 0.5), white, and the whole 40-pixel width as one frame.
    Sprite & plain = *Get<TImage>("Plain")->GetSprite();
    e_BlendOp op;
    e_Blend source;
    e_Blend destination;
    plain.GetDrawBlendMode(&op, &source, &destination);
    EXPECT_EQ(op, e_BlendOp::Add);
    EXPECT_EQ(plain.GetInterpolation(), e_Interpolation::Linear);
    EXPECT_EQ(plain.GetRotationCenter(), PointT<float>(0.5f, 0.5f));
    EXPECT_EQ(plain.GetColor(), Color::White());
    EXPECT_EQ(plain.GetWidth(), 40);

    // AlphaBlending 0 gives blend op None while the factors still read SrcAlpha and InvSrcAlpha;
    // Interpolate 0 gives Nearest; scale, alpha, angle and colour are stored in the sprite's Term0
    // or colour.
    Sprite & styled = *Get<TImage>("Styled")->GetSprite();
    styled.GetDrawBlendMode(&op, &source, &destination);
    EXPECT_EQ(op, e_BlendOp::None);
    EXPECT_EQ(source, e_Blend::SrcAlpha);
    EXPECT_EQ(destination, e_Blend::InvSrcAlpha);
    EXPECT_EQ(styled.GetInterpolation(), e_Interpolation::Nearest);
    EXPECT_EQ(styled.GetScaling(e_ValueTerm::Term0), PointT<float>(2.0f, 2.0f));
    EXPECT_FLOAT_EQ(styled.GetAlpha(e_ValueTerm::Term0), 0.5f);
    EXPECT_FLOAT_EQ(styled.GetRotationAngle(e_ValueTerm::Term0), 30.0f);
    EXPECT_EQ(styled.GetColor(), Color(255, 0, 0, 128));
    // The sprite's placement uses the same position censor as its object.
    EXPECT_EQ(styled.Placement().GetPositionCensor(), Get<TImage>("Styled")->GetPositionCensor());
    // Centred at (100, 50), the 40x20 picture covers 80..120 by 40..60 before scaling.
    EXPECT_EQ(styled.GetPlacementRect(true), RectT<float>(80.0f, 40.0f, 120.0f, 60.0f));
}

TEST_F(TSpriteObjectsTest, AtlasSpritesShowTheirRectangleAndUnknownNamesTheWholePicture)
{
    // The Sprite key picks the atlas entry's 12x6 rectangle, while Lost's unknown name falls back
    // to the full 64-pixel sheet.
    RefCounterPtr<TImage> dot = Get<TImage>("Dot");
    EXPECT_EQ(dot->GetSpriteName(), "dot");
    EXPECT_EQ(dot->GetSprite()->GetWidth(), 12);
    EXPECT_EQ(dot->GetSprite()->GetHeight(), 6);
    EXPECT_EQ(Get<TImage>("Lost")->GetSprite()->GetWidth(), 64);
}

TEST_F(TSpriteObjectsTest, SourcesAreRequiredAndMissingPicturesArePlaceholders)
{
    // A TImage or TTiledImage entry without a Source makes list creation throw, and the thrown
    // message must contain Source{os}.
    data.Write("xml/bad.xml", "<bad><TImage><NoSource/></TImage></bad>");
    EXPECT_NE(test::ThrownMessage([&] {
                  TObjectList::Create(*screen, XmlPath("bad"), ProgressInfo::NoProgress());
              }).find("Source{os}"),
              std::string::npos);
    data.Write("xml/badtiles.xml", "<badtiles><TTiledImage><NoSource/></TTiledImage></badtiles>");
    EXPECT_NE(test::ThrownMessage([&] {
                  TObjectList::Create(*screen, XmlPath("badtiles"), ProgressInfo::NoProgress());
              }).find("Source{os}"),
              std::string::npos);

    test::LogCapture records;
    // Built directly with a source that has no file: the record "Absent image: gfx/lost" must be
    // logged, yet the object still has a sprite.
    RefCounterPtr<TObject> missing(new TImage(*screen, NodeOf("Missing"), "gfx/lost", std::string()));
    bool logged = false;
    // Any record counts, whatever its level.
    for (const auto & record : records.Records()) {
        logged = logged || record.second.find("Absent image: gfx/lost") != std::string::npos;
    }
    EXPECT_TRUE(logged);
    EXPECT_NE(static_cast<TImage &>(*missing).GetSprite(), nullptr);
}

TEST_F(TSpriteObjectsTest, ClonesRebuildFromTheStoredOrTheGivenSource)
{
    RefCounterPtr<TImage> plain = Get<TImage>("Plain");
    // Clone with no arguments rebuilds from the stored source gfx/strip into a new sprite of the
    // same 40-pixel width.
    RefCounterPtr<TObject> clone = plain->Clone();
    TImage & cloned = static_cast<TImage &>(*clone);
    EXPECT_EQ(cloned.GetSource(), "gfx/strip");
    EXPECT_EQ(cloned.GetSprite()->GetWidth(), 40);
    EXPECT_NE(cloned.GetSprite(), plain->GetSprite());

    // A given source and sprite name take over, so the sheet's dot is 12 wide. An object built
    // with an explicit source stores that source, so cloning it with empty strings loads the
    // 16-wide EN flag, not the settings' 40-wide strip.
    RefCounterPtr<TImage> other = plain->Clone("gfx/sheet", "dot");
    EXPECT_EQ(other->GetSprite()->GetWidth(), 12);
    RefCounterPtr<TImage> explicitSource(new TImage(*screen, NodeOf("Plain"), "gfx/EN/flag", std::string()));
    EXPECT_EQ(explicitSource->Clone(std::string(), std::string())->GetSprite()->GetWidth(), 16);

    // A duplicate copies the sprite as it is now, not as the settings describe it.
    plain->GetSprite()->Placement().SetPosition(5.0f, 6.0f, e_ValueTerm::Term1);
    // Duplicate takes the sprite's current position, including the Term1 offset just set, uses the
    // object's position censor, and shares the very same texture.
    RefCounterPtr<TImage> duplicate = plain->Duplicate();
    EXPECT_EQ(duplicate->GetSprite()->Placement().GetPosition(false), plain->GetSprite()->Placement().GetPosition(false));
    EXPECT_EQ(duplicate->GetSprite()->Placement().GetPositionCensor(), duplicate->GetPositionCensor());
    EXPECT_EQ(&duplicate->GetSprite()->GetTexture(), &plain->GetSprite()->GetTexture());
}

TEST_F(TSpriteObjectsTest, TheSourceImageIsKeptOnlyWhenAsked)
{
    // Without KeepSourceImage no source picture is held; with it, the 40-pixel source stays until
    // ReleaseSourceImage drops it.
    EXPECT_EQ(Get<TImage>("Plain")->GetSourceImage(), nullptr);
    RefCounterPtr<TImage> kept = Get<TImage>("Kept");
    ASSERT_NE(kept->GetSourceImage(), nullptr);
    EXPECT_EQ(kept->GetSourceImage()->GetWidth(), 40);
    kept->ReleaseSourceImage();
    EXPECT_EQ(kept->GetSourceImage(), nullptr);
}

TEST_F(TSpriteObjectsTest, ALanguageChangeReloadsOnlyLocalisedPicturesAndKeepsTheLook)
{
    RefCounterPtr<TImage> flag = Get<TImage>("Flag");
    RefCounterPtr<TImage> fixed = Get<TImage>("Fixed");
    RefCounterPtr<TTiledImage> tiled = Get<TTiledImage>("TiledFlag");
    ASSERT_EQ(flag->GetSprite()->GetWidth(), 16);
    const Texture * fixedTexture = &fixed->GetSprite()->GetTexture();

    // A temporary switch (second argument true) leaves the 16-wide EN flag in place; only the
    // lasting switch reloads.
    Locale::Instance().SetLanguageId("DE", true);
    EXPECT_EQ(flag->GetSprite()->GetWidth(), 16);  // a temporary change reloads nothing
    Locale::Instance().SetLanguageId("DE", false);

    // After the reload the sprite shows the 24-wide DE picture but keeps position 30,40, scale 3
    // and alpha 0.25. Fixed names no {lng}, so its texture object is unchanged, while the tiled
    // flag reloads too.
    Sprite & sprite = *flag->GetSprite();
    EXPECT_EQ(sprite.GetWidth(), 24);
    EXPECT_EQ(sprite.Placement().GetPosition(false), PointT<float>(30.0f, 40.0f));
    EXPECT_EQ(sprite.GetScaling(e_ValueTerm::Term0), PointT<float>(3.0f, 3.0f));
    EXPECT_FLOAT_EQ(sprite.GetAlpha(e_ValueTerm::Term0), 0.25f);
    EXPECT_EQ(&fixed->GetSprite()->GetTexture(), fixedTexture);
    EXPECT_EQ(tiled->GetSprite()->GetWidth(), 24);
    // Locale is one shared instance, so the language is set back to EN for the tests that follow.
    Locale::Instance().SetLanguageId("EN", false);
}

TEST_F(TSpriteObjectsTest, TiledImagesReadTheirKeysAndCloneWithTheirSource)
{
    RefCounterPtr<TTiledImage> tiled = Get<TTiledImage>("Tiled");
    // Placed at 7,9, the 40x20 picture reaches 47,29, and the parent rect matches it.
    EXPECT_EQ(tiled->GetSprite()->GetWidth(), 40);
    EXPECT_EQ(tiled->GetGraphic()->GetPlacementRect(true), RectT<float>(7.0f, 9.0f, 47.0f, 29.0f));
    EXPECT_FLOAT_EQ(tiled->GetSprite()->GetAlpha(e_ValueTerm::Term0), 0.5f);
    EXPECT_EQ(tiled->GetSprite()->Placement().GetPositionCensor(), tiled->GetPositionCensor());
    RectT<float> parentRect;
    tiled->GetParentObjectRect(parentRect);
    EXPECT_EQ(parentRect, RectT<float>(7.0f, 9.0f, 47.0f, 29.0f));

    // A clone of a settings-built tiled image reloads gfx/strip (40 wide); one built with
    // gfx/EN/flag keeps that source (16 wide).
    RefCounterPtr<TObject> fromSettings = tiled->Clone();
    EXPECT_EQ(static_cast<TTiledImage &>(*fromSettings).GetSprite()->GetWidth(), 40);
    RefCounterPtr<TTiledImage> given(new TTiledImage(*screen, tiled->GetObjectNode(), "gfx/EN/flag", nullptr));
    RefCounterPtr<TObject> givenClone = given->Clone();
    EXPECT_EQ(static_cast<TTiledImage &>(*givenClone).GetSprite()->GetWidth(), 16);

    const std::vector<DrawRecord> draws = Draw(*tiled);
    ASSERT_FALSE(draws.empty());
    // The second vertex of the first draw lies at x = 7, the image's left edge.
    EXPECT_EQ(draws.front().VertexAt<SpriteVertex>(1).x, 7.0f);
}

// A tile size that would cut the picture into more tiles than a frame can afford is raised,
// and named with its file and line; a size that costs little is used as written.
TEST_F(TSpriteObjectsTest, ATileSizeCuttingThePictureTooFineIsRaisedAndNamed)
{
    // A 100x100 picture with MinTileSize 1; only MaxTileSize changes from case to case.
    data.Write("gfx/big.bmp", test::BmpBytes(*test::MakeFilled(100, 100, Color(0, 255, 0, 255))));
    const struct {
        const char * tileSize;
        int used;
        bool named;
    } cases[] = {{"1", 8, true}, {"4", 8, true}, {"8", 8, false}, {"64", 64, false}};
    // Sizes 1 and 4 are raised to 8 with one warning each, while 8 and 64 are used as written with
    // none; either way the tile count stays within TiledSprite::c_MostTiles.
    int document = 0;
    for (const auto & c : cases) {
        SCOPED_TRACE(c.tileSize);
        const std::string name = "tiles" + std::to_string(++document);
        data.Write("xml/" + name + ".xml", "<" + name + ">\n<TTiledImage>\n<Big>\n<Source>gfx/big</Source>\n" +
                                               "<MinTileSize>1</MinTileSize>\n<MaxTileSize>" + c.tileSize +
                                               "</MaxTileSize>\n</Big>\n</TTiledImage>\n</" + name + ">");
        test::LogCapture records;
        RefCounterPtr<TObjectList> objects = TObjectList::Create(*screen, XmlPath(name), ProgressInfo::NoProgress());
        RefCounterPtr<TTiledImage> big;
        objects->GetTypedObject("Big", big);
        ASSERT_TRUE(big);
        EXPECT_EQ(big->GetSprite()->GetTileSize(), c.used);
        EXPECT_LE(big->GetSprite()->GetTiles().size(), TiledSprite::c_MostTiles);
        const std::string warning = "xml/" + name + ".xml, line 6: MaxTileSize holds '" + c.tileSize +
                                    "', which is not a tile size that cuts gfx/big (100x100) into at most 1024 "
                                    "tiles; tiles of 8 pixels are used.";
        EXPECT_EQ(WarningsHolding(records, warning), c.named ? 1 : 0);
    }
}

} // namespace
} // namespace zyn
