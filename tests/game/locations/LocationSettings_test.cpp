/*
 * These tests check how LocationSettings reads a location's settings and the project's settings
 * into sizes, options, object settings and level expiration times, and what defaults apply when a
 * key is absent, empty or unreadable. Each test writes documents into its own data folder, builds
 * a LocationSettings from a location name, and usually calls Load before querying it. Table cases
 * rewrite a document and clear the resource loader's cache, so the next settings object reads the
 * new text rather than the previous case's. Expiration times come from the project's
 * GameParameters, and the table reads them without calling Load.
 */
#include "game/locations/LocationSettings.h"

#include "engine/resources/ResourceLoader.h"
#include "game/locations/LocationPaths.h"
#include "support/LocationData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::PointT;
using zyn::RefCounterPtr;

class LocationSettingsTest : public ::testing::Test {
protected:
    // The object is constructed by name first; Load then reads the documents that belong to that
    // name.
    RefCounterPtr<LocationSettings> Load(const std::string & name)
    {
        RefCounterPtr<LocationSettings> settings = new LocationSettings(name);
        settings->Load();
        return settings;
    }

    // Returns -1 when the getter reports no time. Task type 1 gives -1 in every case here.
    static int Expiration(const LocationSettings & settings, int taskType)
    {
        int seconds = -1;
        return settings.GetLevelExpirationTime(taskType, seconds) ? seconds : -1;
    }

    zyn::test::LocationDataFolder m_Data;
};

TEST_F(LocationSettingsTest, DocumentPaths)
{
    EXPECT_EQ(GetLocationDescriptionPath("garden"), "xml/locations/garden");
    EXPECT_EQ(GetLocationSettingsPath("garden"), "xml/locations/garden_settings");
    // Only the packed graphics and quads paths carry a platform name; the description and settings
    // paths carry none.
    EXPECT_EQ(GetLocationPackedGraphicsPath("garden", zyn::e_Platform::iOS), "gfx/locations/garden/packed_iOS");
    EXPECT_EQ(GetLocationQuadsPath("garden", zyn::e_Platform::PC), "gfx/locations/garden/packed_PC/quads");
    EXPECT_EQ(MakeObjectSettingsName(17), "Object17");
}

TEST_F(LocationSettingsTest, WithoutAnyDocument)
{
    const auto settings = Load("bare");
    EXPECT_TRUE(settings->IsZoomEnabled());
    EXPECT_FALSE(settings->IsNightMode());
    EXPECT_EQ(settings->GetCadiEnvironment(), "");
    EXPECT_EQ(settings->GetOriginalDimensions(), PointT<float>());
    // With no document at all, the size is 1360 by 800, while the original size stays zero.
    EXPECT_EQ(settings->GetDimensions(), PointT<float>(1360, 800));
    zyn::RefCounterPtr<zyn::XmlNode> node;
    EXPECT_FALSE(settings->GetChild(MakeObjectSettingsName(3), node));
    // Task types 0 and 2 fall back to 60 seconds each.
    EXPECT_EQ(Expiration(*settings, 0), 60);
    EXPECT_EQ(Expiration(*settings, 2), 60);
    EXPECT_EQ(Expiration(*settings, 1), -1);
}

TEST_F(LocationSettingsTest, ProjectStandardSizeIsTheDefault)
{
    m_Data.WriteProjectSettings("<LocationParameters><StandardSize>1024, 768</StandardSize></LocationParameters>");
    EXPECT_EQ(Load("bare")->GetDimensions(), PointT<float>(1024, 768));
}

TEST_F(LocationSettingsTest, GardenDocument)
{
    zyn::test::WriteGardenLocation(m_Data);
    const auto settings = Load("garden");
    EXPECT_FALSE(settings->IsZoomEnabled());
    EXPECT_TRUE(settings->IsNightMode());
    EXPECT_EQ(settings->GetCadiEnvironment(), "birds");
    EXPECT_EQ(settings->GetDimensions(), PointT<float>(1600, 800));
    EXPECT_EQ(settings->GetOriginalDimensions(), PointT<float>(1360, 800));
    zyn::RefCounterPtr<zyn::XmlNode> node;
    ASSERT_TRUE(settings->GetChild(MakeObjectSettingsName(3), node));
    EXPECT_EQ(node->GetString("ScriptName", ""), "teacup");
    // The location's own key wins over "Default".
    EXPECT_EQ(Expiration(*settings, 0), 45);
    EXPECT_EQ(Expiration(*settings, 2), 45);
}

TEST_F(LocationSettingsTest, SmallDocumentsTable)
{
    m_Data.WriteProjectSettings("<LocationParameters><StandardSize>1024, 768</StandardSize></LocationParameters>");
    struct Case {
        const char * body;
        PointT<float> dimensions;
        PointT<float> original;
        bool zoom;
        bool night;
    };
    const PointT<float> standard(1024, 768);
    // Options accept "1" and "no" as booleans, and an empty NightMode keeps false. "0, 0" is taken
    // as a size, while "wide" or a single number falls back to the project's standard size. No
    // case sets an original size that is kept.
    const std::vector<Case> cases = {
        {"<Options/>", standard, {}, true, false},
        {"<Options><ZoomEnabled>1</ZoomEnabled></Options><NightMode>false</NightMode>", standard, {}, true, false},
        {"<Options><ZoomEnabled>no</ZoomEnabled></Options><NightMode>1</NightMode>", standard, {}, false, true},
        {"<NightMode/>", standard, {}, true, false},
        {"<Dimensions>2000,900</Dimensions>", {2000, 900}, {}, true, false},
        {"<Dimensions>0, 0</Dimensions>", {0, 0}, {}, true, false},
        {"<Dimensions>wide</Dimensions><OriginalDimensions>1360</OriginalDimensions>", standard, {}, true, false},
        // A size that is not a number keeps its default and never reaches the view.
        {"<Dimensions>nan, 800</Dimensions><OriginalDimensions>nan, nan</OriginalDimensions>", standard, {}, true, false},
        {"<Dimensions>inf, 800</Dimensions><OriginalDimensions>1360, -inf</OriginalDimensions>", standard, {}, true, false},
        {"<Dimensions>1e39, 800</Dimensions><OriginalDimensions>1360, 1e400</OriginalDimensions>", standard, {}, true, false},
        {"<CADIEnvironment/>", standard, {}, true, false},
    };
    for (const Case & c : cases) {
        m_Data.WriteSettings("small", c.body);
        // Without clearing the cache, the loader could return the previous case's text for the
        // same path.
        zyn::ResourceLoader::Instance().ClearCache();
        const auto settings = Load("small");
        EXPECT_EQ(settings->GetDimensions(), c.dimensions) << c.body;
        // Asked again: kept, or computed again with the same answer.
        EXPECT_EQ(settings->GetDimensions(), c.dimensions) << c.body;
        EXPECT_EQ(settings->GetOriginalDimensions(), c.original) << c.body;
        EXPECT_EQ(settings->IsZoomEnabled(), c.zoom) << c.body;
        EXPECT_EQ(settings->IsNightMode(), c.night) << c.body;
        EXPECT_EQ(settings->GetCadiEnvironment(), "") << c.body;
    }
}

TEST_F(LocationSettingsTest, LevelExpirationTimesTable)
{
    struct Case {
        const char * times;
        int wordList;
        int pictureList;
    };
    // The first item is read for task type 0 and the second for type 2. A single item serves both,
    // an empty list gives 60, and a value too large for an int counts as unreadable.
    for (const Case & c : {
             Case{"<Default>90, 120</Default>", 90, 120},
             Case{"<Default>75</Default>", 75, 75},
             Case{"<Default></Default>", 60, 60},
             // An item that does not read is named and counts as 60; the others keep their place.
             Case{"<Default>30,x,45</Default>", 30, 60},
             Case{"<Default>x,45</Default>", 60, 45},
             Case{"<Default>30,</Default>", 30, 60},
             Case{"<Default>99999999999</Default>", 60, 60},
             Case{"", 60, 60},
             Case{"<Default>90, 120</Default><small>10,20</small>", 10, 20},
             // The location's own key, even empty or unread, stands for the default one.
             Case{"<Default>90, 120</Default><small/>", 60, 60},
             Case{"<Default>90, 120</Default><small>abc</small>", 60, 60},
             Case{"<Default>90, 120</Default><small>abc, 20</small>", 60, 20},
             Case{"<Default>90, 120</Default><Small>10</Small>", 90, 120},
         }) {
        // Every case rewrites the whole project settings, so no earlier case's keys remain.
        m_Data.WriteProjectSettings(std::string("<GameParameters><LevelExpirationTime>") + c.times +
                                    "</LevelExpirationTime></GameParameters>");
        zyn::ResourceLoader::Instance().ClearCache();
        const RefCounterPtr<LocationSettings> settings = new LocationSettings("small");
        EXPECT_EQ(Expiration(*settings, 0), c.wordList) << c.times;
        EXPECT_EQ(Expiration(*settings, 2), c.pictureList) << c.times;
        EXPECT_EQ(Expiration(*settings, 1), -1) << c.times;
    }
}

} // namespace
} // namespace TarnelCore
