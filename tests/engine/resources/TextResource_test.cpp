#include "engine/resources/ResourceLoader.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/runtime/PlatformWildcard.h"

#include "support/GameDataFolder.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

using test::TextDocument;
using test::ThrownMessage;

const std::string c_Texts = TextDocument(
    "<Errors><GameDataCorrupted><EN>Data broken</EN><DE>Daten kaputt</DE></GameDataCorrupted></Errors>"
    "<AllFirst><ALL>Any</ALL><EN>English</EN></AllFirst>"
    "<AllLast><EN>English</EN><ALL>Any</ALL></AllLast>"
    "<Title><EN>Title</EN></Title><Title_PC><EN>PC title</EN></Title_PC>"
    "<Title_iOS><EN>iOS title</EN></Title_iOS>"
    "<Twice><EN>first</EN></Twice><Twice><EN>second</EN></Twice>"
    "<Marked><EN>a<b>word</b></EN></Marked>");

struct Lookup {
    const char * language;
    const char * key;
    const char * text;
    bool found;
};

class TextResourceTest : public testing::Test {
protected:
    test::GameDataFolder m_Data;
};

TEST_F(TextResourceTest, KeysFindTheirLanguageThenAllThenThePlatformVariant)
{
    m_Data.Write("xml/text_framework.xml", c_Texts);
    const Lookup lookups[] = {
        {"EN", "Errors/GameDataCorrupted", "Data broken", true},
        {"DE", "Errors/GameDataCorrupted", "Daten kaputt", true},
        {"EN", "AllFirst", "English", true},
        {"DE", "AllFirst", "Any", true},
        {"EN", "AllLast", "English", true},
        {"DE", "AllLast", "Any", true},
        {"EN", "Title", "PC title", true},
        {"EN", "Title_PC", "PC title", true},
        {"EN", "Twice", "first", true},
        {"EN", "Marked", "a<b>word</b>", true},
        {"EN", "Nope", "?Nope?", false},
        {"DE", "Title", "?Title?", false},
        {"EN", "Errors", "?Errors?", false},
    };
    for (const Lookup & lookup : lookups) {
        SCOPED_TRACE(std::string(lookup.language) + " " + lookup.key);
        ResourceLoader::Instance().SetLanguageId(lookup.language);
        bool found = !lookup.found;
        EXPECT_EQ(GetFrameworkText(lookup.key, &found), lookup.text);
        EXPECT_EQ(found, lookup.found);
    }
    OverridePlatform(e_Platform::iOS);
    ResourceLoader::Instance().SetLanguageId("DE");
    ResourceLoader::Instance().SetLanguageId("EN");
    EXPECT_EQ(GetFrameworkText("Title"), "iOS title");
    OverridePlatform(static_cast<e_Platform>(-1));
}

TEST_F(TextResourceTest, ResourcesAreCachedByNameWithoutCaseAndFailuresAreNot)
{
    ResourceLoader & loader = ResourceLoader::Instance();
    EXPECT_EQ(ThrownMessage([] { GetFrameworkText("Title"); }), "Text resource language is not selected.");
    loader.SetLanguageId("EN");
    EXPECT_EQ(ThrownMessage([] { GetResourceText("Objects", "Key"); }),
        "Resource is not found or invalid \"xml/text_Objects.xml\".");
    m_Data.Write("xml/text_objects.xml", TextDocument("<Key><EN>found</EN></Key>"));
    EXPECT_EQ(GetResourceText("Objects", "Key"), "found");
    TextResource & first = loader.Text().Resource("objects");
    EXPECT_EQ(&first, &loader.Text().Resource("OBJECTS"));

    // A new language drops every table: a changed file is read again.
    m_Data.Write("xml/text_objects.xml", TextDocument("<Key><EN>changed</EN><DE>neu</DE></Key>"));
    EXPECT_EQ(GetResourceText("objects", "Key"), "found");
    loader.SetLanguageId("DE");
    EXPECT_EQ(GetResourceText("objects", "Key"), "neu");
}

TEST_F(TextResourceTest, TextFilesNestedBeyondTheXmlLimitAreRefused)
{
    ResourceLoader::Instance().SetLanguageId("EN");
    std::string body;
    const int depth = 100000;
    for (int i = 0; i < depth; ++i) {
        body += "<k>";
    }
    body += "<EN>x</EN>";
    for (int i = 0; i < depth; ++i) {
        body += "</k>";
    }
    m_Data.Write("xml/text_deep.xml", TextDocument(body));
    EXPECT_NE(ThrownMessage([] { GetResourceText("deep", "k"); }).find("Error parsing XML."), std::string::npos);
}

} // namespace
} // namespace zyn
