#include "engine/runtime/XmlFactory.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/XmlNode.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace zyn {
namespace {

using test::ParseXml;
using test::SaveXml;

std::string LoadError(const std::string & text, const std::string & name = "test.xml")
{
    return test::ThrownMessage([&] { ParseXml(text, name); });
}

std::string Nested(unsigned depth, const std::string & open, const std::string & close)
{
    std::string text;
    for (unsigned i = 0; i < depth; ++i) {
        text += open;
    }
    for (unsigned i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

TEST(XmlFactoryTest, NewDocumentSavesWithDeclarationAndIndent)
{
    RefCounterPtr<XmlNode> root;
    XmlFactory::CreateNewRoot("settings", root);
    EXPECT_EQ(SaveXml(*root), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<settings />\n");
    root->SetString("a/b", "1 < 2");
    root->SetString("a/c", "x", true);
    EXPECT_EQ(SaveXml(*root), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                              "<settings>\n"
                              "    <a>\n"
                              "        <b>1 &lt; 2</b>\n"
                              "        <c><![CDATA[x]]></c>\n"
                              "    </a>\n"
                              "</settings>\n");

    RefCounterPtr<XmlNode> child;
    root->GetExistingChild("a", child);
    EXPECT_EQ(test::ThrownMessage([&] { SaveXml(*child); }),
              "Invalid argument. Function XmlFactory::SaveToStream(RootNode).");
}

TEST(XmlFactoryTest, LoadKeepsFirstElementAndAcceptsByteOrderMark)
{
    const auto root = ParseXml("\xEF\xBB\xBF<?xml version=\"1.0\"?><!-- c --><first>1</first>");
    EXPECT_EQ(root->GetName(), "first");
    EXPECT_EQ(root->GetString(), "1");
    EXPECT_EQ(SaveXml(*root), "<?xml version=\"1.0\" ?>\n<!-- c -->\n<first>1</first>\n");
}

// Texts are read with their white space condensed, which joins a script's lines into one;
// a CDATA section is where data keeps its line breaks (and a Lua line comment its end).
TEST(XmlFactoryTest, OnlyACDataSectionKeepsTheLineBreaksOfAText)
{
    const auto root = ParseXml("<level><Plain>a = 1\n  -- note\nb = 2</Plain>"
                               "<Kept><![CDATA[a = 1\n  -- note\nb = 2]]></Kept></level>");
    EXPECT_EQ(root->GetString("Plain", std::string()), "a = 1 -- note b = 2");
    EXPECT_EQ(root->GetString("Kept", std::string()), "a = 1\n  -- note\nb = 2");
}

TEST(XmlFactoryTest, DocumentsWithoutAnElementHaveNoRoot)
{
    for (const char * text : {"", "  \n ", "<!-- only a comment -->", "<?xml version=\"1.0\"?>"}) {
        EXPECT_EQ(LoadError(text, "data/empty.xml"), "No root in XML stream \"data/empty.xml\".") << text;
    }
}

TEST(XmlFactoryTest, ParseErrorsNameStreamLineAndColumn)
{
    EXPECT_EQ(LoadError("<r>\n  <a>\n    <b>x</c>\n  </a>\n</r>\n", "bad.xml"),
              "Error parsing XML. Stream \"bad.xml\" at Line 3, Column 9. Error reading end tag.");
    EXPECT_EQ(LoadError("<r>\n <a x=\"1>\n</r>\n", "quote.xml"),
              "Error parsing XML. Stream \"quote.xml\" at Line 2, Column 5. Error parsing Element.");
    // Errors at the end of the data name the end of the data.
    EXPECT_EQ(LoadError("<r>\n  <a>text\n", "short.xml"),
              "Error parsing XML. Stream \"short.xml\" at Line 3, Column 1. Error reading Element value.");

    RefCounterPtr<XmlNode> kept = ParseXml("<old/>");
    const RefCounterPtr<XmlNode> before = kept;
    EXPECT_EQ(LoadError("<broken"), "Error parsing XML. Stream \"test.xml\" at Line 1, Column 2. Failed to read Element name");
    EXPECT_EQ(kept, before);
}

// A document has no entities of its own: one that XML does not define is named with the
// document and its line, wherever the parser reads entities (not in comments nor CDATA).
TEST(XmlFactoryTest, AnEntityThatXmlDoesNotDefineIsNamed)
{
    test::LogCapture log;
    ParseXml("<Texts>\n<Hay><EN>Hay&nbsp;bale &amp; &lt;&#160;&#xA0;&quot;&apos;</EN></Hay>\n<!-- &copy; -->\n"
             "<a><![CDATA[&copy;]]></a>\n<b c=\"&eacute;\">AT&amp;T</b>\n</Texts>",
             "xml/text_objects.xml");
    const std::vector<std::string> expected = {
        "xml/text_objects.xml, line 2: the entity &nbsp; is not defined (XML knows &amp; &lt; &gt; &quot; &apos; "
        "and numbers such as &#160;); the text does not show it. Write the character itself.",
        "xml/text_objects.xml, line 5: the entity &eacute; is not defined (XML knows &amp; &lt; &gt; &quot; &apos; "
        "and numbers such as &#160;); the text does not show it. Write the character itself.",
    };
    EXPECT_EQ(log.Texts(e_LogRecord::Warning), expected);
}

// A document ends at its first zero byte; a UTF-8 sequence cut off by the end of the data
// is an error (the fuzz target checks that reading never leaves the data).
TEST(XmlFactoryTest, ReadingStopsAtTheEndOfTheData)
{
    EXPECT_THROW(ParseXml("<a>" + std::string(40, 'x') + "\xF4"), Exception);
    EXPECT_THROW(ParseXml("<a b=\"" + std::string(40, 'x') + "\xF4"), Exception);
    EXPECT_EQ(ParseXml(std::string("<a>b</a>\0<c>\xF4", 14))->GetString(), "b");
    EXPECT_THROW(ParseXml(std::string("<a>\xF4\0</a>", 10)), Exception);
}

TEST(XmlFactoryTest, NestingDeeperThanTheLimitIsRefused)
{
    const unsigned limit = XmlFactory::c_MaxDepth;
    EXPECT_EQ(ParseXml(Nested(limit, "<a>", "</a>"))->GetChildrenCount(true), limit - 1);
    EXPECT_EQ(LoadError(Nested(limit + 1, "<a>\n", "</a>"), "deep.xml"),
              "Error parsing XML. Stream \"deep.xml\" at Line 257, Column 1. Elements nested deeper than 256 levels.");
    // Far beyond what the stack would take.
    EXPECT_NE(LoadError(Nested(1000000, "<a>", "</a>")).find("nested deeper"), std::string::npos);
    EXPECT_NE(LoadError(Nested(1000000, "<a>", "")).find("nested deeper"), std::string::npos);
}

// Text that looks like tags inside attribute values, comments, CDATA sections and
// declarations neither hides nesting from the limit nor counts as nesting.
TEST(XmlFactoryTest, NestingLimitReadsMarkupAsTheParserDoes)
{
    const unsigned limit = XmlFactory::c_MaxDepth;
    const char * const levels[] = {
        "<a x=\"</a></a>\" y='/>'>",
        "<a><!-- </a> <a> -->",
        "<a><![CDATA[</a><a>]]>",
        "<a><?xml version=\"</a> >\"?>",
        "<a \xEF\xBB\xBF\tx=\"1\">",
        "<a><!DOCTYPE x>text ",
        "<_:a.b-c\t>",
    };
    for (const char * level : levels) {
        const std::string open(level);
        const std::string name = open.substr(1, open.find_first_of(" \t>") - 1);
        EXPECT_NO_THROW(ParseXml(Nested(limit, open, "</" + name + ">"))) << level;
        EXPECT_NE(LoadError(Nested(limit + 1, open, "</" + name + ">")).find("nested deeper"), std::string::npos) << level;
    }
}

std::string SaveReloaded(const std::string & saved)
{
    return SaveXml(*ParseXml(saved));
}

// Whatever a document holds once it is loaded (or set by code), its saved text loads
// again. Bytes outside UTF-8 are saved as the Latin-1 characters of their values, after
// which the text stays the same from one save to the next.
TEST(XmlFactoryTest, SavedTextLoadsAgain)
{
    const std::string loaded[] = {
        "<r a=\x16\x16\xCA\xBF\xF3 x='>'/>",
        "<r>text \xF3\xC3 more<b>\x01</b></r>",
        "<?xml version=?\xC4\xF5 x?><r/>",
        "<?xml version='<r>' encoding=\"&amp;\"?><r/>",
        "<r>&#x41;&#x1;<!DOCTYPE x><![CDATA[ \x02\xC3\xBF ]]></r>",
    };
    for (const std::string & text : loaded) {
        const std::string saved = SaveReloaded(SaveXml(*ParseXml(text)));
        EXPECT_EQ(SaveReloaded(saved), saved) << text;
    }

    struct Case {
        std::string text;
        std::string reloaded;
    };
    const Case cases[] = {
        {"tab\tline\ncr\r\x01", "tab\tline\ncr\r\x01"},
        {"\xC3\xA9\xF0\x9F\x98\x80", "\xC3\xA9\xF0\x9F\x98\x80"},
        {"cut \xE2\x82", "cut \xC3\xA2\xC2\x82"},
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},
        // Blanks that the parser condenses, and a mark it takes for a blank at the start.
        {"a  b", "a  b"},
        {" lead and trail ", " lead and trail "},
        {"   ", "   "},
        {" \t\n", " \t\n"},
        {"\xEF\xBB\xBF" "a", "\xEF\xBB\xBF" "a"},
        {"\xEF\xBF\xBF" "a \xEF\xBB\xBF", "\xEF\xBF\xBF" "a \xEF\xBB\xBF"},
        {"a \x01 ", "a \x01 "},
    };
    RefCounterPtr<XmlNode> root;
    XmlFactory::CreateNewRoot("r", root);
    for (const Case & c : cases) {
        for (bool cdata : {false, true}) {
            root->SetString(c.text, cdata);
            EXPECT_EQ(ParseXml(SaveXml(*root))->GetString(), c.reloaded) << c.text;
        }
    }
}

// What would not load back as itself once saved is refused: content beside the root (a
// saved document with text outside the root does not load) and CDATA sections that are not
// UTF-8 (saved, a stray byte would come back as another character).
TEST(XmlFactoryTest, ContentThatWouldNotSaveAsItselfIsRefused)
{
    const struct {
        const char * text;
        const char * error;
    } refused[] = {
        {"<![CDATA[\xD0]]><a/>", "Line 1, Column 1. Text outside the root element."},
        {"<a/>\n<![CDATA[x]]>", "Line 2, Column 1. Text outside the root element."},
        {"<r>\n <![CDATA[ok \xD0]]></r>", "Line 2, Column 2. CDATA section that is not UTF-8."},
        {"<r><b><![CDATA[\xF4\x90\x80\x80]]></b></r>", "Line 1, Column 7. CDATA section that is not UTF-8."},
    };
    for (const auto & r : refused) {
        EXPECT_EQ(LoadError(r.text, "c.xml"), std::string("Error parsing XML. Stream \"c.xml\" at ") + r.error) << r.text;
    }
    for (const char * text : {"<![CDATA[ \n ]]><a/>", "<r><![CDATA[\xC3\xA9 <&> \x01]]></r>"}) {
        const std::string saved = SaveXml(*ParseXml(text));
        EXPECT_EQ(SaveReloaded(saved), saved) << text;
        EXPECT_EQ(ParseXml(saved)->GetString(), ParseXml(text)->GetString()) << text;
    }
}

TEST(XmlFileTest, SaveReplacesTheFileWholeAndLoadsBack)
{
    const test::TempFolder folder;
    const std::string path = folder / "doc.xml";
    test::WriteFileBytes(path, "old content");
    RefCounterPtr<XmlNode> root;
    XmlFactory::CreateNewRoot("doc", root);
    root->SetString("v", "\xC3\xA9t\xC3\xA9");
    XmlFactory::SaveToFile(path, *root);

    struct stat info;
    EXPECT_NE(stat((path + ".tmp").c_str(), &info), 0);
    EXPECT_EQ(test::ReadFileBytes(path), SaveXml(*root));

    RefCounterPtr<XmlNode> loaded;
    XmlFactory::LoadFromFile(path, loaded);
    EXPECT_EQ(loaded->GetString("v", ""), "\xC3\xA9t\xC3\xA9");

    // A parse error names the file it came from.
    test::WriteFileBytes(path, "<a>\n</b>");
    EXPECT_EQ(test::ThrownMessage([&] { XmlFactory::LoadFromFile(path, loaded); }),
              "Error parsing XML. Stream \"" + path + "\" at Line 2, Column 1. Error reading end tag.");
    EXPECT_THROW(XmlFactory::LoadFromFile(folder / "missing.xml", loaded), Exception);
    EXPECT_THROW(XmlFactory::SaveToFile(folder / "no/such/folder.xml", *root), Exception);

    // A document past the limit is refused unread, with its name and length.
    for (const unsigned size : {XmlFactory::c_MaxBytes + 1, 200u << 20}) {
        ::truncate(path.c_str(), size);
        EXPECT_EQ(test::ThrownMessage([&] { XmlFactory::LoadFromFile(path, loaded); }),
                  "The document \"" + path + "\" is not read: it is " + std::to_string(size) + " bytes long, more than the " +
                      std::to_string(XmlFactory::c_MaxBytes) + " bytes a document may hold.");
    }
}

} // namespace
} // namespace zyn
