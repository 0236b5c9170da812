/*
 * Checks saved XML against outside tools. xmllint must accept each saved document and must report
 * a parse error on the same line as our loader. A Python ElementTree script must read each
 * element's text back exactly as it was set. Commands run through popen, and their files live in a
 * temporary folder owned by the fixture. xmllint and python3 must be on the path for these tests
 * to pass.
 */
#include "engine/runtime/Exception.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace zyn {
namespace {

// Runs a shell command and returns its standard output and error; the exit status goes
// to status.
std::string RunCommand(const std::string & command, int & status)
{
    std::string output;
    // The redirection merges standard error into the pipe, so the tools' error messages are part
    // of the returned text.
    FILE * pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        status = -1;
        return output;
    }
    std::array<char, 4096> buffer;
    std::size_t count;
    // Reads in 4096-byte chunks until fread returns 0, at the end of the output or on an error.
    while ((count = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        output.append(buffer.data(), count);
    }
    // pclose gives the shell's wait status rather than a bare exit code; the tests only compare it
    // with 0, where the two agree.
    status = pclose(pipe);
    return output;
}

class XmlInteropTest : public ::testing::Test {
protected:
    std::string Write(const std::string & name, const std::string & text)
    {
        const std::string path = m_Folder / name;
        test::WriteFileBytes(path, text);
        return path;
    }

    const test::TempFolder m_Folder;
};

// Compares the texts of the elements below "texts", as Python's ElementTree reads them,
// with the files of the same names in a folder; prints each mismatch and the count checked.
const char * const c_CompareTexts = R"(
import os, sys, xml.etree.ElementTree as ET
texts = ET.parse(sys.argv[1]).getroot().find("texts")
names = sorted(os.listdir(sys.argv[2]))
for name in names:
    expected = open(os.path.join(sys.argv[2], name), encoding="utf-8", newline="").read()
    got = texts.find(name).text or ""
    if got != expected:
        print("%s: read %r, saved %r" % (name, got, expected))
print("checked", len(names))
)";

TEST_F(XmlInteropTest, SavedDocumentsAreWellFormedAndReadTheSameElsewhere)
{
    // Each text is paired with whether it is saved as CDATA. "]]>" cannot stand as it is inside
    // one CDATA section, yet it must still read back unchanged. "&#xZZ" is not a valid reference,
    // so its ampersand must be escaped to survive.
    const std::map<std::string, std::pair<std::string, bool>> texts = {
        {"plain", {"Hello, world", false}},
        {"markup", {"1 < 2 && 3 > 2 \"quoted\" 'single'", false}},
        {"unicode", {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", false}},
        {"lines", {"one\ntwo\tthree\r", false}},
        {"reference", {"&#x41; &amp; &#xZZ", false}},
        {"blanks", {"  padded  ", false}},
        {"cdata", {"  <raw> & ]]> kept  ", true}},
        {"cdataend", {"]]>", true}},
    };
    RefCounterPtr<XmlNode> root;
    XmlFactory::CreateNewRoot("doc", root);
    const std::string expected = m_Folder / "expected";
    // Each expected text goes into a file named after its element. The script opens these files
    // with newline="", so the "\r" in "lines" is compared as it is.
    ASSERT_EQ(mkdir(expected.c_str(), 0700), 0);
    for (const auto & [name, text] : texts) {
        root->SetString("texts/" + name, text.first, text.second);
        Write("expected/" + name, text.first);
    }
    RefCounterPtr<XmlNode> attributed;
    // An empty element beside "texts". The script looks only below "texts", so this element just
    // has to keep the document well formed.
    root->AddChild("attributed", attributed);
    const std::string path = m_Folder / "saved.xml";
    XmlFactory::SaveToFile(path, *root);

    int status = 0;
    // Paths are wrapped in single quotes for the shell, which holds as long as the temporary
    // folder's path has no quote in it.
    const std::string lint = RunCommand("xmllint --noout '" + path + "'", status);
    EXPECT_EQ(status, 0) << lint;

    const std::string script = Write("compare.py", c_CompareTexts);
    const std::string report = RunCommand("python3 '" + script + "' '" + path + "' '" + expected + "'", status);
    EXPECT_EQ(status, 0);
    // When every text matches, the report is only the count line; any mismatch line printed before
    // it makes the comparison fail.
    EXPECT_EQ(report, "checked " + std::to_string(texts.size()) + "\n");
}

// Each broken document is refused by us and by xmllint on the same line.
TEST_F(XmlInteropTest, ParseErrorsNameTheLineXmllintReports)
{
    const std::map<std::string, std::string> documents = {
        {"mismatch.xml", "<r>\n  <a>\n    <b>x</c>\n  </a>\n</r>\n"},
        {"unclosed.xml", "<r>\n  <a>text\n"},
        {"comment.xml", "<r>\n\n   <!-- never ends\n</r>"},
        {"endtag.xml", "<?xml version=\"1.0\"?>\n<r>\n<a></a>\n\n</x>\n"},
        {"deep.xml", std::string("<r>\n") + [] {
             std::string deep;
             for (int i = 0; i < 300; ++i) {
                 deep += "<a>";
             }
             return deep;
         }()},
    };
    for (const auto & [name, text] : documents) {
        const std::string path = Write(name, text);
        int status = 0;
        const std::string lint = RunCommand("xmllint --noout '" + path + "'", status);
        std::smatch match;
        // The expected line is taken from the first "N: parser error" in xmllint's output.
        ASSERT_TRUE(std::regex_search(lint, match, std::regex(":([0-9]+): parser error"))) << lint;
        const std::string line = match[1];

        RefCounterPtr<XmlNode> root;
        try {
            XmlFactory::LoadFromFile(path, root);
            ADD_FAILURE() << name << " loaded";
        } catch (const Exception & e) {
            // Only the stream name and the line are compared; the column and the wording may
            // differ from xmllint's.
            EXPECT_NE(e.GetErrorMessage().find("Stream \"" + path + "\" at Line " + line + ","), std::string::npos)
                << e.GetErrorMessage() << "\n" << lint;
        }
    }
}

} // namespace
} // namespace zyn
