// The settings tables of the game makers' guide against the code: every key that a table
// describes is one that the engine, the game or the program reads, so that a renamed or
// removed setting cannot stay documented.
#include "support/DocsPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

TEST(GuideTablesTest, EveryKeyOfEveryTableIsOneThatTheCodeReads)
{
    struct Page {
        const char * name;
        std::size_t leastKeys;
    };
    const Page pages[] = {
        {"making-a-game.md", 25}, {"locations.md", 20}, {"sound-and-video.md", 10}, {"screens.md", 15},
        {"brimlock-data.md", 25}, {"data-formats.md", 15}};
    for (const Page & page : pages) {
        const std::vector<std::string> keys = test::DocsPage(page.name).TableKeys();
        EXPECT_GE(keys.size(), page.leastKeys) << page.name << ": the tables were not found";
        for (const std::string & key : keys) {
            EXPECT_TRUE(test::IsKeyReadByTheCode(key)) << page.name << ": no code reads the key " << key;
        }
    }
}

} // namespace
} // namespace zyn
