// Search and inventory objects made by the game's factory inside a real location.
#include "game/locations/LocSearch.h"

#include "engine/runtime/XmlNode.h"
#include "game/locations/LocInventory.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"

#include "support/LocationData.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;

// The hall: a vase, two positions of a cup, a key drawn as an Image directly under the
// level folder, and a coin in the inventory.
class LocSearchTest : public ::testing::Test {
protected:
    // The description and settings are written before the Location is made, because the Location
    // is built from them.
    LocSearchTest()
    {
        data.WriteDescription("hall", LayerXml("Folder", "hall")
                                          .Add(LayerXml("Folder", "level")
                                                   .Add(LayerXml("SearchObject", "vase").Key("ExtractId", "1"))
                                                   .Add(LayerXml("SearchObject", "cup 1").Key("MultiPosition", "true"))
                                                   .Add(LayerXml("SearchObject", "cup 2").Key("MultiPosition", "true"))
                                                   .Add(LayerXml("Image", "key").Key("ExtractId", "3"))
                                                   .Add(LayerXml("Inventory", "coin").Key("ExtractId", "4"))));
        // Object1 is the vase, which has ExtractId 1. Its ClickSite false is overridden, as
        // TheFactoryMakesSearchAndInventoryObjects expects.
        data.WriteSettings("hall", "<Object1><ThumbnailImage>gfx/thumbs/vase</ThumbnailImage>"
                                   "<ClickSite>false</ClickSite></Object1>");
        hall = new Location("hall", *vocabulary);
    }

    LocSearch & Object(const std::string & name) const
    {
        // A dynamic_cast to a reference throws std::bad_cast if the named object is not a
        // LocSearch.
        return dynamic_cast<LocSearch &>(zyn::test::LevelObject(*hall, name));
    }

    zyn::test::LocationDataFolder data;
    RefCounterPtr<LocVocabulary> vocabulary{new LocVocabulary};
    RefCounterPtr<Location> hall;
};

TEST_F(LocSearchTest, TheFactoryMakesSearchAndInventoryObjects)
{
    struct Case {
        const char * name;
        e_LocObjectType type;
        const char * typeName;
    };
    // The two "cup" layers become one object named "cup", and the key, drawn as an Image, is still
    // a search object. Only the coin is an inventory object.
    for (const Case & c : {Case{"vase", LocObjectSearch, "search"}, Case{"cup", LocObjectSearch, "search"},
                           Case{"key", LocObjectSearch, "search"}, Case{"coin", LocObjectInventory, "inventory"}}) {
        LocSearch & object = Object(c.name);
        EXPECT_EQ(object.GetObjectType(), c.type) << c.name;
        EXPECT_EQ(object.GetDesign().GetTypeName(), c.typeName) << c.name;
        EXPECT_NE(object.GetTextId(), nullptr) << c.name;
        // Click sites whatever the settings say; the pictures have hit masks.
        EXPECT_TRUE(object.GetSettings().IsClickSite()) << c.name;
        // Each picture's flags are exactly HitMask and OnDemand.
        EXPECT_EQ(object.GetImage().GetFlags(), LocImage::HitMask | LocImage::OnDemand) << c.name;
    }
    EXPECT_NE(dynamic_cast<LocInventory *>(&Object("coin")), nullptr);
    EXPECT_EQ(Object("cup").GetPositionCount(), 2);
}

TEST_F(LocSearchTest, ThumbnailNames)
{
    struct Case {
        const char * object;
        bool attached;
        bool build;
        const char * name;
    };
    // A ThumbnailImage from the settings is used whether or not a name is built. Otherwise a name
    // is made only when build is set, under the hall's folder, or without it once the graphics are
    // detached. The cup takes the name of its first layer, "cup 1".
    const std::vector<Case> cases = {
        {"vase", true, true, "gfx/thumbs/vase"},
        {"vase", true, false, "gfx/thumbs/vase"},
        {"coin", true, true, "gfx/project/game/picturemasks/hall/coin"},
        {"cup", true, true, "gfx/project/game/picturemasks/hall/cup 1"},
        {"coin", true, false, ""},
        {"coin", false, true, "gfx/project/game/picturemasks/coin"},
        {"coin", false, false, ""},
    };
    for (const Case & c : cases) {
        LocSearch & object = Object(c.object);
        if (!c.attached) {
            object.DetachGraphics();
        }
        EXPECT_EQ(object.GetThumbnailName(c.build), c.name) << c.object << c.attached << c.build;
        // The object is attached again so the next case starts attached.
        object.AttachLayer(*hall);
    }
}

TEST_F(LocSearchTest, SettingsRoundTripWithTheThumbnailAndTheTextId)
{
    LocSearch & vase = Object("vase");
    EXPECT_EQ(vase.GetSearchSettings().GetThumbnailImage(), "gfx/thumbs/vase");
    const std::string settings = "<Object1><ScriptName>urn</ScriptName><ClickSite>true</ClickSite>"
                                 "<TextId>ID7</TextId><ThumbnailImage>gfx/thumbs/urn</ThumbnailImage></Object1>";
    // Read replaces the vase's settings, including the text id and thumbnail read in the
    // constructor. Writing them back gives the same XML.
    vase.GetSettings().Read(*zyn::test::ParseXml(settings));
    EXPECT_EQ(*vase.GetTextId(), "ID7");
    const RefCounterPtr<zyn::XmlNode> written = zyn::test::NewXmlRoot("Object1");
    vase.GetSettings().Write(*written);
    EXPECT_EQ(zyn::test::SaveXml(*written), zyn::test::ExpectedXml(settings));
}

TEST_F(LocSearchTest, ActiveObjectsHideTheirCursorFromTheSearchUntilReset)
{
    LocSearch & cup = Object("cup");
    cup.Reset();
    cup.SetCursor("hnd");
    std::string cursor = "stale";
    // After a reset the cup is inactive, so with a second argument of true it gives no cursor and
    // clears the stale text.
    EXPECT_FALSE(cup.GetCursorName(cursor, true));
    EXPECT_EQ(cursor, "");
    cup.SetCursor("lens");
    cup.SetActive(true);
    cup.SetSpecial(true);
    // Active and special, it reports a cursor but leaves it empty when the argument is true. With
    // false it gives its own cursor.
    EXPECT_TRUE(cup.GetCursorName(cursor, true));
    EXPECT_EQ(cursor, "");
    EXPECT_TRUE(cup.GetCursorName(cursor, false));
    EXPECT_EQ(cursor, "lens");

    // A reset leaves the search but keeps special, and the object's own cursor answers again.
    cup.Reset();
    EXPECT_FALSE(cup.IsActive());
    EXPECT_TRUE(cup.IsSpecial());
    cup.SetCursor("lens");
    EXPECT_TRUE(cup.GetCursorName(cursor, true));
    EXPECT_EQ(cursor, "lens");
}

TEST_F(LocSearchTest, AResetDrawsANewPositionEveryTime)
{
    LocSearch & cup = Object("cup");
    std::vector<int> seen(2, 0);
    // With two positions, 40 resets that never landed on one of them would have a chance of 2 in 2
    // to the 40th.
    for (int i = 0; i < 40; ++i) {
        cup.Reset();
        ++seen[cup.GetSelectedPosition()];
        EXPECT_TRUE(cup.IsExisting());
        EXPECT_TRUE(cup.GetImage().IsVisible());
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

} // namespace
} // namespace TarnelCore
