/*
 * Exercises the ResourceLoader singleton against throwaway data folders. The fixture points it at
 * a fresh temporary directory for each test and hands it an empty path afterwards; the discovery
 * test shows that an empty path makes the loader look its directory up again. Tests write loose
 * files under GameData/ and then check several behaviours: cache sharing and clearing, sink
 * notification, where the data directory is found, the generated image for absent files, settings
 * lookup with defaults and schemas, and how screen and object nodes inherit framework defaults.
 * Captured log records are matched by exact text, so expected messages must follow the loader's
 * wording character for character.
 */
#include "engine/graphics/pictures/ImageResourceLoader.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/XmlSchema.h"

#include "support/DataTree.h"
#include "support/LogCapture.h"
#include "support/OutsideTools.h"
#include "support/PackageBytes.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace zyn {
namespace {

using test::TempFolder;
using test::WriteTreeFile;

// True only when some captured record has both this type and exactly this text, since each record
// is compared as a (type, text) pair.
bool Logged(const test::LogCapture & log, e_LogRecord type, const std::string & text)
{
    const auto & records = log.Records();
    return std::find(records.begin(), records.end(), std::make_pair(type, text)) != records.end();
}

// Counts records by text alone, ignoring their type, so a message logged once per failing call can
// be counted across repeated calls.
std::size_t CountLogged(const test::LogCapture & log, const std::string & text)
{
    const auto & records = log.Records();
    return static_cast<std::size_t>(std::count_if(records.begin(), records.end(),
                                                  [&](const auto & record) { return record.second == text; }));
}

// Points the resource loader at a fresh data directory for one test.
class ResourceLoaderTest : public ::testing::Test {
protected:
    // Every test starts from an empty GameData tree, because the loader is a process-wide
    // singleton shared by all tests.
    ResourceLoaderTest() { ResourceLoader::Instance().SetDataDirectory(m_Data.Path()); }
    // Resets the singleton so the next test, or the discovery fixture, does not inherit this
    // temporary folder.
    ~ResourceLoaderTest() override { ResourceLoader::Instance().SetDataDirectory(std::string()); }

    // Raw files are looked up under <data>/GameData (see the raw data directory check below), so
    // relative locators must be written beneath that folder.
    std::string Loose(const std::string & relative, const std::string & bytes)
    {
        return WriteTreeFile(m_Data, "GameData/" + relative, bytes);
    }

    TempFolder m_Data;
};

// Counts how many times the loader reports a cache clear; the test uses the count to tell a real
// clear from a no-op.
class CountingSink : public ResourceLoaderEventSink {
public:
    void OnResourceLoaderCacheCleared(ResourceLoader &) override { ++m_Count; }
    int m_Count = 0;
};

TEST_F(ResourceLoaderTest, ClearingTheCacheDropsSubLoadersAndTellsSinks)
{
    ResourceLoader & loader = ResourceLoader::Instance();
    test::LogCapture log;
    CountingSink sink;
    loader.AddSink(sink);
    // A language change is pushed into the existing data sub-loader in place: the same object
    // reports DE, then FR, and Data() keeps returning it.
    loader.SetLanguageId("DE");
    DataResourceLoader * before = &loader.Data();
    EXPECT_EQ(before->GetLanguageId(), "DE");
    EXPECT_EQ(before->GetPackedDataDirectory(), m_Data.Path());
    loader.SetLanguageId("FR");
    EXPECT_EQ(before->GetLanguageId(), "FR");
    EXPECT_EQ(&loader.Data(), before);

    // One clear gives exactly one sink call and two info records, and the language id survives the
    // clear.
    loader.ClearCache();
    EXPECT_EQ(sink.m_Count, 1);
    EXPECT_TRUE(Logged(log, e_LogRecord::Info, "ResourceLoader cache clearing."));
    EXPECT_TRUE(Logged(log, e_LogRecord::Info, "ResourceLoader cache cleared."));
    EXPECT_EQ(loader.Data().GetLanguageId(), "FR");

    loader.SetDataDirectory(m_Data.Path());  // unchanged: nothing happens
    EXPECT_EQ(sink.m_Count, 1);
    // A different directory counts as a cache clear (count 2), and the raw data directory becomes
    // <new path>/GameData.
    loader.SetDataDirectory(m_Data / "other");
    EXPECT_EQ(sink.m_Count, 2);
    EXPECT_TRUE(Logged(log, e_LogRecord::Info, "ResourceLoader data directory changed: " + m_Data.Path() + "/other"));
    EXPECT_EQ(loader.Data().GetRawDataDirectory(), m_Data.Path() + "/other/GameData");
    // Removes the sink and empties the language so later tests on the singleton do not see them.
    loader.RemoveSink(sink);
    loader.SetLanguageId(std::string());
}

// The settings file lies beside the test program; the files are removed again at the end.
class DataDirectoryDiscoveryTest : public ::testing::Test {
protected:
    DataDirectoryDiscoveryTest()
    {
        // Builds the candidate locations from the program's own folder and name: the named
        // settings file, the plain one, and ../share/<program name>.
        DirectoryFinder & finder = FileSystem::Instance().GetDirectoryFinder();
        m_Folder = finder.GetApplicationDataDirectory();
        m_Named = m_Folder + "/" + finder.GetApplicationName() + ".ResourceLoader.xml";
        m_Plain = m_Folder + "/ResourceLoader.xml";
        m_Shared = m_Folder + "/../share/" + finder.GetApplicationName();
    }
    // Deletes every candidate so a later run or test is not redirected by leftovers.
    ~DataDirectoryDiscoveryTest() override
    {
        std::filesystem::remove(m_Named);
        std::filesystem::remove(m_Plain);
        std::filesystem::remove_all(m_Shared);
        ResourceLoader::Instance().SetDataDirectory(std::string());
    }

    std::string Discover()
    {
        // An empty path forces the loader to search the candidates again, so each call reflects
        // the files present at that moment.
        ResourceLoader::Instance().SetDataDirectory(std::string());
        return ResourceLoader::Instance().GetDataDirectory();
    }

    std::string m_Folder;
    std::string m_Named;
    std::string m_Plain;
    std::string m_Shared;
};

TEST_F(DataDirectoryDiscoveryTest, ProgramNamedFileFirstThenPlainFileThenSharedFolderThenProgramFolder)
{
    // With no candidates present, discovery falls back to the program folder.
    EXPECT_EQ(Discover(), m_Folder);
    // An existing shared folder is preferred over the program folder; it is removed again before
    // the settings files are tried.
    std::filesystem::create_directories(m_Shared);
    EXPECT_EQ(Discover(), m_Shared);
    std::filesystem::remove_all(m_Shared);
    // The DataDirectory text is appended to the program folder as written, so "/plain" yields
    // m_Folder + "/plain".
    test::WriteFileBytes(m_Plain, "<ResourceLoader><DataDirectory>/plain</DataDirectory></ResourceLoader>");
    EXPECT_EQ(Discover(), m_Folder + "/plain");
    // The named file wins while the plain file still exists, and "/../data" is kept unnormalised.
    test::WriteFileBytes(m_Named, "<ResourceLoader><DataDirectory>/../data</DataDirectory></ResourceLoader>");
    EXPECT_EQ(Discover(), m_Folder + "/../data");
    // An empty element, a missing element or broken XML in the named file all give the program
    // folder rather than the plain file's "/plain", so a present named file ends the search even
    // when it is unusable.
    test::WriteFileBytes(m_Named, "<ResourceLoader><DataDirectory/></ResourceLoader>");
    EXPECT_EQ(Discover(), m_Folder);
    test::WriteFileBytes(m_Named, "<ResourceLoader><Other>x</Other></ResourceLoader>");
    EXPECT_EQ(Discover(), m_Folder);
    test::WriteFileBytes(m_Named, "<ResourceLoader><DataDirectory>/x</Data");
    EXPECT_EQ(Discover(), m_Folder);
}

TEST_F(ResourceLoaderTest, XmlDocumentsAreSharedThroughTheCache)
{
    Loose("xml/menu.xml", "<menu><item>a</item><Size_PC>pc</Size_PC><Size>any</Size></menu>");
    XmlResourceLoader & xml = ResourceLoader::Instance().Xml();
    RefCounterPtr<XmlNode> first;
    RefCounterPtr<XmlNode> second;
    // With caching on, both loads hand back the same node, so a change made through the first
    // pointer is seen through the second; the locator match also ignores case.
    xml.LoadXmlFile("xml/menu.xml", first, true);
    first->SetString("item", "changed");
    xml.LoadXmlFile("XML/Menu.xml", second, true);
    EXPECT_EQ(second->GetString("item", ""), "changed");

    RefCounterPtr<XmlNode> node;
    xml.GetXmlNode("xml/menu.xml", "menu", node);
    EXPECT_EQ(node->GetName(), "menu");
    // "{os}" in the node path selects Size_PC over the plain Size element.
    xml.GetXmlNode("xml/menu.xml", "menu/Size{os}", node);
    EXPECT_EQ(node->GetString(), "pc");
    // GetXmlNode throws for a missing node, whereas GetXmlNodeEx returns false for a missing node
    // or a missing file.
    EXPECT_EQ(test::ThrownMessage([&] { xml.GetXmlNode("xml/menu.xml", "other/item", node); }),
              "Cannot find XML node \"other/item\" in XML resource \"xml/menu.xml\".");
    EXPECT_FALSE(xml.GetXmlNodeEx("xml/menu.xml", "other/item", node));
    EXPECT_FALSE(xml.GetXmlNodeEx("xml/none.xml", "menu", node));
    EXPECT_EQ(test::ThrownMessage([&] { xml.LoadXmlFile("xml/none.xml", node, true); }),
              "Resource is not found or invalid \"xml/none.xml\".");

    // Without caching each load reads the file again.
    Loose("xml/fresh.xml", "<a>1</a>");
    // Passing false bypasses the cache, so the second load sees the rewritten bytes "2".
    xml.LoadXmlFile("xml/fresh.xml", node, false);
    Loose("xml/fresh.xml", "<a>2</a>");
    xml.LoadXmlFile("xml/fresh.xml", node, false);
    EXPECT_EQ(node->GetString(), "2");
}

TEST_F(ResourceLoaderTest, MissingImagesGiveThePlaceholder)
{
    ImageResourceLoader & images = ResourceLoader::Instance().Image();
    test::LogCapture log;
    RefCounterPtr<Image> image;
    bool absent = false;
    // A missing image still yields an image; the absent flag is set and the logged name shows
    // "{os}" expanded to "_PC".
    images.LoadImageW("images/missing{os}.png", image, &absent);
    EXPECT_TRUE(absent);
    EXPECT_TRUE(Logged(log, e_LogRecord::Error, "Absent image: images/missing_PC.png"));
    ASSERT_EQ(image->GetWidth(), 100);
    ASSERT_EQ(image->GetHeight(), 100);
    EXPECT_EQ(image->GetPixelType(), e_PixelType::Luminance);
    const std::uint8_t * pixels = image->GetPixels();
    // Pixels are row-major with one luminance byte each, so (row, column) sits at row * 100 +
    // column.
    auto at = [&](int row, int column) { return pixels[row * 100 + column]; };
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(at(0, i), 255);
        EXPECT_EQ(at(99, i), 255);
        EXPECT_EQ(at(i, 0), 255);
        EXPECT_EQ(at(i, 99), 255);
        EXPECT_EQ(at(i, i), 255);
    }
    // The white pixels form a border, the main diagonal and the cells where row + column equals
    // 100, e.g. (30,70) is white and (30,69) black; (50,50) lies on both strokes.
    EXPECT_EQ(at(1, 99), 255);
    EXPECT_EQ(at(50, 50), 255);
    EXPECT_EQ(at(30, 70), 255);
    EXPECT_EQ(at(30, 69), 0);
    EXPECT_EQ(at(1, 2), 0);
    EXPECT_EQ(at(98, 1), 0);  // row + column is 99, not 100

    // The Ex variant reports failure without producing the placeholder, so the pointer stays null.
    RefCounterPtr<Image> untouched;
    EXPECT_FALSE(images.LoadImageEx("images/missing.png", untouched));
    EXPECT_FALSE(untouched);

    std::filesystem::create_directories(m_Data / "GameData/images");
    // Creates a real 7x5 PNG with an external command; the test stops if the command fails.
    ASSERT_EQ(test::RunCommand("convert -size 7x5 xc:red '" + m_Data.Path() + "/GameData/images/red.png'"), 0);
    // A locator with no extension and different case still finds red.png and clears the absent
    // flag.
    images.LoadImageW("images/RED", image, &absent);
    EXPECT_FALSE(absent);
    EXPECT_EQ(image->GetWidth(), 7);
    EXPECT_EQ(image->GetHeight(), 5);
}

TEST_F(ResourceLoaderTest, EasySettingsNeverThrows)
{
    Loose("xml/framework.xml",
          "<framework><Window_PC><Width>1</Width></Window_PC><Window><Width>2</Width></Window>"
          "<TScreen><Width>640</Width><Title>default</Title></TScreen><Buttons><Color>red</Color></Buttons></framework>");
    test::LogCapture log;
    bool usedDefault = false;
    // A missing node gives a node that answers the caller's default and reports that it did.
    EXPECT_EQ(EasySettings("framework/NoSuchNode")->GetString("Key", "x", &usedDefault), "x");
    EXPECT_TRUE(usedDefault);
    // Each failing load is logged again, giving a count of 2, so a missing file is not remembered
    // as a failure.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(EasySettings("nosuchfile/Key")->IsWithData());
    }
    EXPECT_EQ(CountLogged(log, "Resource is not found or invalid \"xml/nosuchfile.xml\"."), 2u);
    // A segment with a leading blank is a bad locator; EasySettings still returns an empty node
    // instead of throwing.
    EXPECT_FALSE(EasySettings(" bad/Key")->IsWithData());

    SettingsResourceLoader & settings = ResourceLoader::Instance().Settings();
    RefCounterPtr<SettingsNode> node;
    // The settings loader throws for the same three inputs EasySettings absorbed; the first path
    // segment becomes the file "xml/<segment>.xml", so " bad" becomes "xml/ bad.xml".
    EXPECT_EQ(test::ThrownMessage([&] { settings.GetSettingsNode("nosuchfile/Key", node); }),
              "Resource is not found or invalid \"xml/nosuchfile.xml\".");
    EXPECT_NE(test::ThrownMessage([&] { settings.GetSettingsNode("framework/NoSuchNode", node); })
                  .find("Missing or invalid child: NoSuchNode"),
              std::string::npos);
    EXPECT_EQ(test::ThrownMessage([&] { settings.GetSettingsNode(" bad/Key", node); }),
              "Specified resource locator string has bad format \"xml/ bad.xml\".");

    settings.GetSettingsNode("framework/Window{os}", node);
    EXPECT_EQ(node->GetName(), "Window_PC");
    EXPECT_EQ(FrameworkSettings()->GetName(), "framework");
}

TEST_F(ResourceLoaderTest, SettingsFilesAreReadOnceUntilTheCacheIsCleared)
{
    Loose("xml/project.xml", "<project><Level>1</Level></project>");
    // The first read caches the parsed file, so the rewrite to 2 is not seen by the next call.
    EXPECT_EQ(ProjectSettings()->GetInt("Level", 0), 1);
    Loose("xml/project.xml", "<project><Level>2</Level></project>");
    RefCounterPtr<SettingsNode> kept = ProjectSettings();
    EXPECT_EQ(kept->GetInt("Level", 0), 1);
    // Only a cache clear makes the loader read the file again and return 2.
    ResourceLoader::Instance().ClearCache();
    EXPECT_EQ(ProjectSettings()->GetInt("Level", 0), 2);
    EXPECT_EQ(kept->GetInt("Level", 0), 1);  // nodes keep the data they were made from
}

// A settings root given a schema is read through it: a misspelt key is a warning naming the
// file and the line, a reader asking for an undescribed key is an error, and both hold again
// for the file read anew after the cache is cleared.
TEST_F(ResourceLoaderTest, ASettingsRootIsReadThroughItsSchema)
{
    using E = XmlSchemaElement;
    // The schema lets options hold Sound and Sound hold Volume, and declares Volume's text to be a
    // number.
    static const XmlSchema schema("options", {E::Holder("options", {"Sound"}), E::Holder("Sound", {"Volume"}),
                                              E::Text("Volume", e_XmlText::Number)});
    Loose("xml/options.xml", "<options>\n<Sound>\n<Volume>8</Volume>\n<Volme>9</Volme>\n</Sound>\n</options>");
    // The schema is set only on the first pass, so the second pass shows that it survives
    // ClearCache and applies to the reread file.
    for (int reading = 0; reading < 2; ++reading) {
        SCOPED_TRACE(reading);
        // A fresh capture each pass means both messages must be logged again after the reread.
        test::LogCapture log;
        if (reading == 0) {
            ResourceLoader::Instance().SetSettingsSchema("options", schema);
        } else {
            ResourceLoader::Instance().ClearCache();
        }
        EXPECT_EQ(EasySettings("options/Sound")->GetInt("Volume", 0), 8);
        EXPECT_EQ(EasySettings("options/Sound")->GetInt("Balance", 0), 0);
        EXPECT_TRUE(Logged(log, e_LogRecord::Warning,
                           "xml/options.xml, line 4: the element Volme of Sound is not known; did you mean Volume? It "
                           "is not read."));
        EXPECT_TRUE(Logged(log, e_LogRecord::Error,
                           "xml/options.xml: a reader asks for the element Balance of Sound, which the document's "
                           "schema does not describe; add it there."));
    }
}

TEST_F(ResourceLoaderTest, ScreenAndObjectNodesTakeDefaults)
{
    Loose("xml/framework.xml",
          "<framework><TScreen><Width>640</Width><Title>default</Title></TScreen>"
          "<Buttons><Color>red</Color><Size>9</Size><Font>main</Font></Buttons></framework>");
    Loose("xml/screens.xml",
          "<screens><Menu><Title>menu</Title><Buttons><Buttons><Size>5</Size></Buttons>"
          "<Play><Label>play</Label><Color>blue</Color></Play></Buttons></Menu></screens>");
    SettingsResourceLoader & settings = ResourceLoader::Instance().Settings();
    RefCounterPtr<SettingsNode> screen;
    // The screen node reads its own Menu element first and then the framework's TScreen, so Title
    // is "menu" and Width "640".
    settings.CreateTScreenSettingsNode("screens/Menu", "TScreen", screen);
    EXPECT_EQ(screen->GetString("Title", ""), "menu");
    EXPECT_EQ(screen->GetString("Width", ""), "640");
    EXPECT_THROW(settings.CreateTScreenSettingsNode("screens/None", "TScreen", screen), Exception);

    RefCounterPtr<SettingsNode> play;
    // After MakeTObjectSettingsNode, Label and Color come from Play itself (blue beats the
    // framework's red). Size 5 comes from the Buttons element nested in the parent Buttons, ahead
    // of the framework's 9. Font comes from the framework's Buttons.
    settings.GetSettingsNode("screens/Menu/Buttons/Play", play);
    settings.MakeTObjectSettingsNode(*play);
    EXPECT_EQ(play->GetString("Label", ""), "play");
    EXPECT_EQ(play->GetString("Color", ""), "blue");
    EXPECT_EQ(play->GetString("Size", ""), "5");
    EXPECT_EQ(play->GetString("Font", ""), "main");

    // A node with no data nodes stays empty after being made an object node.
    RefCounterPtr<SettingsNode> empty = new SettingsNode();
    settings.MakeTObjectSettingsNode(*empty);
    EXPECT_FALSE(empty->IsWithData());
}

} // namespace
} // namespace zyn
