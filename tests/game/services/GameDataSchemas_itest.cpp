// The game's data schemas against the data that the game ships and the guide shows: every
// element and attribute of the demonstration data and of the first-location guide is one
// that its schema describes, with a value of the described kind, so that a warning in a game
// maker's log is always a mistake of theirs.
#include "game/services/GameDataSchemas.h"

#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"
#include "support/BuildFolder.h"
#include "support/ScopedDataLocation.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

namespace fs = std::filesystem;

// The schema of a file of an xml folder; null for files that have none.
const zyn::XmlSchema * SchemaOf(const fs::path & xml, const fs::path & file)
{
    const std::string relative = fs::relative(file, xml).generic_string();
    if (relative == "levels.xml") {
        return &GameDataSchemas::Levels();
    }
    if (relative == "locations.xml") {
        return &GameDataSchemas::LocationCatalogue();
    }
    if (relative.rfind("locations/", 0) != 0 || relative.find("_quads") != std::string::npos ||
        relative.find("_ext.xml") != std::string::npos) {
        return nullptr;
    }
    const bool settings = relative.size() > 13 && relative.compare(relative.size() - 13, 13, "_settings.xml") == 0;
    return settings ? &GameDataSchemas::LocationSettings() : &GameDataSchemas::LocationDescription();
}

// Checks every file of the folder that has a schema; answers how many were checked.
int ExpectNoMistakes(const fs::path & xml)
{
    int checked = 0;
    for (const auto & entry : fs::recursive_directory_iterator(xml)) {
        const zyn::XmlSchema * schema = entry.is_regular_file() ? SchemaOf(xml, entry.path()) : nullptr;
        if (!schema) {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        const auto root = zyn::test::ParseXml(zyn::test::ReadWholeFile(entry.path().string()));
        const std::vector<std::string> mistakes =
            zyn::XmlFactory::ApplySchema(*root, *schema, entry.path().filename().string());
        EXPECT_TRUE(mistakes.empty()) << mistakes.front();
        ++checked;
    }
    return checked;
}

TEST(GameDataSchemasTest, TheDemonstrationDataHoldsOnlyDescribedNames)
{
    const fs::path xml = zyn::test::BuildFolder() / "brimdata/GameData/xml";
    ASSERT_TRUE(fs::is_directory(xml)) << xml;
    // levels.xml, locations.xml and a description and settings for each box and location.
    EXPECT_GE(ExpectNoMistakes(xml), 2 + 2 * 2);
}

TEST(GameDataSchemasTest, TheGuidesFilesHoldOnlyDescribedNames)
{
    EXPECT_EQ(ExpectNoMistakes(fs::path(VELMO_DOCS_DIR) / "first-location/xml"), 2 + 4);
}

} // namespace
} // namespace TarnelCore
