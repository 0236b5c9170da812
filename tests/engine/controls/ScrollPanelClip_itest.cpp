// A rolling scroll panel drawn by the OpenGL renderer shows its content only inside itself.
#include "engine/controls/TScrollPanel.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"

#include "support/GLSetup.h"
#include "support/GameDataFolder.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

// A 200 x 100 panel at (60, 60) rolling a red block of 200 x 300 downwards at 20 units a
// second; after 10 seconds the block covers the panel and reaches far above and below it.
TEST(ScrollPanelClip, NothingIsDrawnOutsideThePanel)
{
    test::GameDataFolder data;
    data.Write("xml/framework.xml", "<framework/>");
    test::GLSetup gl(PointT<int>(320, 240), true);
    VELMO_REQUIRE_GL(gl);
    RefCounterPtr<GameContext> context(new GameContext(*gl.renderer));
    RefCounterPtr<Screen> screen(new Screen(*context));
    RefCounterPtr<SettingsNode> root(new SettingsNode(
        SettingsNode::DataNodes{test::ParseXml(
            "<T><P><Position>60, 60</Position><Width>200</Width><Height>100</Height><ScrollSpeed>20</ScrollSpeed>"
            "<TPanel><Block><Position>left 0, top 0</Position><Width>200</Width><Height>300</Height>"
            "<BackgroundColor>FF0000</BackgroundColor></Block></TPanel></P></T>")},
        nullptr));
    RefCounterPtr<SettingsNode> node;
    root->GetExistingChild("P", false, node);
    RefCounterPtr<TScrollPanel> panel(new TScrollPanel(*screen, *node));
    panel->CalcScene(10.0f);
    ASSERT_FLOAT_EQ(panel->GetOffset(), -100.0f);

    const RefCounterPtr<Image> shot = gl.Frame([&] { panel->Render(); });
    const struct {
        int x, y;
        bool red;
    } probes[] = {{60, 60, true},   {259, 159, true}, {160, 110, true}, {160, 59, false}, {160, 160, false},
                  {59, 110, false}, {260, 110, false}, {160, 10, false}, {160, 230, false}};
    for (const auto & p : probes) {
        const Color pixel = shot->GetPixelColor(PointT<int>(p.x, p.y));
        EXPECT_EQ(pixel.r, p.red ? 255 : 0) << p.x << ", " << p.y;
        EXPECT_EQ(pixel.g, 0) << p.x << ", " << p.y;
    }
}

} // namespace
} // namespace zyn
