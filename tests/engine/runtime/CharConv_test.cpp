/*
 * Checks the engine's UTF-8 and UTF-16 conversion against the C library's iconv, comparing UTF-16
 * as little-endian bytes. Text that iconv accepts must convert the same way and round-trip. Text
 * that iconv rejects must fall back: UTF-8 to one unit per byte, UTF-16 to one '?' per unit.
 * Further tests cover stepping over code points with surrogates, case mapping that does not depend
 * on the process locale, BOM removal and UTF-8 lead-byte lengths.
 */
#include "engine/runtime/CharConv.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <optional>
#include <string>

namespace zyn {
namespace {

// The same bytes converted by the C library's iconv; nothing when iconv rejects them.
std::optional<std::string> Iconv(const std::string & input, const char * from, const char * to)
{
    // iconv_open takes the target encoding first, then the source.
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv_open failed";
        return std::nullopt;
    }
    std::string in(input);
    // Four bytes per input byte plus eight covers both directions used here (UTF-8 to UTF-16LE
    // needs at most two bytes per byte), so iconv never stops for lack of room.
    std::string out(input.size() * 4 + 8, '\0');
    char * inPtr = in.data();
    char * outPtr = out.data();
    size_t inLeft = in.size();
    size_t outLeft = out.size();
    const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // Input left unconverted counts as a rejection, the same as an error return.
    if (result == static_cast<size_t>(-1) || inLeft != 0) {
        return std::nullopt;
    }
    // outLeft is the room iconv did not use; trimming it leaves only the bytes written.
    out.resize(out.size() - outLeft);
    return out;
}

std::string AsBytes(const std::u16string & units)
{
    std::string bytes;
    for (char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// The inverse of AsBytes; an odd last byte is dropped because a unit needs i + 1 < size.
std::u16string AsUnits(const std::string & bytes)
{
    std::u16string units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i])
                                       | (static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return units;
}

TEST(CharConvTest, Utf8ToUtf16AgreesWithIconv)
{
    const std::string samples[] = {
        "",
        "plain ascii",
        "\xEF\xBB\xBF" "with BOM",
        "caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC",
        "\xF0\x9F\x8E\xB2 dice \xF4\x8F\xBF\xBF",  // surrogate pairs, up to U+10FFFF
        "\xC3",                                    // cut sequence
        "\x80 stray",                              // continuation byte alone
        "\xC0\xAF",                                // overlong slash
        "\xED\xA0\x80",                            // encoded surrogate
        "\xF5\x80\x80\x80",                        // above U+10FFFF
        "ok \xE9 latin1",
    };
    for (const std::string & sample : samples) {
        SCOPED_TRACE(testing::PrintToString(sample));
        const std::optional<std::string> expected = Iconv(sample, "UTF-8", "UTF-16LE");
        std::u16string strict;
        // The strict form must succeed exactly when iconv accepts the sample.
        EXPECT_EQ(CharConv::TryU8ToW(sample, strict), expected.has_value());
        if (expected) {
            EXPECT_EQ(AsBytes(CharConv::U8ToW(sample)), *expected);
            continue;
        }
        // Rejected text: every byte becomes one sign-extended unit.
        const std::u16string fallback = CharConv::U8ToW(sample);
        ASSERT_EQ(fallback.size(), sample.size());
        for (size_t i = 0; i < sample.size(); ++i) {
            // Each byte goes through signed char and short before char16_t, so 0xC3 becomes 0xFFC3
            // while ASCII bytes keep their values.
            EXPECT_EQ(fallback[i], static_cast<char16_t>(static_cast<short>(static_cast<signed char>(sample[i]))));
        }
    }
}

TEST(CharConvTest, Utf16ToUtf8AgreesWithIconv)
{
    const std::u16string samples[] = {
        u"",
        u"\xFEFF" u"BOM first",
        u"Stra\u00DFe \u20AC",
        u"\xD83C\xDFB2 pair",
        std::u16string(1, char16_t(0xD83C)) + u"lone high",
        std::u16string(1, char16_t(0xDFB2)) + u"lone low",
        u"end high" + std::u16string(1, char16_t(0xD83C)),
    };
    for (const std::u16string & sample : samples) {
        // Lone surrogates make iconv fail, and then the whole sample becomes '?' per unit: "lone
        // high" with its surrogate is ten units, so ten '?'.
        const std::optional<std::string> expected = Iconv(AsBytes(sample), "UTF-16LE", "UTF-8");
        if (expected) {
            EXPECT_EQ(CharConv::WToU8(sample), *expected);
            // Every accepted sample must also convert back to the same units.
            EXPECT_EQ(CharConv::U8ToW(*expected), sample);
        } else {
            EXPECT_EQ(CharConv::WToU8(sample), std::string(sample.size(), '?'));
        }
    }
    // Checks the two helpers against each other, so a fault in them cannot hide one in CharConv.
    EXPECT_EQ(AsUnits(AsBytes(u"round")), u"round");
}

// Editing steps over whole characters: a surrogate pair is one, a lone surrogate one of its own.
TEST(CharConvTest, SteppingByCharacters)
{
    const char16_t high = 0xD83D;
    const char16_t low = 0xDE00;
    // Six units holding five characters; the lone low comes before the lone high, so the two
    // cannot pair up.
    const std::u16string text = u"a\U0001F600" + std::u16string(1, low) + std::u16string(1, high) + u"b";
    // Units: a, pair (1, 2), lone low (3), lone high (4), b (5).
    const struct {
        std::size_t at;
        std::size_t next;
        std::size_t previous;
        char32_t code;
    } cases[] = {
        {0, 1, 0, U'a'}, {1, 3, 0, U'\U0001F600'}, {3, 4, 1, low}, {4, 5, 3, high}, {5, 6, 4, U'b'},
    };
    for (const auto & c : cases) {
        EXPECT_EQ(CharConv::NextCodePoint(text, c.at), c.next) << c.at;
        EXPECT_EQ(CharConv::PreviousCodePoint(text, c.at), c.previous) << c.at;
        EXPECT_EQ(CharConv::CodePointAt(text, c.at), c.code) << c.at;
    }
    // At the end Next stays put, and Previous from the end or any position past it gives the last
    // unit, 5.
    EXPECT_EQ(CharConv::NextCodePoint(text, 6), 6u);
    EXPECT_EQ(CharConv::PreviousCodePoint(text, 6), 5u);
    EXPECT_EQ(CharConv::PreviousCodePoint(text, 99), 5u);
    // Six units count as five code points; the first three units, a and the pair, count as two.
    EXPECT_EQ(CharConv::CountCodePoints(text, 6), 5u);
    EXPECT_EQ(CharConv::CountCodePoints(text, 3), 2u);
    // A high surrogate at the end stands alone.
    EXPECT_EQ(CharConv::NextCodePoint(std::u16string(1, high), 0), 1u);
}

TEST(CharConvTest, CaseMappingIgnoresProcessLocale)
{
    // ß has no single upper-case form here and stays as it is, while é becomes É and Cyrillic д
    // becomes Д.
    EXPECT_EQ(CharConv::ToUpper("stra\xC3\x9F" "e \xC3\xA9t\xC3\xA9 \xD0\xB4"), "STRA\xC3\x9F" "E \xC3\x89T\xC3\x89 \xD0\x94");
    EXPECT_EQ(CharConv::ToLower("\xC3\x89T\xC3\x89 ABC"), "\xC3\xA9t\xC3\xA9 abc");
    // The UTF-16 overload maps letters and passes the surrogate pair through as it is.
    EXPECT_EQ(CharConv::ToLower(u"\u00C9X\xD83C\xDFB2"), u"\u00E9x\xD83C\xDFB2");
    // Invalid UTF-8 comes back unchanged.
    EXPECT_EQ(CharConv::ToUpper("ab\xFF"), "ab\xFF");
    EXPECT_EQ(CharConv::ToUpper(""), "");
}

TEST(CharConvTest, BomAndCharLength)
{
    // Only a full three-byte BOM is removed; two of its bytes stay.
    std::string shortText = "\xEF\xBB";
    CharConv::RemoveBOM(shortText);
    EXPECT_EQ(shortText, "\xEF\xBB");
    std::string withBom = "\xEF\xBB\xBFx";
    CharConv::RemoveBOM(withBom);
    EXPECT_EQ(withBom, "x");

    EXPECT_EQ(CharConv::UTF8CharLength('\xE2'), 3u);
    EXPECT_EQ(CharConv::UTF8CharLength('\x80'), 1u);
    // 0xFF is counted as a six-byte lead and 0x80 as one byte, while the second argument caps the
    // length at the bytes left, down to 0 for 0.
    EXPECT_EQ(CharConv::UTF8CharLength('\xFF'), 6u);
    EXPECT_EQ(CharConv::UTF8CharLength('\xFF', 2), 2u);
    EXPECT_EQ(CharConv::UTF8CharLength('a', 0), 0u);

    // Stepping through a text that ends in a long lead byte stops at its end.
    const std::string text = "a\xFC";
    size_t pos = 0, steps = 0;
    while (pos < text.size()) {
        // The cap keeps pos from running past the end: 'a' takes 1, then the six-byte lead 0xFC is
        // capped to the 1 byte left, so two steps end exactly at 2.
        pos += CharConv::UTF8CharLength(text[pos], text.size() - pos);
        ++steps;
    }
    EXPECT_EQ(pos, text.size());
    EXPECT_EQ(steps, 2u);
}

} // namespace
} // namespace zyn
