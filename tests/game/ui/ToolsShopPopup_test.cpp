#include "game/ui/ToolsShopPopup.h"

#include "engine/controls/TButton.h"
#include "engine/graphics/drawables/CapableGraphic.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"
#include "game/tools/GameToolManager.h"

#include "support/ChooseBoxScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using ::testing::ElementsAre;
using zyn::RefCounterPtr;

zyn::test::ChooseBoxOptions Shop(int tools, const std::string & properties)
{
    zyn::test::ChooseBoxOptions options;
    options.tools = tools;
    options.shopProperties = properties;
    return options;
}

class ToolsShop {
public:
    explicit ToolsShop(const zyn::test::ChooseBoxOptions & options)
        : scene(options), popup(new ToolsShopPopup(nullptr, *scene.manager, *scene.state))
    {
    }

    zyn::TButton & Button(const std::string & name) const
    {
        RefCounterPtr<zyn::TButton> button;
        popup->GetObjects().GetTypedObject(name, button);
        return *button;
    }
    // The rows whose objects are all enabled, and each row's objects agree.
    std::vector<int> ShownRows() const
    {
        std::vector<int> shown;
        for (int row = 0; row < popup->GetRowCount(); ++row) {
            const std::vector<zyn::TObject *> objects = popup->GetRowObjects(row);
            const bool enabled = objects.front()->IsEnabled();
            for (zyn::TObject * object : objects) {
                EXPECT_EQ(object->IsEnabled(), enabled) << "row " << row;
            }
            if (enabled) {
                shown.push_back(row);
            }
        }
        return shown;
    }
    zyn::TText & RowText(int row, int index) const
    {
        return *dynamic_cast<zyn::TText *>(popup->GetRowObjects(row)[static_cast<std::size_t>(index)]);
    }

    zyn::test::ChooseBoxScene scene;
    RefCounterPtr<ToolsShopPopup> popup;
};

// Pages show "RowsCount" rows; the right arrow stops on the page of the last row, also a page
// that is not full, and a page count below one row counts as one row.
TEST(ToolsShopPopupTest, PagesShowTheirRowsAndTheArrowsStopAtTheEnds)
{
    struct Case {
        int tools;
        const char * properties;
        std::vector<std::vector<int>> pages;
    };
    const std::vector<Case> cases = {
        {8, "<RowsCount>4</RowsCount><ToolsCount>8</ToolsCount>", {{0, 1, 2, 3}, {4, 5, 6, 7}}},
        {9, "<RowsCount>4</RowsCount><ToolsCount>9</ToolsCount>", {{0, 1, 2, 3}, {4, 5, 6, 7}, {8}}},
        {2, "<RowsCount>4</RowsCount><ToolsCount>2</ToolsCount>", {{0, 1}}},
        {2, "<RowsCount>0</RowsCount><ToolsCount>2</ToolsCount>", {{0}, {1}}},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.properties + std::string(" tools ") + std::to_string(c.tools));
        const ToolsShop shop(Shop(c.tools, c.properties));
        EXPECT_FALSE(shop.Button("BrowseLeft").IsEnabled());
        for (std::size_t page = 0; page < c.pages.size(); ++page) {
            if (page > 0) {
                shop.popup->OnButtonClick(shop.Button("BrowseRight"));
            }
            EXPECT_EQ(shop.popup->GetPage(), static_cast<int>(page));
            EXPECT_EQ(shop.ShownRows(), c.pages[page]);
            EXPECT_EQ(shop.Button("BrowseLeft").IsEnabled(), page > 0);
            EXPECT_EQ(shop.Button("BrowseRight").IsEnabled(), page + 1 < c.pages.size());
        }
    }
}

// Each row is its samples moved by its place on the page times "ToolsOffsetX", with the tool's
// texts, its price with the thousands separator and its amount in the colour of what it is.
TEST(ToolsShopPopupTest, RowsShowTheirToolsSideBySide)
{
    ToolsShop shop(Shop(5, "<RowsCount>4</RowsCount><ToolsOffsetX>150</ToolsOffsetX><NonNullAmountColor>00FF00"
                           "</NonNullAmountColor>"));
    const auto left = [&](int row, int index) {
        return shop.popup->GetRowObjects(row)[static_cast<std::size_t>(index)]->GetGraphic()->GetPlacementRect(true).left;
    };
    const float iconLeft = left(0, 0);
    EXPECT_FLOAT_EQ(left(1, 0), iconLeft + 150);
    EXPECT_FLOAT_EQ(left(3, 0), iconLeft + 450);
    EXPECT_FLOAT_EQ(left(4, 0), iconLeft);
    EXPECT_FLOAT_EQ(left(2, 5) - left(0, 5), 300);
    EXPECT_EQ(shop.RowText(0, 1).GetText().GetText(), "Title tool_3");
    EXPECT_EQ(shop.RowText(1, 2).GetText().GetText(), "About tool_4");
    EXPECT_EQ(shop.RowText(0, 3).GetText().GetText(), "1,500");
    EXPECT_EQ(shop.RowText(1, 3).GetText().GetText(), "100");
    EXPECT_EQ(shop.RowText(0, 4).GetText().GetText(), "0");
    EXPECT_EQ(shop.RowText(0, 4).GetText().GetColor(), zyn::Color(128, 128, 128, 255));
}

// A purchase the coins cannot cover shows the more-coins message and changes nothing; one
// they cover takes the price, counts the tool and shows the new amount and balance.
TEST(ToolsShopPopupTest, BuyingTakesTheCoinsOrShowsTheMoreCoinsMessage)
{
    ToolsShop shop(Shop(2, "<NonNullAmountColor>00FF00</NonNullAmountColor>"));
    GameState & state = *shop.scene.state;
    ASSERT_TRUE(state.ChangeCoins(1000));
    shop.popup->InitScreenLoop(false);
    zyn::TButton & buy = *dynamic_cast<zyn::TButton *>(shop.popup->GetRowObjects(0)[5]);

    shop.popup->OnButtonClick(buy);
    EXPECT_THAT(shop.scene.closer.messages, ElementsAre("More coins"));
    EXPECT_EQ(state.GetCoinBalance(), 1000);
    EXPECT_EQ(state.GetToolManager().GetToolAmount("tool_3"), 0);
    EXPECT_EQ(shop.RowText(0, 4).GetText().GetText(), "0");

    ASSERT_TRUE(state.ChangeCoins(1000));
    shop.popup->OnButtonClick(buy);
    EXPECT_EQ(shop.scene.closer.messages.size(), 1u);
    EXPECT_EQ(state.GetCoinBalance(), 500);
    EXPECT_EQ(state.GetToolManager().GetToolAmount("tool_3"), 1);
    EXPECT_EQ(shop.RowText(0, 4).GetText().GetText(), "1");
    EXPECT_EQ(shop.RowText(0, 4).GetText().GetColor(), zyn::Color(0, 255, 0, 255));
    RefCounterPtr<zyn::TText> balance;
    shop.popup->GetObjects().GetTypedObject("CoinBalance", balance);
    EXPECT_EQ(balance->GetText().GetText(), "500");
}

// A tool held at the end of its row takes no more: its buy button neither takes the coins nor
// asks for more, and the amount stays at that end.
TEST(ToolsShopPopupTest, AToolHeldAtTheEndOfItsRowIsNotBought)
{
    ToolsShop shop(Shop(2, std::string()));
    GameState & state = *shop.scene.state;
    RefCounterPtr<zyn::XmlNode> node;
    zyn::XmlFactory::CreateNewRoot("Tools", node);
    node->SetString("tool_3", "99999999999");
    state.GetToolManager().Load(node.Get());
    // Coins enough for its price of 1500.
    ASSERT_TRUE(state.ChangeCoins(2000));
    shop.popup->InitScreenLoop(false);
    zyn::TButton & buy = *dynamic_cast<zyn::TButton *>(shop.popup->GetRowObjects(0)[5]);

    shop.popup->OnButtonClick(buy);
    EXPECT_TRUE(shop.scene.closer.messages.empty());
    EXPECT_EQ(state.GetCoinBalance(), 2000);
    EXPECT_EQ(state.GetToolManager().GetToolAmount("tool_3"), 2147483647);
}

// "Close" ends the shop's loop with its name.
TEST(ToolsShopPopupTest, CloseAnswersItsName)
{
    ToolsShop shop(Shop(2, std::string()));
    shop.popup->InitScreenLoop(false);
    shop.popup->OnButtonClick(shop.Button("Close"));
    EXPECT_EQ(shop.popup->GetModalResult().GetCode(), zyn::e_ModalResult::Named);
    EXPECT_EQ(shop.popup->GetModalResult().GetName(), "Close");
}

// The rows stay invisible until the opening transition is over; with "FadeSpeed" 2 they are
// whole on the first frame after it.
TEST(ToolsShopPopupTest, RowsFadeInOnceTheOpeningIsOver)
{
    ToolsShop shop(Shop(2, "<FadeSpeed>2</FadeSpeed>"));
    const auto rowAlpha = [&] {
        const auto * graphic = dynamic_cast<const zyn::CapableGraphic *>(shop.RowText(0, 1).GetGraphic());
        return graphic->GetAlpha(zyn::e_ValueTerm::Term0);
    };
    shop.popup->RenderScene();
    EXPECT_FLOAT_EQ(shop.popup->GetFadeAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(rowAlpha(), 0.0f);

    zyn::ScreenId id;
    shop.scene.manager->ShowPopup(*shop.popup, id);
    shop.scene.manager->WaitTransitionsEnd();
    shop.popup->RenderScene();
    EXPECT_GE(shop.popup->GetFadeAlpha(), 1.0f);
    EXPECT_GE(rowAlpha(), 1.0f);
}

} // namespace
} // namespace TarnelCore
