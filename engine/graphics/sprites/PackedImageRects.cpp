/*
 * Reads and writes the text form of packed picture rectangles. A Reader pulls numbers and single
 * characters from a string stream. SetRectsByString checks the brackets and ranges of each group
 * and throws at the first part it cannot read. GetRectsString writes the same layout back.
 */
#include "engine/graphics/sprites/PackedImageRects.h"

#include "engine/runtime/ExceptionStream.h"

#include <sstream>

namespace zyn {

namespace {

[[noreturn]] void ThrowInvalid()
{
    ExceptionStream() << "Invalid PackedImageRects string." << ExceptionStreamEnd;
}

// A reader over the text that skips white space before every item and refuses what the
// text form cannot hold: signs on unsigned fields, numbers out of range.
class Reader {
public:
    explicit Reader(const std::string & text) : m_Stream(text) {}

    bool ReadSigned(std::int32_t & value)
    {
        // Reading into a wider type makes a number outside the 32-bit range fail the check instead
        // of being cut down.
        long long v = 0;
        if (!(m_Stream >> v) || v < INT32_MIN || v > INT32_MAX) {
            return false;
        }
        value = static_cast<std::int32_t>(v);
        return true;
    }

    // A negative number is refused outright: the stream would wrap it around.
    bool ReadUnsigned(unsigned & value)
    {
        m_Stream >> std::ws;
        if (m_Stream.peek() == '-') {
            ThrowInvalid();
        }
        unsigned long long v = 0;
        // The upper bound refuses a value that fits unsigned long long but not 32 bits.
        if (!(m_Stream >> v) || v > 0xFFFFFFFFull) {
            return false;
        }
        value = static_cast<unsigned>(v);
        return true;
    }

    bool ReadChar(char & c) { return static_cast<bool>(m_Stream >> c); }

private:
    std::istringstream m_Stream;
};

void CheckBracket(Reader & reader, bool opening)
{
    char c = 0;
    if (!reader.ReadChar(c) || c != (opening ? '(' : ')')) {
        ThrowInvalid();
    }
}

void Require(bool ok)
{
    if (!ok) {
        ThrowInvalid();
    }
}

} // namespace

PackedImageRects::PackedImageRects(int width, int height) : m_Width(width), m_Height(height) {}

PackedImageRects::PackedImageRects(const std::string & text)
{
    SetRectsByString(text);
}

void PackedImageRects::AddRect(unsigned atlasIndex, const PackedImageRect & rect)
{
    if (m_Atlases.size() <= atlasIndex) {
        m_Atlases.resize(static_cast<std::size_t>(atlasIndex) + 1);
    }
    m_Atlases[atlasIndex].push_back(rect);
}

bool PackedImageRects::GetAtlases(unsigned & first, unsigned & last) const
{
    for (std::size_t i = 0; i < m_Atlases.size(); ++i) {
        if (!m_Atlases[i].empty()) {
            first = static_cast<unsigned>(i);
            // last is the top index of the vector, which can itself be empty when parsing left
            // empty slots after the highest filled atlas.
            last = static_cast<unsigned>(m_Atlases.size() - 1);
            return true;
        }
    }
    return false;
}

void PackedImageRects::GetRectsString(std::string & out) const
{
    std::ostringstream s;
    std::size_t groups = 0;
    for (const auto & atlas : m_Atlases) {
        groups += atlas.empty() ? 0 : 1;
    }
    // Example: a 64x32 picture with one rectangle in atlas 1 writes "64 32 1 (1 1 (0 0 0 16 0 16
    // 1))". The count covers only non-empty atlases, each group names its own index, and the
    // fields go left, right, top, bottom.
    s << m_Width << ' ' << m_Height << ' ' << groups;
    for (std::size_t i = 0; i < m_Atlases.size(); ++i) {
        const auto & atlas = m_Atlases[i];
        if (atlas.empty()) {
            continue;
        }
        s << " (" << i << ' ' << atlas.size() << ' ';
        for (const PackedImageRect & r : atlas) {
            s << '(' << r.x << ' ' << r.y << ' ' << r.left << ' ' << r.right << ' ' << r.top << ' ' << r.bottom << ' '
              << (r.flag ? '1' : '0') << ')';
        }
        s << ')';
    }
    out = s.str();
}

void PackedImageRects::SetRectsByString(const std::string & text)
{
    m_Atlases.clear();
    Reader reader(text);
    std::int32_t width = 0;
    std::int32_t height = 0;
    unsigned count = 0;
    // If the header cannot be read, the atlases stay empty and the size keeps its earlier value;
    // only the later parts throw.
    if (!reader.ReadSigned(width) || !reader.ReadSigned(height) || !reader.ReadUnsigned(count)) {
        return;
    }
    Require(count <= c_MaxAtlasIndex + 1);
    m_Width = width;
    m_Height = height;
    // The vector starts with one slot per group; each group's own index then places its
    // rectangles, and AddRect grows the vector when that index is higher.
    m_Atlases.resize(count);
    for (unsigned group = 0; group < count; ++group) {
        CheckBracket(reader, true);
        unsigned index = 0;
        unsigned rectCount = 0;
        Require(reader.ReadUnsigned(index) && reader.ReadUnsigned(rectCount) && index <= c_MaxAtlasIndex);
        for (unsigned i = 0; i < rectCount; ++i) {
            CheckBracket(reader, true);
            PackedImageRect r;
            Require(reader.ReadSigned(r.x) && reader.ReadSigned(r.y) && reader.ReadSigned(r.left) &&
                    reader.ReadSigned(r.right) && reader.ReadSigned(r.top) && reader.ReadSigned(r.bottom));
            char c = 0;
            Require(reader.ReadChar(c));
            // The flag is optional: without it, the next character must already be the closing
            // bracket, and the flag keeps its default of true.
            if (c == '0' || c == '1') {
                r.flag = c == '1';
                Require(reader.ReadChar(c));
            }
            Require(c == ')');
            AddRect(index, r);
        }
        CheckBracket(reader, false);
    }
}

} // namespace zyn
