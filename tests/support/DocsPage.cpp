/*
 * Reads a guide page and cuts it into fenced blocks, headings, table keys and sections by scanning
 * it line by line. A fence line toggles whether the scan is inside a code block, so "#" lines
 * inside code never count as headings. IsKeyReadByTheCode searches the program's sources, which
 * are gathered once, for the key as a quoted literal.
 */
#include "support/DocsPage.h"

#include "support/TempFolder.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace zyn::test {
namespace {

// The level of a heading line ("## x" is 2), 0 for another line.
int HeadingLevel(const std::string & line)
{
    // marks is the number of leading '#': "### a" gives 3. A line with no leading mark (0), one
    // made only of marks (npos), or one with no space after its marks, such as "#x", is not a
    // heading.
    const std::size_t marks = line.find_first_not_of('#');
    if (marks == 0 || marks == std::string::npos || line[marks] != ' ') {
        return 0;
    }
    return static_cast<int>(marks);
}

std::string HeadingText(const std::string & line)
{
    // Takes everything after the first space. "## `Name`" gives "Name", while "``" of size 2 keeps
    // its backticks.
    std::string text = line.substr(line.find(' ') + 1);
    if (text.size() > 2 && text.front() == '`' && text.back() == '`') {
        text = text.substr(1, text.size() - 2);
    }
    return text;
}

bool IsFence(const std::string & line)
{
    // Any line that begins with three backticks, with or without a language after them.
    return line.compare(0, 3, "```") == 0;
}

// Every source file of the engine, the game and the program, read once.
const std::string & ProgramSources()
{
    // Built on the first call and kept for the rest of the run.
    static const std::string s_Sources = [] {
        std::string all;
        // The engine, game and frontend folders sit in the parent of the docs folder.
        const std::filesystem::path root = std::filesystem::path(VELMO_DOCS_DIR).parent_path();
        for (const char * folder : {"engine", "game", "frontend"}) {
            for (const auto & entry : std::filesystem::recursive_directory_iterator(root / folder)) {
                if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h") {
                    all += ReadFileBytes(entry.path().string());
                }
            }
        }
        return all;
    }();
    return s_Sources;
}

} // namespace

DocsPage::DocsPage(const std::string & name) : m_Text(ReadFileBytes(std::string(VELMO_DOCS_DIR) + "/" + name))
{
    EXPECT_FALSE(m_Text.empty()) << "docs/" << name << " is missing or empty";
}

std::vector<std::string> DocsPage::Blocks(const std::string & language) const
{
    std::vector<std::string> blocks;
    std::string * open = nullptr;
    bool inOther = false;
    // open points at the block being filled, and inOther skips a block of another language so that
    // its closing fence does not open a block. open stays valid because blocks only grows while no
    // block is open.
    for (const std::string & line : TextLines(m_Text)) {
        if (open || inOther) {
            if (IsFence(line)) {
                open = nullptr;
                inOther = false;
            } else if (open) {
                *open += line + "\n";
            }
        } else if (IsFence(line)) {
            // The language must match the text after the fence exactly: "```xml " with a trailing
            // space counts as another language.
            if (line.substr(3) == language) {
                blocks.emplace_back();
                open = &blocks.back();
            } else {
                inOther = true;
            }
        }
    }
    return blocks;
}

std::vector<std::string> DocsPage::Headings(const std::string & text, int level)
{
    std::vector<std::string> headings;
    bool inBlock = false;
    for (const std::string & line : TextLines(text)) {
        // The opening fence sets inBlock. The closing fence clears it and is then tested as a
        // heading, which it never is, since HeadingLevel gives 0 for it.
        inBlock = inBlock != IsFence(line);
        if (!inBlock && HeadingLevel(line) == level) {
            headings.push_back(HeadingText(line));
        }
    }
    return headings;
}

std::vector<std::string> DocsPage::TableKeys() const
{
    std::vector<std::string> keys;
    // Matches rows that begin "| `Key` |" and captures the backticked name in the first cell.
    const std::regex row("^\\| `([^`]+)` \\|");
    for (const std::string & line : TextLines(m_Text)) {
        std::smatch match;
        if (std::regex_search(line, match, row)) {
            keys.push_back(match[1]);
        }
    }
    return keys;
}

bool IsKeyReadByTheCode(const std::string & key)
{
    const std::string & sources = ProgramSources();
    // Matches "key" as a whole literal, or a literal ending in "/key" such as a path "a/b/key"; a
    // key that only sits inside a longer literal does not count.
    return sources.find("\"" + key + "\"") != std::string::npos || sources.find("/" + key + "\"") != std::string::npos;
}

std::string DocsPage::Section(int level, const std::string & heading) const
{
    std::string section;
    bool inside = false;
    bool inBlock = false;
    for (const std::string & line : TextLines(m_Text)) {
        inBlock = inBlock != IsFence(line);
        const int lineLevel = inBlock ? 0 : HeadingLevel(line);
        // A heading at or above the level ends an open section; deeper headings stay inside it.
        if (lineLevel != 0 && lineLevel <= level) {
            if (inside) {
                break;
            }
            // While outside, each heading of the exact level is tested, so the first match starts
            // the section; the comparison uses the text with backticks removed.
            inside = lineLevel == level && HeadingText(line) == heading;
        }
        if (inside) {
            section += line + "\n";
        }
    }
    return section;
}

} // namespace zyn::test
