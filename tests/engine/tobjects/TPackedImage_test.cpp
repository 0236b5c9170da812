/*
 * Tests packed images: the index reader that maps a picture source to an atlas and its rects, and
 * TPackedImage, which shows a listed picture as a packed sprite cut from an atlas and any other
 * picture as a tiled sprite from its own file. The fixture writes a game-data folder holding a
 * screens file, a PC index, a 32x16 atlas bitmap and several plain bitmaps, then loads two
 * languages with EN active. Make builds an image from the named element under
 * screens/Test/TPackedImage.
 */
#include "engine/resources/Locale.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/tobjects/AtlasDataReader.h"
#include "engine/tobjects/TAtlasLoader.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TPackedImage.h"

#include "support/GameDataFolder.h"
#include "support/ScreenSetup.h"
#include "support/TestPictures.h"
#include "support/ThrownMessage.h"
#include "support/TwoLanguages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

using ::testing::ElementsAre;

// One 20x10 picture packed at (4, 2) of atlas 0.
const char c_Rects[] = "20 10 1 (0 1 (0 0 4 24 2 12 1))";

std::string Entry(const std::string & source, const std::string & atlas, const std::string & rects = c_Rects)
{
    // Builds one index entry. Rects defaults to the single-picture string, and a malformed string
    // can be passed in instead.
    return "<Image><Source>" + source + "</Source><Atlas>" + atlas + "</Atlas><PackedRects>" + rects +
           "</PackedRects></Image>";
}

// Packed is listed in the index and Plain is not. OwnIndex names an atlas source with no file,
// Broken has malformed rects, and the last two sources keep the {lng} placeholder.
const char c_Screens[] = R"(<screens><Test><TPackedImage>
  <Packed><Source>gfx/logo</Source><Position>abs 40, abs 30</Position><Alpha>0.5</Alpha></Packed>
  <Plain><Source>gfx/plain</Source></Plain>
  <OwnIndex><Source>gfx/logo</Source><AtlasSource>gfx_own/missing</AtlasSource></OwnIndex>
  <Broken><Source>gfx/broken</Source></Broken>
  <Local><Source>gfx/{lng}/flag</Source></Local>
  <PackedLocal><Source>gfx/{lng}/packed</Source></PackedLocal>
</TPackedImage></Test></screens>)";

class TPackedImageTest : public ::testing::Test {
protected:
    TPackedImageTest()
    {
        data.Write("xml/framework.xml", "<framework/>");
        data.Write("xml/screens.xml", c_Screens);
        data.Write("gfx_packed_PC/quads.xml",
                   "<Packed>" + Entry("gfx/logo", "atlas") + Entry("gfx/broken", "atlas", "20 10 1 (0 1 (0 0 4 24 2 12 1]") +
                       Entry("gfx/{lng}/packed", "atlas") + "</Packed>");
        data.Write("gfx_packed_PC/atlas000.bmp", test::BmpBytes(*test::MakeFilled(32, 16, Color(0, 0, 255, 255))));
        data.Write("gfx/logo.bmp", test::BmpBytes(*test::MakeFilled(30, 30, Color(255, 0, 0, 255))));
        data.Write("gfx/plain.bmp", test::BmpBytes(*test::MakeFilled(12, 6, Color(0, 255, 0, 255))));
        data.Write("gfx/EN/flag.bmp", test::BmpBytes(*test::MakeFilled(16, 8, Color(255, 0, 0, 255))));
        data.Write("gfx/DE/flag.bmp", test::BmpBytes(*test::MakeFilled(24, 12, Color(255, 255, 0, 255))));
        test::TwoLanguages languages;
        Locale::Instance().LoadLocale(languages);
        Locale::Instance().SetLanguageId("EN", false);
    }
    // Restores EN on the shared locale, so a test that switched to DE leaves nothing behind.
    ~TPackedImageTest() override { Locale::Instance().SetLanguageId("EN", false); }

    RefCounterPtr<TPackedImage> Make(const std::string & name) const
    {
        RefCounterPtr<SettingsNode> node = EasySettings("screens/Test/TPackedImage/" + name);
        return new TPackedImage(*screen, *node, std::string());
    }

    test::GameDataFolder data;
    test::ScreenSetup setup;
    RefCounterPtr<Screen> screen{new Screen(*setup.context)};
};

TEST_F(TPackedImageTest, TheIndexIsSearchedExactThenForThePlatformThenPlain)
{
    data.Write("idx/quads.xml", "<Index>" + Entry("gfx/a{os}", "exact") + Entry("gfx/a_PC", "platform") +
                                    Entry("gfx/a", "plain") + Entry("gfx/b_PC", "platform") + Entry("gfx/b", "plain") +
                                    Entry("gfx/c", "plain") + Entry("gfx/d", "") + Entry("gfx/e", "first") +
                                    Entry("gfx/e", "second") +
                                    "<Other><Source>gfx/f</Source><Atlas>x</Atlas><PackedRects>1</PackedRects></Other>"
                                    "</Index>");
    const impl::AtlasDataReader reader("idx/quads");
    const struct {
        const char * source;
        const char * atlas;
    } cases[] = {{"gfx/a{os}", "idx/exact"}, {"gfx/b{os}", "idx/platform"}, {"gfx/c{os}", "idx/plain"},
                 {"gfx/e", "idx/second"},    {"gfx/d", nullptr},          {"gfx/f", nullptr},
                 {"bad\\name{os}", nullptr}, {"gfx/z{os}", nullptr}};
    for (const auto & c : cases) {
        std::string atlas;
        std::string rects;
        EXPECT_EQ(reader.GetPackedData(c.source, &atlas, &rects), c.atlas != nullptr) << c.source;
        if (c.atlas) {
            EXPECT_EQ(atlas, c.atlas) << c.source;
            EXPECT_EQ(rects, c_Rects) << c.source;
        }
    }
    std::vector<std::string> sources;
    reader.GetAtlasImages(sources);
    // Only usable entries are listed, sorted and once each, so gfx/d and gfx/f are left out.
    EXPECT_THAT(sources, ElementsAre("gfx/a", "gfx/a_PC", "gfx/a{os}", "gfx/b", "gfx/b_PC", "gfx/c", "gfx/e"));

    // A missing or unreadable index has no entries.
    data.Write("idx/broken.xml", "<Index><Image>");
    for (const char * index : {"idx/missing", "idx/broken"}) {
        sources.clear();
        impl::AtlasDataReader(index).GetAtlasImages(sources);
        EXPECT_TRUE(sources.empty()) << index;
    }
    // The directory name is gfx_packed_ followed by the platform name.
    EXPECT_EQ(impl::TAtlasLoader::GetPackedDirectory(e_Platform::iOS), "gfx_packed_iOS");
}

TEST_F(TPackedImageTest, ListedImagesComeFromTheirAtlasAndOthersFromTheirFile)
{
    RefCounterPtr<TPackedImage> packed = Make("Packed");
    ASSERT_NE(packed->GetPackedSprite(), nullptr);
    EXPECT_EQ(packed->GetTiledSprite(), nullptr);
    // The width is the 20-pixel packed picture, not the 30-pixel file, and abs 40, abs 30 puts the
    // 20x10 rect at 40..60 by 30..40.
    EXPECT_EQ(packed->GetSprite()->GetWidth(), 20);
    EXPECT_EQ(packed->GetSprite()->GetPlacementRect(true), RectT<float>(40.0f, 30.0f, 60.0f, 40.0f));
    EXPECT_FLOAT_EQ(packed->GetSprite()->GetAlpha(e_ValueTerm::Term0), 0.5f);
    // The sprite uses the object's position censor, whether packed or tiled.
    EXPECT_EQ(packed->GetSprite()->Placement().GetPositionCensor(), packed->GetPositionCensor());

    for (const char * name : {"Plain", "OwnIndex"}) {
        RefCounterPtr<TPackedImage> plain = Make(name);
        EXPECT_EQ(plain->GetPackedSprite(), nullptr) << name;
        ASSERT_NE(plain->GetTiledSprite(), nullptr) << name;
        EXPECT_EQ(plain->GetSprite(), plain->GetTiledSprite()) << name;
        EXPECT_EQ(plain->GetSprite()->Placement().GetPositionCensor(), plain->GetPositionCensor()) << name;
    }
    // OwnIndex finds no entry in its own index and falls back to the 30x30 file.
    EXPECT_EQ(Make("OwnIndex")->GetSprite()->GetWidth(), 30);

    // The message names the source, the index path and the node's location.
    EXPECT_EQ(test::ThrownMessage([&] { Make("Broken"); }),
              "Invalid PackedImageRects string. The packed picture gfx/broken of gfx_packed_PC/quads is shown by "
              "Broken (" + EasySettings("screens/Test/TPackedImage/Broken")->Where() + ").");

    // A clone reads "Source{os}" again, not the source given at construction.
    RefCounterPtr<TPackedImage> given(new TPackedImage(*screen, packed->GetObjectNode(), "gfx/plain"));
    EXPECT_EQ(given->GetSprite()->GetWidth(), 12);
    RefCounterPtr<TObject> clone = given->Clone();
    EXPECT_EQ(static_cast<TPackedImage &>(*clone).GetSprite()->GetWidth(), 20);
    // Passing a source to Clone keeps it, so the clone shows the 12-pixel plain file.
    EXPECT_EQ(given->Clone("gfx/plain")->GetTiledSprite()->GetWidth(), 12);
}

TEST_F(TPackedImageTest, OnlyPlainFilesFollowTheLanguage)
{
    RefCounterPtr<TPackedImage> local = Make("Local");
    RefCounterPtr<TPackedImage> packedLocal = Make("PackedLocal");
    ASSERT_NE(packedLocal->GetPackedSprite(), nullptr);
    EXPECT_EQ(local->GetSprite()->GetWidth(), 16);
    // After the switch the plain image reloads the 24-pixel DE flag. The packed entry is listed
    // with {lng} unexpanded, so it keeps its 20-pixel atlas picture.
    Locale::Instance().SetLanguageId("DE", false);
    EXPECT_EQ(local->GetSprite()->GetWidth(), 24);
    EXPECT_EQ(packedLocal->GetSprite()->GetWidth(), 20);
    EXPECT_NE(packedLocal->GetPackedSprite(), nullptr);
}

} // namespace
} // namespace zyn
