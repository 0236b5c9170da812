/*
 * Checks that TextByPath splits a path at its first slash into a resource name and a key, then
 * looks the key up in that resource's text document. A miss yields "?key?" and a false flag, and
 * ProjectText is the same lookup fixed to the project resource.
 */
#include "game/services/TextByPath.h"

#include "engine/resources/ResourceLoader.h"
#include "game/services/ProjectText.h"

#include "support/GameDataFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace TarnelCore {
namespace {

class TextByPathTest : public ::testing::Test {
protected:
    TextByPathTest()
    {
        zyn::ResourceLoader::Instance().SetLanguageId("EN");
        // The resources "project" and "a" are read from these text_<name> files, and the project
        // entry has only an ALL language, which the first case shows is also served for EN.
        data.Write("xml/text_project.xml",
                   zyn::test::TextDocument("<Tutorial><x><ALL>Tap here</ALL></x></Tutorial>"));
        data.Write("xml/text_a.xml", zyn::test::TextDocument("<b><c><EN>Deep</EN></c></b>"));
    }

    zyn::test::GameDataFolder data;
};

TEST_F(TextByPathTest, TheFirstSlashNamesTheResourceAndTheRestIsTheKey)
{
    struct Case {
        const char * path;
        const char * text;
        bool found;
    };
    const Case cases[] = {
        {"project/Tutorial/x", "Tap here", true},
        {"a/b/c", "Deep", true},
        // The resource alone asks for the empty key.
        {"project", "??", false},
        {"project/Tutorial/y", "?Tutorial/y?", false},
        // A resource that cannot be read shows its key as a missing text does.
        {"nowhere/Title", "?Title?", false},
    };
    for (const Case & c : cases) {
        // found starts as the opposite of the expected value, so each case proves that TextByPath
        // writes the flag.
        bool found = !c.found;
        EXPECT_EQ(TextByPath(c.path, &found), c.text) << c.path;
        EXPECT_EQ(found, c.found) << c.path;
    }
}

TEST_F(TextByPathTest, ProjectTextIsTheProjectResourcesPath)
{
    bool found = false;
    EXPECT_EQ(ProjectText("Tutorial/x", &found), TextByPath("project/Tutorial/x"));
    EXPECT_TRUE(found);
    // Tutorial is an element with children rather than a text, so it reads as missing; the flag
    // pointer may be left out.
    EXPECT_EQ(ProjectText("Tutorial"), "?Tutorial?");
}

} // namespace
} // namespace TarnelCore
