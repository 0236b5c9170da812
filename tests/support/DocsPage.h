#pragma once

#include <string>
#include <vector>

namespace zyn::test {

// A page of the game makers' guide in docs/, read as the tests see it: its fenced examples and
// its headings, so that a test can load every example through the engine's own readers.
class DocsPage {
public:
    // Reads docs/NAME; a missing page fails the calling test.
    explicit DocsPage(const std::string & name);

    const std::string & Text() const { return m_Text; }
    // The bodies of the fenced blocks of the language ("xml", "lua"), in page order.
    std::vector<std::string> Blocks(const std::string & language) const;
    // The texts of the headings of the level ("###") in the text, in order, without the marks
    // and without the backticks around a heading that is one code name.
    static std::vector<std::string> Headings(const std::string & text, int level);
    // The first column of every table row that begins with a name in backticks: the keys
    // that the page's tables describe.
    std::vector<std::string> TableKeys() const;
    // The text from the heading of the level and text up to the next heading of that level or
    // a higher one; "" when there is no such heading.
    std::string Section(int level, const std::string & heading) const;

private:
    std::string m_Text;
};

// True when the engine's, the game's or the program's sources read the key: a quoted literal
// that is the key or ends a settings path with it.
bool IsKeyReadByTheCode(const std::string & key);

} // namespace zyn::test
