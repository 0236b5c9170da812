#include "engine/graphics/fonts/BitmapFontDescription.h"

#include "engine/runtime/CharConv.h"
#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlValue.h"

#include <cctype>
#include <climits>
#include <utility>

namespace zyn {

namespace {

bool IsBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// A cursor over the description; every read moves it, a failed read may leave it anywhere.
class DescriptionReader {
public:
    explicit DescriptionReader(const std::string & text) : m_Text(text) {}

    bool AtEnd() const { return m_Pos >= m_Text.size(); }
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

    bool ReadInt(int & value)
    {
        SkipBlanks();
        std::size_t pos = m_Pos;
        const bool negative = pos < m_Text.size() && m_Text[pos] == '-';
        if (pos < m_Text.size() && (m_Text[pos] == '-' || m_Text[pos] == '+')) {
            ++pos;
        }
        long long v = 0;
        const std::size_t digits = pos;
        while (pos < m_Text.size() && std::isdigit(static_cast<unsigned char>(m_Text[pos]))) {
            v = v * 10 + (m_Text[pos] - '0');
            if (v > INT_MAX) {
                return false;
            }
            ++pos;
        }
        if (pos == digits) {
            return false;
        }
        m_Pos = pos;
        value = static_cast<int>(negative ? -v : v);
        return true;
    }

    // The characters of a char list, each between single quotes, up to the first unquoted ")".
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
            if (length == 0 || m_Pos + length >= m_Text.size() || m_Text[m_Pos + length] != '\'') {
                return false;
            }
            std::u16string unit;
            if (!CharConv::TryU8ToW(m_Text.substr(m_Pos, length), unit) || unit.size() != 1) {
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

private:
    const std::string & m_Text;
    std::size_t m_Pos = 0;
};

// count groups "(" n1, ..., nk ")" separated by ",", each handed to store with the read
// position where it begins.
template <class Store>
bool ReadGroups(DescriptionReader & reader, std::size_t count, int (&values)[4], int perGroup, Store store)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && !reader.Expect(',')) {
            return false;
        }
        reader.SkipBlanks();
        const long long start = reader.Position();
        if (!reader.Expect('(')) {
            return false;
        }
        for (int k = 0; k < perGroup; ++k) {
            if ((k > 0 && !reader.Expect(',')) || !reader.ReadInt(values[k])) {
                return false;
            }
        }
        if (!reader.Expect(')')) {
            return false;
        }
        store(i, start);
    }
    return true;
}

bool ReadWidths(DescriptionReader & reader, std::vector<impl::BitmapChar> & chars)
{
    if (!reader.Expect('(')) {
        return false;
    }
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if ((i > 0 && !reader.Expect(',')) || !reader.ReadInt(chars[i].advance)) {
            return false;
        }
    }
    return reader.Expect(')');
}

bool ReadRects(DescriptionReader & reader, std::vector<impl::BitmapChar> & chars, std::vector<long long> & positions)
{
    int v[4] = {};
    positions.resize(chars.size());
    return reader.Expect('(') && ReadGroups(reader, chars.size(), v, 4, [&](std::size_t i, long long start) {
               chars[i].rect = RectT<int>(v[0], v[1], v[0] + v[2], v[1] + v[3]);
               positions[i] = start;
           });
}

bool ReadOffsets(DescriptionReader & reader, std::vector<impl::BitmapChar> & chars)
{
    int v[4] = {};
    return reader.Expect('(') && ReadGroups(reader, chars.size(), v, 2, [&](std::size_t i, long long) {
               chars[i].offset = PointT<float>(static_cast<float>(v[0]), static_cast<float>(v[1]));
           });
}

} // namespace

bool ParseBitmapFontDescription(const std::string & text, std::vector<impl::BitmapChar> & chars,
                                long long & failPosition, std::vector<long long> * rectPositions)
{
    std::vector<long long> positions;
    DescriptionReader reader(text);
    const auto fail = [&]() {
        failPosition = reader.Position();
        return false;
    };
    chars.clear();
    if (!reader.SkipToDefine() || reader.ReadWord("(") != "CharList" || !reader.ReadQuotedChars(chars) ||
        chars.empty()) {
        return fail();
    }
    bool widths = false;
    bool rects = false;
    bool offsets = false;
    while (reader.SkipToDefine()) {
        const std::string section = reader.ReadWord("(");
        bool ok = true;
        if (section == "WidthList") {
            ok = widths = ReadWidths(reader, chars);
        } else if (section == "RectList") {
            ok = rects = ReadRects(reader, chars, positions);
        } else if (section == "OffsetList") {
            ok = offsets = ReadOffsets(reader, chars);
        }
        if (!ok) {
            return fail();
        }
    }
    if (!widths || !rects || !offsets) {
        return fail();
    }
    if (rectPositions) {
        *rectPositions = std::move(positions);
    }
    return true;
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
