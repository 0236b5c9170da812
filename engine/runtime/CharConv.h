#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace zyn {

// Conversion between the engine's UTF-8 strings and UTF-16 (std::u16string, surrogate
// pairs as two units), and case mapping that does not depend on the process locale.
class CharConv {
public:
    CharConv() = delete;

    static const char UTF8Bom[3];
    // For each lead byte, the number of bytes that follow it in a sequence.
    static const std::array<unsigned char, 256> UTF8TrailingBytes;

    // Strict conversion; when the text is not valid UTF-8, each byte becomes one unit holding
    // the byte as a signed 8-bit value (0xE9 gives 0xFFE9).
    static std::u16string U8ToW(const std::string & text);
    // Strict conversion; when the text is not valid UTF-16 (a lone surrogate), one "?" per unit.
    static std::string WToU8(const std::u16string & text);

    // Simple Unicode case mapping unit by unit; the input comes back unchanged when it is
    // empty or cannot be converted.
    static std::string ToUpper(const std::string & text);
    static std::string ToLower(const std::string & text);
    static std::u16string ToUpper(const std::u16string & text);
    static std::u16string ToLower(const std::u16string & text);

    static void RemoveBOM(std::string & text);

    // Length of the sequence that the lead byte starts, 1 to 6.
    static unsigned int UTF8CharLength(char lead);
    // The same, never more than the bytes left, so that stepping through a text by it
    // cannot pass the end (0 when nothing is left).
    static unsigned int UTF8CharLength(char lead, std::size_t bytesLeft);

    static bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
    static bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
    // Stepping through UTF-16 by characters: a surrogate pair is one, a lone surrogate one of
    // its own. The index after the character at i (at most the size), the index of the
    // character before i (0 at the start), the code point at i (a lone surrogate as itself),
    // and the number of characters in the first units.
    static std::size_t NextCodePoint(const std::u16string & text, std::size_t i);
    static std::size_t PreviousCodePoint(const std::u16string & text, std::size_t i);
    static char32_t CodePointAt(const std::u16string & text, std::size_t i);
    static std::size_t CountCodePoints(const std::u16string & text, std::size_t units);

    // Strict conversions that say whether they succeeded.
    static bool TryU8ToW(const std::string & text, std::u16string & result);
    static bool TryWToU8(const std::u16string & text, std::string & result);
};

} // namespace zyn
