// The screens page, docs/screens.md, against the screen loader: its screen and texts examples
// make a screen whose objects stand, read and inherit as the page says.
#include "engine/controls/TButton.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/screens/TScreen.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"

#include "support/DocsPage.h"
#include "support/GameDataFolder.h"
#include "support/ScreenSetup.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

// Reads back the words a named text object shows: its graphic is cast to Text, and a graphic of
// any other kind yields "(no text)", so a mismatch prints a readable value instead of an empty
// string.
std::string ShownText(const TObjectList & objects, const std::string & name)
{
    RefCounterPtr<TText> text;
    objects.GetTypedObject(name, text);
    const auto * graphic = dynamic_cast<const Text *>(text->GetGraphic());
    return graphic ? graphic->GetText() : "(no text)";
}

TEST(ScreensPageTest, TheMenuExampleMakesAScreenWithItsObjectsAndTexts)
{
    // The page must hold exactly two XML blocks: the first is written as the screen description,
    // the second as its texts.
    const std::vector<std::string> blocks = test::DocsPage("screens.md").Blocks("xml");
    ASSERT_EQ(blocks.size(), 2u);
    const test::GameDataFolder data;
    data.Write("xml/framework.xml", "<framework/>");
    data.Write("xml/screens.xml", blocks[0]);
    data.Write("xml/text_screens.xml", blocks[1]);
    test::WriteFixedFont(data, "gfx/fonts/Main", test::PrintableAscii());
    // Each picture is given a 48×48 bitmap so that loading finds a real file; the colour is not
    // checked.
    for (const char * picture : {"gfx/menu/badge.bmp", "gfx/menu/play_s.bmp", "gfx/menu/play_m.bmp"}) {
        data.Write(picture, test::BmpBytes(*test::MakeFilled(48, 48, Color(200, 40, 40, 255))));
    }
    // The language is set before the screen is built so its texts resolve in English; it is
    // cleared at the end so later tests start with no language.
    ResourceLoader::Instance().SetLanguageId("EN");
    const test::ScreenSetup setup;
    const TScreenSettings settings(XmlPath("screens/Menu"), e_TScreenType::Screen, nullptr);
    const RefCounterPtr<TScreen> screen = new TScreen(*setup.context, ProgressInfo::NoProgress(), settings);

    const TObjectList & objects = screen->GetObjects();
    RefCounterPtr<TImage> badge;
    objects.GetTypedObject("Badge", badge);
    // Only the badge's top-left corner is compared; its size is not checked.
    const RectT<float> rect = badge->GetGraphic()->GetPlacementRect(true);
    EXPECT_EQ(PointT<float>(rect.left, rect.top), PointT<float>(16.0f, 536.0f));
    // Both texts take the font from the list's defaults; the second its words from the texts.
    EXPECT_EQ(ShownText(objects, "Title"), "LANTERN HUNT");
    EXPECT_EQ(ShownText(objects, "Welcome"), "Welcome back");
    RefCounterPtr<TText> defaults;
    EXPECT_FALSE(objects.GetTypedObject("TText", defaults, false)) << "the defaults are no object";
    RefCounterPtr<TButton> play;
    objects.GetTypedObject("Play", play);
    // Only checks that an object named Play exists as a button; none of its settings are read.
    EXPECT_TRUE(play);
    ResourceLoader::Instance().SetLanguageId(std::string());
}

} // namespace
} // namespace zyn
