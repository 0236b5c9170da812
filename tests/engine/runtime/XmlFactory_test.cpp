#include "engine/runtime/XmlFactory.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/XmlNode.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace zyn {
namespace {

using test::ParseXml;
using test::SaveXml;

std::string LoadError(const std::string & text, const std::string & name = "test.xml")
{
    try {
        ParseXml(text, name);
    } catch (const Exception & e) {
        return e.GetErrorMessage();
    }
    return "no error";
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
    try {
        SaveXml(*child);
        FAIL();
    } catch (const Exception & e) {
        EXPECT_EQ(e.GetErrorMessage(), "Invalid argument. Function XmlFactory::SaveToStream(RootNode).");
    }
}

TEST(XmlFactoryTest, LoadKeepsFirstElementAndAcceptsByteOrderMark)
{
    const auto root = ParseXml("\xEF\xBB\xBF<?xml version=\"1.0\"?><!-- c --><first>1</first>");
    EXPECT_EQ(root->GetName(), "first");
    EXPECT_EQ(root->GetString(), "1");
    EXPECT_EQ(SaveXml(*root), "<?xml version=\"1.0\" ?>\n<!-- c -->\n<first>1</first>\n");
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

class XmlFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/xmlfiletest.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + m_Folder + "'").c_str()); }

    std::string m_Folder;
};

TEST_F(XmlFileTest, SaveReplacesTheFileWholeAndLoadsBack)
{
    const std::string path = m_Folder + "/doc.xml";
    std::ofstream(path) << "old content";
    RefCounterPtr<XmlNode> root;
    XmlFactory::CreateNewRoot("doc", root);
    root->SetString("v", "\xC3\xA9t\xC3\xA9");
    XmlFactory::SaveToFile(path, *root);

    struct stat info;
    EXPECT_NE(stat((path + ".tmp").c_str(), &info), 0);
    std::ifstream file(path);
    std::stringstream content;
    content << file.rdbuf();
    EXPECT_EQ(content.str(), SaveXml(*root));

    RefCounterPtr<XmlNode> loaded;
    XmlFactory::LoadFromFile(path, loaded);
    EXPECT_EQ(loaded->GetString("v", ""), "\xC3\xA9t\xC3\xA9");

    // A parse error names the file it came from.
    std::ofstream(path, std::ios::trunc) << "<a>\n</b>";
    try {
        XmlFactory::LoadFromFile(path, loaded);
        FAIL();
    } catch (const Exception & e) {
        EXPECT_NE(e.GetErrorMessage().find("Stream \"" + path + "\" at Line 2"), std::string::npos) << e.GetErrorMessage();
    }
    EXPECT_THROW(XmlFactory::LoadFromFile(m_Folder + "/missing.xml", loaded), Exception);
    EXPECT_THROW(XmlFactory::SaveToFile(m_Folder + "/no/such/folder.xml", *root), Exception);
}

} // namespace
} // namespace zyn
