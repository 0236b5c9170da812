/*
 * Checks lookups in xml/text_<name>.xml tables. A key is looked for in the selected language and
 * then in ALL, and the key's platform variant is preferred over the plain key. A missing key gives
 * "?key?" and reports not found. Repeated groups, keys and language entries are read in turn and
 * logged with file and line. Tables are cached by name without regard to case until the language
 * changes, a failed load is not kept, and XML nested too deeply is refused. A language must be
 * selected before any lookup, or the lookup throws.
 */
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/runtime/PlatformWildcard.h"

#include "support/GameDataFolder.h"
#include "support/LogCapture.h"
#include "support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

using test::TextDocument;
using test::ThrownMessage;

// One table covering each lookup rule: a key inside a group, ALL before and after EN, a title with
// PC and iOS variants, a key given twice, and markup inside a text, which comes back as raw text.
const std::string c_Texts = TextDocument(
    "<Errors><GameDataCorrupted><EN>Data broken</EN><DE>Daten kaputt</DE></GameDataCorrupted></Errors>"
    "<AllFirst><ALL>Any</ALL><EN>English</EN></AllFirst>"
    "<AllLast><EN>English</EN><ALL>Any</ALL></AllLast>"
    "<Title><EN>Title</EN></Title><Title_PC><EN>PC title</EN></Title_PC>"
    "<Title_iOS><EN>iOS title</EN></Title_iOS>"
    "<Twice><EN>first</EN></Twice><Twice><EN>second</EN></Twice>"
    "<Marked><EN>a<b>word</b></EN></Marked>");

// One expected lookup; found is what GetResourceText must report through its pointer.
struct Lookup {
    const char * language;
    const char * key;
    const char * text;
    bool found;
};

// Each lookup of the text resource of the name, in its language.
template <std::size_t N>
void ExpectTexts(const std::string & name, const Lookup (&lookups)[N])
{
    for (const Lookup & lookup : lookups) {
        SCOPED_TRACE(std::string(lookup.language) + " " + lookup.key);
        ResourceLoader::Instance().SetLanguageId(lookup.language);
        // found starts as the opposite of the expected value, so the check fails unless
        // GetResourceText writes it.
        bool found = !lookup.found;
        EXPECT_EQ(GetResourceText(name, lookup.key, &found), lookup.text);
        EXPECT_EQ(found, lookup.found);
    }
}

class TextResourceTest : public testing::Test {
protected:
    test::GameDataFolder m_Data;
};

TEST_F(TextResourceTest, KeysFindTheirLanguageThenAllThenThePlatformVariant)
{
    m_Data.Write("xml/text_framework.xml", c_Texts);
    // EN Title gives the PC variant, so these lookups run as PC; DE Title is not found because
    // neither the key nor its variant has DE or ALL, and Errors names a group, not a text.
    const Lookup lookups[] = {
        {"EN", "Errors/GameDataCorrupted", "Data broken", true},
        {"DE", "Errors/GameDataCorrupted", "Daten kaputt", true},
        {"EN", "AllFirst", "English", true},
        {"DE", "AllFirst", "Any", true},
        {"EN", "AllLast", "English", true},
        {"DE", "AllLast", "Any", true},
        {"EN", "Title", "PC title", true},
        {"EN", "Title_PC", "PC title", true},
        {"EN", "Twice", "second", true},
        {"EN", "Marked", "a<b>word</b>", true},
        {"EN", "Nope", "?Nope?", false},
        {"DE", "Title", "?Title?", false},
        {"EN", "Errors", "?Errors?", false},
    };
    ExpectTexts("framework", lookups);
    // The table is read again for the new platform once the language is switched away and back.
    OverridePlatform(e_Platform::iOS);
    ResourceLoader::Instance().SetLanguageId("DE");
    ResourceLoader::Instance().SetLanguageId("EN");
    EXPECT_EQ(GetFrameworkText("Title"), "iOS title");
    OverridePlatform(static_cast<e_Platform>(-1));
}

// A game maker who appends a second group (a block of remarks, say) or gives a key again: both
// are read in turn, so the later text of a key counts and the appended group's texts show; a
// second "ALL" counts, and a second text of the language is never reached. The log names each
// repeat with its file and line.
TEST_F(TextResourceTest, KeysAndGroupsGivenTwiceAreReadInTurnAndNamed)
{
    // Each element begins its own line, which fixes the lines that the warnings name: Remarks on 3
    // and 7, Key on 11 and 12, and Both with its repeated ALL and EN on 13. The second Key
    // replaces only EN, so DE still finds "alt". In Both the later ALL counts but the first EN
    // does.
    m_Data.Write("xml/text_project.xml",
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Texts>\n"
                 "<Remarks>\n<hello><EN>first</EN></hello>\n<bye><EN>Bye</EN></bye>\n</Remarks>\n"
                 "<Remarks>\n<hello><EN>second</EN></hello>\n<kitchen_hello><EN>Kitchen</EN></kitchen_hello>\n"
                 "</Remarks>\n"
                 "<Key><EN>old</EN><DE>alt</DE></Key>\n<Key><EN>new</EN></Key>\n"
                 "<Both><ALL>any one</ALL><ALL>any two</ALL><EN>one</EN><EN>two</EN></Both>\n"
                 "</Texts>\n");
    // Collects the warnings logged while the table loads during the lookups below.
    test::LogCapture log;
    const Lookup lookups[] = {
        {"EN", "Remarks/hello", "second", true},
        {"EN", "Remarks/bye", "Bye", true},
        {"EN", "Remarks/kitchen_hello", "Kitchen", true},
        {"EN", "Key", "new", true},
        {"EN", "Both", "one", true},
        {"DE", "Key", "alt", true},
        {"DE", "Both", "any two", true},
    };
    ExpectTexts("project", lookups);
    const char * const both = "both are read, the texts of this one replacing those given already.";
    // IsSupersetOf allows other warnings besides these four.
    EXPECT_THAT(log.Texts(e_LogRecord::Warning),
                ::testing::IsSupersetOf({
                    "xml/text_project.xml, line 7: Remarks of Texts is given already (line 3); " + std::string(both),
                    "xml/text_project.xml, line 12: Key of Texts is given already (line 11); " + std::string(both),
                    std::string("xml/text_project.xml, line 13: ALL of Both is given already (line 13); this one "
                                "counts, the earlier one is not read."),
                    std::string("xml/text_project.xml, line 13: EN of Both is given already (line 13); the first "
                                "counts, this one is not read."),
                }));
}

TEST_F(TextResourceTest, ResourcesAreCachedByNameWithoutCaseAndFailuresAreNot)
{
    ResourceLoader & loader = ResourceLoader::Instance();
    // Before any language is selected, every lookup throws.
    EXPECT_EQ(ThrownMessage([] { GetFrameworkText("Title"); }), "Text resource language is not selected.");
    loader.SetLanguageId("EN");
    // The error names the path built from the name as given; because this failure is not kept, the
    // same name finds the file once it has been written.
    EXPECT_EQ(ThrownMessage([] { GetResourceText("Objects", "Key"); }),
        "Resource is not found or invalid \"xml/text_Objects.xml\".");
    m_Data.Write("xml/text_objects.xml", TextDocument("<Key><EN>found</EN></Key>"));
    EXPECT_EQ(GetResourceText("Objects", "Key"), "found");
    TextResource & first = loader.Text().Resource("objects");
    // Names that differ only in case give one cached object, so both references have one address.
    EXPECT_EQ(&first, &loader.Text().Resource("OBJECTS"));

    // A new language drops every table: a changed file is read again.
    m_Data.Write("xml/text_objects.xml", TextDocument("<Key><EN>changed</EN><DE>neu</DE></Key>"));
    // With the language unchanged, the cached table still gives the old text although the file
    // changed.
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
    // The nesting is refused by the XML parser, and the lookup throws with the parse error in its
    // message.
    EXPECT_NE(ThrownMessage([] { GetResourceText("deep", "k"); }).find("Error parsing XML."), std::string::npos);
}

} // namespace
} // namespace zyn
