// The game maker's guide, docs/making-a-game.md, against the engine: its settings files read
// as it says through the settings loader, its settings keys are the ones the code reads, and
// the data folder's lookup (loose files, packages, "{lng}", "{os}") is as it describes.
#include "engine/graphics/fonts/BitmapFontDescription.h"
#include "engine/graphics/view/Viewport.h"
#include "engine/resources/EngineDataSchemas.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/run/GameEngineCore.h"
#include "engine/runtime/DataLimits.h"
#include "engine/runtime/InputStream.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/shell/VideoMode.h"
#include "game/services/GameDataSchemas.h"

#include "support/DocsPage.h"
#include "support/GameDataFolder.h"
#include "support/PackageBytes.h"
#include "support/TempFolder.h"
#include "support/XmlText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace zyn {
namespace {

using ::testing::ElementsAre;
using zyn::test::DocsPage;

const char c_Page[] = "making-a-game.md";

// The page's examples: the loader's file, framework.xml, its window and world, and project.xml.
std::vector<std::string> Examples()
{
    const std::vector<std::string> blocks = DocsPage(c_Page).Blocks("xml");
    EXPECT_EQ(blocks.size(), 4u);
    return blocks;
}

std::string ReadStream(const std::string & locator)
{
    RefCounterPtr<InputStream> stream;
    if (!ResourceLoader::Instance().Data().OpenDataStream(ResourceLocator(locator), stream)) {
        return "(missing)";
    }
    std::string text;
    stream->ReadAll(text);
    return text;
}

TEST(MakingAGamePageTest, TheLoadersFileNamesAFolderBesideTheProgram)
{
    const RefCounterPtr<XmlNode> root = zyn::test::ParseXml(Examples().at(0), "ResourceLoader.xml");
    // The loader appends the value to the program's folder.
    EXPECT_EQ(root->GetString("DataDirectory", std::string()), "/../mygame-data");
}

TEST(MakingAGamePageTest, TheSettingsExamplesReadThroughTheSettingsLoader)
{
    const std::vector<std::string> examples = Examples();
    // What a game maker copies from the page is what the game reads: no name in it is unknown.
    for (const auto & [example, schema] : {std::make_pair(examples.at(1), &TarnelCore::GameDataSchemas::FrameworkSettings()),
                                           std::make_pair(examples.at(2), &TarnelCore::GameDataSchemas::FrameworkSettings()),
                                           std::make_pair(examples.at(3), &TarnelCore::GameDataSchemas::ProjectSettings())}) {
        const std::vector<std::string> mistakes =
            XmlFactory::ApplySchema(*zyn::test::ParseXml(example), *schema, "settings.xml");
        EXPECT_TRUE(mistakes.empty()) << mistakes.front();
    }
    const zyn::test::GameDataFolder data;
    data.Write("xml/framework.xml", examples.at(1));
    data.Write("xml/project.xml", examples.at(3));

    EXPECT_EQ(GameEngineCore::GetProjectString(e_ProjectString::Company), "Quiet Harbour");
    EXPECT_EQ(GameEngineCore::GetProjectString(e_ProjectString::Project), "Lantern Hunt");
    const RefCounterPtr<SettingsNode> framework = FrameworkSettings();
    EXPECT_TRUE(framework->GetValue("DebugLog", false));
    EXPECT_TRUE(framework->GetValue("CrashHandling/Enable", false));
    // "{os}" takes the platform's key first.
    EXPECT_EQ(framework->GetString("CrashHandling/AutoURL{os}", std::string()), "https://example.org/crash/pc");
    const RefCounterPtr<SettingsNode> context = EasySettings("framework/GameContext");
    EXPECT_FALSE(context->GetValue("Window/Fullscreen", true));
    EXPECT_TRUE(context->GetValue("Renderer/UseGL", false));
    EXPECT_EQ(EasySettings("framework/Locale")->GetString("Languages", std::string()), "EN,DE");
    EXPECT_EQ(framework->GetString("TMusic/MainMusic", std::string()), "menu_theme");

    EXPECT_EQ(EasySettings("project/AllLevelsScript")->GetString("LuaScript", std::string()),
              "CadiMusic('gamemusic_level') RunHOTask()");
    EXPECT_FLOAT_EQ(EasySettings("project/Effects")->GetFloat("ObjectFadeDuration", 0.0f), 0.75f);
    EXPECT_FLOAT_EQ(EasySettings("project/Effects/LocationFade")->GetFloat("DefaultFadeDuration", 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(EasySettings("project/GameParameters/ClickPenalty")->GetFloat("PenaltyTime", 0.0f), 3.0f);
    EXPECT_EQ(EasySettings("project/GameParameters/ScoreFormula")->GetInt("CoinPoints", 0), 40);
    EXPECT_FLOAT_EQ(EasySettings("project/LocationParameters")->GetFloat("BackScrollSpeed", 0.0f), 250.0f);
}

// The window's design modes and the world, as the engine reads them from the example.
TEST(MakingAGamePageTest, TheWorldExampleGivesOneDesignModeAndAWorldBetweenStripes)
{
    const zyn::test::GameDataFolder data;
    data.Write("xml/framework.xml", Examples().at(2));
    const RefCounterPtr<SettingsNode> context = EasySettings("framework/GameContext");
    const DesignVideoModes modes =
        ParseResolutionsString("", "", context->GetString("Window/Resolutions/FixedModes", std::string()), 32);
    ASSERT_EQ(modes.GetFixedModes().size(), 1u);
    EXPECT_EQ(modes.GetFixedModes()[0].GetWidth(), 800);
    EXPECT_EQ(modes.GetFixedModes()[0].GetHeight(), 600);
    EXPECT_FLOAT_EQ(context->GetFloat("GameWorld/Width", 0.0f), 800.0f);
    EXPECT_FLOAT_EQ(context->GetFloat("GameWorld/Height", 0.0f), 600.0f);
    EXPECT_EQ(StringToViewportRatio(context->GetString("GameWorld/KeepAspectRatio", std::string())),
              e_ViewportRatio::Stripes);
}

TEST(MakingAGamePageTest, ALooseFileWinsOverThePackageAndWildcardsPickTheirVariant)
{
    const zyn::test::GameDataFolder data;
    zyn::test::PackageLayout package;
    package.m_Records = {{"menu/title.png", "packed", false}, {"menu/badge.png", "packed badge", true}};
    zyn::test::WriteFileBytes(data.Path() + "/gfx.pak", zyn::test::MakePackageBytes(package));
    data.Write("gfx/menu/title.png", "loose");
    data.Write("gfx/menu/title_EN.png", "english");
    data.Write("gfx/menu/logo_PC.png", "for the PC");
    data.Write("gfx/menu/logo.png", "for any platform");
    data.Write("gfx/menu/frame.png", "frame");
    ResourceLoader::Instance().SetLanguageId("EN");

    EXPECT_THAT((std::vector<std::string>{ReadStream("gfx/menu/title.png"), ReadStream("GFX/Menu/Badge.PNG"),
                                          ReadStream("gfx/menu/title_{lng}.png"), ReadStream("gfx/menu/logo{os}.png"),
                                          ReadStream("gfx/menu/frame{os}.png")}),
                ElementsAre("loose", "packed badge", "english", "for the PC", "frame"));
    ResourceLoader::Instance().SetLanguageId(std::string());
}

// The rows of the table of limits: every limit of the engine's one table, in its order, in
// the words that the log uses, and none beside.
TEST(MakingAGamePageTest, TheTableOfLimitsIsTheEnginesTable)
{
    const std::string text = DocsPage(c_Page).Text();
    const std::size_t header = text.find("| key | file | takes | outside that |");
    ASSERT_NE(header, std::string::npos);
    const std::size_t end = text.find("\n\n", header);
    std::vector<std::string> rows;
    std::istringstream lines(text.substr(header, end - header));
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        rows.push_back(line);
    }
    std::vector<std::string> expected;
    for (const DataLimit & limit : DataLimits::All()) {
        expected.push_back("| " + limit.shown + " | " + DataLimits::ShownFile(limit) + " | " +
                           DataLimits::ShownKind(limit) + " | " + limit.outcome + " |");
    }
    EXPECT_EQ(rows, expected);
}

// Every document's schema, so that the tests below see every key that the game reads.
std::vector<const XmlSchema *> AllSchemas()
{
    using TarnelCore::GameDataSchemas;
    return {&EngineDataSchemas::SoundCatalogue(),   &EngineDataSchemas::AtlasIndex(),
            &EngineDataSchemas::SpriteAtlas(),      &EngineDataSchemas::ScreenAnimations(),
            &EngineDataSchemas::Texts(),            &EngineDataSchemas::Vocabulary(),
            &GameDataSchemas::Levels(),             &GameDataSchemas::LevelTexts(),
            &GameDataSchemas::LocationCatalogue(),  &GameDataSchemas::LocationDescription(),
            &GameDataSchemas::LocationExtension(),  &GameDataSchemas::LocationQuads(),
            &GameDataSchemas::LocationSettings(),   &GameDataSchemas::Trophies(),
            &GameDataSchemas::FrameworkSettings(),  &GameDataSchemas::ProjectSettings(),
            // What the game writes and reads back.
            &GameDataSchemas::SavedGame(),          &EngineDataSchemas::PlayerSettings(),
            &EngineDataSchemas::HighScores()};
}

bool IsNumeric(e_XmlText text)
{
    return text == e_XmlText::Whole || text == e_XmlText::Number || text == e_XmlText::Wholes ||
           text == e_XmlText::Numbers || text == e_XmlText::Point;
}

bool IsWhole(e_XmlText text)
{
    return text == e_XmlText::Whole || text == e_XmlText::Wholes;
}

// Every number that a document holds, an element's or an attribute's, has its limits in the
// one table, so that none can silently cost the game.
TEST(MakingAGamePageTest, EveryNumberOfEveryDocumentHasItsLimits)
{
    for (const XmlSchema * schema : AllSchemas()) {
        for (const XmlSchemaElement & element : schema->Elements()) {
            EXPECT_TRUE(!IsNumeric(element.text) || element.reads || element.limit)
                << element.name << " of " << schema->Elements().front().name << " has no limits";
            // The numbers of a text that its reader parses its own way (a range, a place, a
            // scale, window modes) have theirs: every such parser reads numbers.
            EXPECT_TRUE(!element.reads || (element.numbers && element.limit))
                << element.name << " of " << schema->Elements().front().name << " has no limits";
            for (const XmlSchemaAttribute & attribute : element.attributes) {
                EXPECT_TRUE(!IsNumeric(attribute.value) || attribute.limit)
                    << attribute.name << " of " << element.name << " has no limits";
            }
        }
    }
    // The number lists of a font description, which no schema describes.
    for (const std::string & list : BitmapFontDescription::NumberLists()) {
        EXPECT_NE(DataLimits::Find(DataLimits::c_FontDocument, list), nullptr) << list << " has no limits";
    }
}

// Each limit of a document is of a key that its schema describes as a number of its kind, so
// that the schema finds it and names a number outside it; those of the particle effect files
// are the keys that their reader knows, those of the font descriptions its lists.
TEST(MakingAGamePageTest, EveryLimitIsOfANumberThatASchemaDescribes)
{
    const std::vector<std::string> & fontLists = BitmapFontDescription::NumberLists();
    for (const DataLimit & limit : DataLimits::All()) {
        if (limit.document == DataLimits::c_EffectDocument) {
            continue;
        }
        if (limit.document == DataLimits::c_FontDocument) {
            EXPECT_NE(std::find(fontLists.begin(), fontLists.end(), limit.element), fontLists.end()) << limit.element;
            continue;
        }
        bool described = false;
        for (const XmlSchema * schema : AllSchemas()) {
            for (const XmlSchemaElement & element : schema->Elements()) {
                if (element.limit == &limit) {
                    described = true;
                    // A text that its reader parses its own way holds numbers of the kind
                    // that the parser reads.
                    EXPECT_TRUE(element.reads || IsWhole(element.text) == limit.whole) << limit.element;
                    // A number that the game wrote is read back as its row's kind
                    // (DataLimits::ReadSaved), and so described.
                    const bool saved = element.reads == DataLimits::ReadsSavedWhole ||
                                       element.reads == DataLimits::ReadsSavedNumber;
                    EXPECT_TRUE(!saved || (element.reads == DataLimits::ReadsSavedWhole) == limit.whole)
                        << limit.element;
                }
                for (const XmlSchemaAttribute & attribute : element.attributes) {
                    described = described || attribute.limit == &limit;
                }
            }
        }
        EXPECT_TRUE(described) << limit.element << " of " << limit.document;
    }
}

} // namespace
} // namespace zyn
