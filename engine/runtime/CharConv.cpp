/*
 * Converts between UTF-8 and UTF-16 through one strict decoder and one encoder, with lenient
 * fallbacks for bad input. Case mapping uses the C.UTF-8 locale's wide tables, not the process
 * locale. UTF-8 case mapping goes from text to UTF-16, maps unit by unit, then converts back to
 * UTF-8, and returns the input unchanged if either conversion fails. The UTF-16 stepping helpers
 * count a surrogate pair as one character and a lone surrogate as one of its own; TryWToU8 steps
 * with them and refuses the lone ones.
 */
#include "engine/runtime/CharConv.h"

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cwctype>
#include <locale.h>
#include <wctype.h>

namespace zyn {
namespace {

constexpr unsigned char TrailingBytesOf(unsigned int lead)
{
    // Lead ranges map as follows: below 0xC0 (ASCII and continuation bytes) 0, 0xC0–0xDF 1,
    // 0xE0–0xEF 2, 0xF0–0xF7 3, 0xF8–0xFB 4, 0xFC–0xFF 5.
    return lead < 0xC0 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF8 ? 3 : lead < 0xFC ? 4 : 5;
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Decodes one scalar value at text[pos]; false for anything that is not well-formed UTF-8
// (stray continuation bytes, overlong forms, surrogates, values above U+10FFFF, cut sequences).
bool DecodeOne(const std::string & text, std::size_t & pos, char32_t & value)
{
    // pos must be below the size; the callers loop only while it is.
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        value = lead;
        ++pos;
        return true;
    }
    std::size_t length;
    char32_t minimum;
    // The lead ranges leave out 0xC0 and 0xC1, which could only start overlong two-byte forms, and
    // 0xF5 and above, which would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        value = lead & 0x07;
    } else {
        return false;
    }
    // pos is at most the size here, so the subtraction cannot wrap; a sequence cut short by the
    // end is refused.
    if (text.size() - pos < length) {
        return false;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[pos + i]);
        if (!IsContinuation(byte)) {
            return false;
        }
        // For "é" (C3 A9): value starts as 0x03, then (0x03 << 6) | 0x29 gives 0xE9.
        value = (value << 6) | (byte & 0x3F);
    }
    // The minimum catches overlong forms that the lead ranges let through; E0 80 80 decodes to 0,
    // which is below 0x800. F4 90 80 80 decodes above 0x10FFFF and is refused as well.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return false;
    }
    // pos moves only on success, so after a failure it still points at the bad sequence.
    pos += length;
    return true;
}

void AppendUtf8(std::string & out, char32_t value)
{
    // The value must already be a scalar value no greater than 0x10FFFF; TryWToU8 guarantees this
    // before calling.
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        out += static_cast<char>(0xE0 | (value >> 12));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (value >> 18));
        out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

// Case tables independent of the process locale: the C.UTF-8 locale's, which glibc always has.
locale_t CaseLocale()
{
    // Made once for the process. If newlocale fails, the result is null and MapUnits leaves every
    // unit as it is.
    static const locale_t s_Locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return s_Locale;
}

template <class Mapper>
std::u16string MapUnits(const std::u16string & text, Mapper mapper)
{
    std::u16string result(text);
    const locale_t locale = CaseLocale();
    for (char16_t & unit : result) {
        // Surrogates are skipped so that pairs stay intact, which means characters outside the
        // basic plane are never case-mapped.
        if (CharConv::IsHighSurrogate(unit) || CharConv::IsLowSurrogate(unit)) {
            continue;
        }
        const wint_t mapped = locale ? mapper(static_cast<wint_t>(unit), locale)
                                     : static_cast<wint_t>(unit);
        // Mappings outside the basic plane would not fit in one unit; keep the unit.
        if (mapped <= 0xFFFF) {
            unit = static_cast<char16_t>(mapped);
        }
    }
    return result;
}

template <class Mapper>
std::string MapUtf8(const std::string & text, Mapper mapper)
{
    std::u16string wide;
    // Empty text and text that is not valid UTF-8 both come back exactly as given.
    if (text.empty() || !CharConv::TryU8ToW(text, wide)) {
        return text;
    }
    std::string result;
    // If re-encoding refuses the mapped units, the original text comes back rather than a partial
    // result.
    if (!CharConv::TryWToU8(MapUnits(wide, mapper), result)) {
        return text;
    }
    return result;
}

wint_t Upper(wint_t c, locale_t locale)
{
    if (c < 0x80) {
        // ASCII letters are mapped directly and other ASCII passes through, without calling into
        // the locale.
        return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
    }
    return towupper_l(c, locale);
}

wint_t Lower(wint_t c, locale_t locale)
{
    if (c < 0x80) {
        return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
    }
    return towlower_l(c, locale);
}

} // namespace

const char CharConv::UTF8Bom[3] = {'\xEF', '\xBB', '\xBF'};

// Filled once during static initialisation; for example, table[0xE2] is 2.
const std::array<unsigned char, 256> CharConv::UTF8TrailingBytes = [] {
    std::array<unsigned char, 256> table{};
    for (unsigned int lead = 0; lead < table.size(); ++lead) {
        table[lead] = TrailingBytesOf(lead);
    }
    return table;
}();

bool CharConv::TryU8ToW(const std::string & text, std::u16string & result)
{
    // The result is built in a local so that result stays untouched when the text is refused. One
    // unit per byte is always enough, since no sequence gives more units than it has bytes.
    std::u16string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t value;
        if (!DecodeOne(text, pos, value)) {
            return false;
        }
        if (value < 0x10000) {
            out += static_cast<char16_t>(value);
        } else {
            // For U+1F600: 0xF600 remains, the high unit is 0xD800 + 0x3D = 0xD83D, and the low
            // unit is 0xDC00 + 0x200 = 0xDE00.
            value -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (value >> 10));
            out += static_cast<char16_t>(0xDC00 + (value & 0x3FF));
        }
    }
    result.swap(out);
    return true;
}

bool CharConv::TryWToU8(const std::u16string & text, std::string & result)
{
    std::string out;
    out.reserve(text.size());
    // Stepping by NextCodePoint shows each character to CodePointAt once. A lone surrogate comes
    // back as a value in D800–DFFF and refuses the whole text.
    for (std::size_t i = 0; i < text.size(); i = NextCodePoint(text, i)) {
        const char32_t value = CodePointAt(text, i);
        if (value >= 0xD800 && value <= 0xDFFF) {
            return false;
        }
        AppendUtf8(out, value);
    }
    result.swap(out);
    return true;
}

std::u16string CharConv::U8ToW(const std::string & text)
{
    std::u16string result;
    if (TryU8ToW(text, result)) {
        return result;
    }
    result.clear();
    for (char byte : text) {
        // Bytes below 0x80 keep their value, while each byte from 0x80 to 0xFF becomes 0xFF80 to
        // 0xFFFF through sign extension.
        result += static_cast<char16_t>(static_cast<std::int16_t>(static_cast<signed char>(byte)));
    }
    return result;
}

std::string CharConv::WToU8(const std::u16string & text)
{
    std::string result;
    if (TryWToU8(text, result)) {
        return result;
    }
    // The count is in units, so a surrogate pair in refused text becomes two "?".
    return std::string(text.size(), '?');
}

std::string CharConv::ToUpper(const std::string & text)
{
    return MapUtf8(text, Upper);
}

std::string CharConv::ToLower(const std::string & text)
{
    return MapUtf8(text, Lower);
}

std::u16string CharConv::ToUpper(const std::u16string & text)
{
    return MapUnits(text, Upper);
}

std::u16string CharConv::ToLower(const std::u16string & text)
{
    return MapUnits(text, Lower);
}

std::size_t CharConv::NextCodePoint(const std::u16string & text, std::size_t i)
{
    if (i >= text.size()) {
        // At or past the end the result is the size, so loops stepping by it always stop.
        return text.size();
    }
    // A high surrogate in the last unit, or one not followed by a low surrogate, steps by one
    // unit.
    const bool pair = IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
    return i + (pair ? 2 : 1);
}

std::size_t CharConv::PreviousCodePoint(const std::u16string & text, std::size_t i)
{
    if (i == 0) {
        return 0;
    }
    // An index past the end is clamped first, so stepping back from beyond the text lands on its
    // last character.
    i = std::min(i, text.size());
    // Only a low surrogate preceded by a high one steps back two; a lone low surrogate steps back
    // one.
    const bool pair = i >= 2 && IsLowSurrogate(text[i - 1]) && IsHighSurrogate(text[i - 2]);
    return i - (pair ? 2 : 1);
}

char32_t CharConv::CodePointAt(const std::u16string & text, std::size_t i)
{
    // i starts a pair exactly when NextCodePoint moves two; otherwise the unit itself is the code
    // point.
    if (NextCodePoint(text, i) != i + 2) {
        return text[i];
    }
    // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
}

std::size_t CharConv::CountCodePoints(const std::u16string & text, std::size_t units)
{
    std::size_t count = 0;
    // A pair cut in half by units still counts as a whole character: for D83D DE00 with units 1
    // the count is 1.
    for (std::size_t i = 0; i < units && i < text.size(); i = NextCodePoint(text, i)) {
        ++count;
    }
    return count;
}

void CharConv::RemoveBOM(std::string & text)
{
    // compare limits itself to the text's length, so a text shorter than three bytes never matches
    // and is left alone.
    if (text.compare(0, 3, UTF8Bom, 3) == 0) {
        text.erase(0, 3);
    }
}

unsigned int CharConv::UTF8CharLength(char lead)
{
    // The table is lenient: continuation bytes give 1, and 0xF8–0xFF give 5 or 6, which the strict
    // decoder refuses.
    return UTF8TrailingBytes[static_cast<unsigned char>(lead)] + 1u;
}

unsigned int CharConv::UTF8CharLength(char lead, std::size_t bytesLeft)
{
    const unsigned int length = UTF8CharLength(lead);
    // For example, lead 0xE2 with 2 bytes left gives 2 rather than 3.
    return bytesLeft < length ? static_cast<unsigned int>(bytesLeft) : length;
}

} // namespace zyn
