#include "engine/graphics/fonts/BitmapFontDescription.h"

#include "engine/runtime/CharConv.h"
#include "engine/runtime/DataLimits.h"
#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlValue.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace zyn {

namespace {

bool IsBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The entries of a number list: each one's text without the blanks around it, and its line.
struct ListEntry {
    std::string text;
    int line = 0;
};

// What each entry of a number list holds: a bare number, or a group of numbers in brackets,
// and where its numbers go.
struct ListShape {
    const char * name;
    std::size_t numbers;
    // The group as the log shows it; empty for a bare number.
    const char * form;
    void (*store)(impl::BitmapChar &, const int *);
};

const ListShape c_Shapes[] = {
    {"WidthList", 1, "", [](impl::BitmapChar & c, const int * v) { c.advance = v[0]; }},
    {"RectList", 4, "(x,y,width,height)",
     [](impl::BitmapChar & c, const int * v) { c.rect = RectT<int>(v[0], v[1], v[0] + v[2], v[1] + v[3]); }},
    {"OffsetList", 2, "(dx,dy)",
     [](impl::BitmapChar & c, const int * v) {
         c.offset = PointT<float>(static_cast<float>(v[0]), static_cast<float>(v[1]));
     }},
};
constexpr std::size_t c_ShapeCount = sizeof(c_Shapes) / sizeof(c_Shapes[0]);
// The list whose entries the picture is checked against.
const ListShape & c_RectShape = c_Shapes[1];
// The list that must hold one entry for each character: its count is the description's shape.
constexpr std::size_t c_WidthList = 0;

const DataLimit & LimitOf(const ListShape & shape)
{
    return *DataLimits::Find(DataLimits::c_FontDocument, shape.name);
}

// A cursor over the description; every read moves it, a failed read may leave it anywhere.
class DescriptionReader {
public:
    explicit DescriptionReader(const std::string & text) : m_Text(text) {}

    bool AtEnd() const { return m_Pos >= m_Text.size(); }

    // The line of the cursor, from 1.
    int Line() { return LineAt(m_Pos); }
    // The byte offset of the cursor; -1 once a read has run into the end of the text, as a
    // stream that failed there tells it.
    long long Position() const { return AtEnd() ? -1 : static_cast<long long>(m_Pos); }

    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(m_Text[m_Pos])) {
            ++m_Pos;
        }
    }

    // The next word: a run of characters that are neither blank nor stop.
    std::string ReadWord(const char * stop = "")
    {
        SkipBlanks();
        const std::size_t start = m_Pos;
        while (!AtEnd() && !IsBlank(m_Text[m_Pos]) && std::string(stop).find(m_Text[m_Pos]) == std::string::npos) {
            ++m_Pos;
        }
        return m_Text.substr(start, m_Pos - start);
    }

    // Moves past the next word "Define"; false when there is none.
    bool SkipToDefine()
    {
        while (!AtEnd()) {
            if (ReadWord() == "Define") {
                return true;
            }
        }
        return false;
    }

    bool Expect(char c)
    {
        SkipBlanks();
        if (AtEnd() || m_Text[m_Pos] != c) {
            return false;
        }
        ++m_Pos;
        return true;
    }

    // The characters of a char list, each between single quotes, up to the first unquoted ")".
    // false for a quote that holds no single character of the basic plane, or no ")".
    bool ReadQuotedChars(std::vector<impl::BitmapChar> & chars)
    {
        while (!AtEnd()) {
            const char c = m_Text[m_Pos++];
            if (c == ')') {
                return true;
            }
            if (c != '\'') {
                continue;
            }
            const unsigned length = CharConv::UTF8CharLength(m_Text[m_Pos], m_Text.size() - m_Pos);
            std::u16string unit;
            if (length == 0 || m_Pos + length >= m_Text.size() || m_Text[m_Pos + length] != '\'' ||
                !CharConv::TryU8ToW(m_Text.substr(m_Pos, length), unit) || unit.size() != 1) {
                --m_Pos;
                return false;
            }
            impl::BitmapChar ch;
            ch.code = static_cast<std::uint16_t>(unit[0]);
            ch.imageIndex = 0;
            chars.push_back(ch);
            m_Pos += length + 1;
        }
        return false;
    }

    // A bracketed list: "(" then entries separated by "," outside inner brackets, then its
    // ")". false when it does not begin with "(", or the text or a word "Define" comes before
    // its end. A list of blanks alone has no entry.
    bool ReadList(std::vector<ListEntry> & entries)
    {
        entries.clear();
        if (!Expect('(')) {
            return false;
        }
        int depth = 1;
        std::size_t start = m_Pos;
        while (!AtEnd() && !AtDefine()) {
            const char c = m_Text[m_Pos++];
            if (c == '(') {
                ++depth;
            } else if ((c == ')' && --depth == 0) || (c == ',' && depth == 1)) {
                const ListEntry entry = MakeEntry(start, m_Pos - 1);
                if (c == ',' || !entries.empty() || !entry.text.empty()) {
                    entries.push_back(entry);
                }
                if (depth == 0) {
                    return true;
                }
                start = m_Pos;
            }
        }
        return false;
    }

private:
    // Whether a word "Define" begins at the cursor, as SkipToDefine finds them.
    bool AtDefine() const
    {
        static const std::string c_Define = "Define";
        const std::size_t end = m_Pos + c_Define.size();
        return m_Text.compare(m_Pos, c_Define.size(), c_Define) == 0 && (m_Pos == 0 || IsBlank(m_Text[m_Pos - 1])) &&
               (end >= m_Text.size() || IsBlank(m_Text[end]));
    }

    ListEntry MakeEntry(std::size_t begin, std::size_t end)
    {
        while (begin < end && IsBlank(m_Text[begin])) {
            ++begin;
        }
        while (end > begin && IsBlank(m_Text[end - 1])) {
            --end;
        }
        return ListEntry{m_Text.substr(begin, end - begin), LineAt(begin)};
    }

    // Lines are counted on from the last position asked, which only grows while reading.
    int LineAt(std::size_t pos)
    {
        if (pos < m_LinePos) {
            m_LinePos = 0;
            m_Line = 1;
        }
        m_Line += static_cast<int>(std::count(m_Text.begin() + static_cast<std::ptrdiff_t>(m_LinePos),
                                              m_Text.begin() + static_cast<std::ptrdiff_t>(std::min(pos, m_Text.size())),
                                              '\n'));
        m_LinePos = std::max(m_LinePos, std::min(pos, m_Text.size()));
        return m_Line;
    }

    const std::string & m_Text;
    std::size_t m_Pos = 0;
    std::size_t m_LinePos = 0;
    int m_Line = 1;
};

// The numbers of an entry of the shape, each a whole number within its row; false otherwise.
bool ReadEntry(const std::string & text, const ListShape & shape, int * values)
{
    std::string inner = text;
    if (*shape.form) {
        if (text.size() < 2 || text.front() != '(' || text.back() != ')') {
            return false;
        }
        inner = text.substr(1, text.size() - 2);
    }
    std::vector<std::string> pieces;
    SplitString(inner, pieces, ',');
    if (pieces.size() != shape.numbers) {
        return false;
    }
    const DataLimit & limit = LimitOf(shape);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!FromXml(pieces[i], values[i]) || !DataLimits::Within(limit, values[i])) {
            return false;
        }
    }
    return true;
}

// What an entry of the shape takes, as the log says it.
std::string EntryKind(const ListShape & shape)
{
    const std::string kind = DataLimits::ShownKind(LimitOf(shape));
    return *shape.form ? std::string(shape.form) + ", each " + kind : kind;
}

// A character as the log names it: itself between quotes, or its code where that would be a
// control character or no character at all (a lone surrogate).
std::string Shown(std::uint16_t code)
{
    std::string text;
    if (code >= 0x20 && code != 0x7F && CharConv::TryWToU8(std::u16string(1, static_cast<char16_t>(code)), text)) {
        return "'" + text + "'";
    }
    char hex[8];
    std::snprintf(hex, sizeof(hex), "U+%04X", static_cast<unsigned>(code));
    return hex;
}

// The sections of a description as written, before their numbers are read; failure says why
// one without the shape of a description does not read, failLine where.
struct Sections {
    std::vector<impl::BitmapChar> chars;
    std::vector<ListEntry> lists[c_ShapeCount];
    // The line of the section that counts of each list, 0 while none was given, and the
    // read position after its list.
    int listLines[c_ShapeCount] = {};
    long long listEnds[c_ShapeCount] = {};
    int failLine = 0;
    long long failPosition = 0;
    std::string failure;
};

bool Fail(Sections & sections, DescriptionReader & reader, const std::string & why)
{
    sections.failLine = reader.Line();
    sections.failPosition = reader.Position();
    sections.failure = why;
    return false;
}

bool ReadCharList(DescriptionReader & reader, Sections & sections)
{
    if (!reader.SkipToDefine()) {
        return Fail(sections, reader, "there is no Define CharList");
    }
    const std::string first = reader.ReadWord("(");
    if (first != "CharList") {
        return Fail(sections, reader, "the first section is '" + first + "', not CharList");
    }
    if (!reader.ReadQuotedChars(sections.chars)) {
        return Fail(sections, reader,
                    reader.AtEnd() ? "CharList has no closing \")\""
                                   : "CharList holds a quote that is not one character of up to 16 bits");
    }
    return !sections.chars.empty() || Fail(sections, reader, "CharList holds no character");
}

Sections ReadSections(const std::string & text)
{
    Sections sections;
    DescriptionReader reader(text);
    if (!ReadCharList(reader, sections)) {
        return sections;
    }
    while (reader.SkipToDefine()) {
        const std::string section = reader.ReadWord("(");
        for (std::size_t s = 0; s < c_ShapeCount; ++s) {
            if (section != c_Shapes[s].name) {
                continue;
            }
            sections.listLines[s] = reader.Line();
            if (!reader.ReadList(sections.lists[s])) {
                Fail(sections, reader, section + " is not a list in brackets \"( )\"");
                return sections;
            }
            sections.listEnds[s] = reader.Position();
        }
    }
    for (std::size_t s = 0; s < c_ShapeCount; ++s) {
        if (sections.listLines[s] == 0) {
            Fail(sections, reader, std::string("there is no ") + c_Shapes[s].name);
            return sections;
        }
    }
    // Advances off by one belong to another character list: every character after the gap
    // would take its neighbour's width, so such a description does not read.
    const std::vector<ListEntry> & widths = sections.lists[c_WidthList];
    if (widths.size() != sections.chars.size()) {
        sections.failLine = sections.listLines[c_WidthList];
        sections.failPosition = sections.listEnds[c_WidthList];
        sections.failure = std::string(c_Shapes[c_WidthList].name) + " holds " + std::to_string(widths.size()) +
                           " entries for the " + std::to_string(sections.chars.size()) + " characters of CharList";
    }
    return sections;
}

} // namespace

const std::vector<std::string> & BitmapFontDescription::NumberLists()
{
    static const std::vector<std::string> s_Names = [] {
        std::vector<std::string> names;
        for (const ListShape & shape : c_Shapes) {
            names.push_back(shape.name);
        }
        return names;
    }();
    return s_Names;
}

BitmapFontDescription::BitmapFontDescription(const std::string & text, const std::string & file) : m_File(file)
{
    Sections sections = ReadSections(text);
    m_FailLine = sections.failLine;
    m_FailPosition = sections.failPosition;
    m_Failure = sections.failure;
    if (!IsRead()) {
        return;
    }
    std::vector<impl::BitmapChar> & chars = sections.chars;
    std::vector<bool> kept(chars.size(), true);
    std::vector<const ListEntry *> rects(chars.size(), nullptr);
    for (std::size_t s = 0; s < c_ShapeCount; ++s) {
        const ListShape & shape = c_Shapes[s];
        const std::vector<ListEntry> & entries = sections.lists[s];
        if (entries.size() != chars.size()) {
            NameCount(shape.name, sections.listLines[s], entries.size(), chars.size());
        }
        for (std::size_t i = 0; i < chars.size() && i < entries.size(); ++i) {
            int values[4] = {};
            if (!ReadEntry(entries[i].text, shape, values)) {
                kept[i] = false;
                m_Mistakes.push_back(ValueMistake(Where(entries[i].line), std::string(shape.name) + " of " +
                                                                              Shown(chars[i].code),
                                                  entries[i].text, EntryKind(shape), LimitOf(shape).outcome));
                continue;
            }
            shape.store(chars[i], values);
            rects[i] = &shape == &c_RectShape ? &entries[i] : rects[i];
        }
        std::fill(kept.begin() + static_cast<std::ptrdiff_t>(std::min(entries.size(), chars.size())), kept.end(), false);
    }
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (kept[i]) {
            m_Chars.push_back(chars[i]);
            m_RectLines.push_back(rects[i]->line);
            m_RectTexts.push_back(rects[i]->text);
        } else {
            m_LeftOut.push_back(chars[i].code);
        }
    }
}

std::string BitmapFontDescription::Where(int line) const
{
    return m_File + ", line " + std::to_string(line);
}

std::string BitmapFontDescription::UnfitMistake(std::size_t index, const std::string & why) const
{
    return Where(m_RectLines.at(index)) + ": " + c_RectShape.name + " of " + Shown(m_Chars.at(index).code) + " holds '" +
           m_RectTexts.at(index) + "', which " + why + "; " + LimitOf(c_RectShape).outcome + ".";
}

void BitmapFontDescription::NameCount(const std::string & list, int line, std::size_t entries, std::size_t chars)
{
    m_Mistakes.push_back(Where(line) + ": " + list + " holds " + std::to_string(entries) + " entries for the " +
                         std::to_string(chars) + " characters of CharList; " +
                         (entries < chars ? "the characters without one are left out, as ones that the font lacks."
                                          : "those beyond are not read."));
}

void ParseFontSpec(const std::string & spec, std::string & name, Color & color)
{
    std::vector<std::string> parts;
    SplitString(spec, parts, ',');
    color = Color::White();
    if (parts.size() < 2) {
        name = spec;
        return;
    }
    name = parts[0];
    if (!FromXml(parts[1], color)) {
        color = Color::White();
    }
}

} // namespace zyn
