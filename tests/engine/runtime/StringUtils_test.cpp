/*
 * Checks the engine's string helpers against fixed cases: splitting on a separator, trimming a set
 * of characters, replacing every match, formatting integers up to their limits, a tolerance check,
 * and cutting a text to a byte and a line limit. The table-driven tests stream the input with each
 * failed expectation, so the failing case is named.
 */
#include "engine/runtime/StringUtils.h"

#include <gtest/gtest.h>

#include <climits>

namespace zyn {
namespace {

using Parts = std::vector<std::string>;

TEST(StringUtilsTest, SplitKeepsEmptyPiecesAndTrims)
{
    // The vector starts with "kept" to show that SplitString appends to what it holds. Each piece
    // is trimmed, and the empty pieces from ",," and from the trailing comma are kept.
    Parts parts{"kept"};
    SplitString(" a , b,,c ,", parts, ',');
    EXPECT_EQ(parts, (Parts{"kept", "a", "b", "", "c", ""}));

    Parts none;
    SplitString("", none, ',');
    EXPECT_TRUE(none.empty());
    // An empty input adds no piece, but blanks alone leave one empty piece after trimming.
    SplitString("   ", none, ',');
    EXPECT_EQ(none, (Parts{""}));
}

TEST(StringUtilsTest, Trim)
{
    EXPECT_EQ(TrimString(" \t", " \t x y \t"), "x y");
    EXPECT_EQ(TrimString(" ", "   "), "");
    EXPECT_EQ(TrimString(" ", ""), "");
}

TEST(StringUtilsTest, ReplaceAll)
{
    struct Case {
        const char * text;
        const char * search;
        const char * replacement;
        const char * expected;
    };
    // "aXa" becoming "aaXaa" shows that the scan resumes after each inserted replacement instead
    // of rereading it. "aaa" becoming "ba" shows that matches do not overlap. An empty search
    // leaves the text unchanged.
    const Case cases[] = {
        {"aXa", "a", "aa", "aaXaa"},
        {"{br}{br}", "{br}", "\n", "\n\n"},
        {"abc", "", "x", "abc"},
        {"abc", "z", "x", "abc"},
        {"aaa", "aa", "b", "ba"},
    };
    for (const Case & c : cases) {
        std::string text = c.text;
        ReplaceAll(text, c.search, c.replacement);
        EXPECT_EQ(text, c.expected) << c.text << " / " << c.search;
    }
}

TEST(StringUtilsTest, ToStringAndTolerance)
{
    EXPECT_EQ(ToString(-42), "-42");
    EXPECT_EQ(ToString(INT_MIN), "-2147483648");
    EXPECT_EQ(ToString(4294967295u), "4294967295");
    EXPECT_EQ(ToString(18446744073709551615ull), "18446744073709551615");
    EXPECT_TRUE(IsInsideTolerance(0.5f, 1.0));
    // By these cases the limit itself is outside the tolerance, and so is a negative value of the
    // same size.
    EXPECT_FALSE(IsInsideTolerance(1.0f, 1.0));
    EXPECT_FALSE(IsInsideTolerance(-1.0f, 1.0));
}

// A text within both limits stays; a longer one ends at the byte limit or before the line
// that passes the line limit, never inside a UTF-8 character, with the count of what went.
TEST(StringUtilsTest, CutTextKeepsTheBeginningAndSaysHowMuchWent)
{
    struct Case {
        std::string text;
        std::size_t bytes;
        std::size_t lines;
        std::string expected;
    };
    // With a limit of 2 bytes, "x\xC3\xA9y" keeps only "x", because byte 2 would split the
    // two-byte character; the 3 bytes of the character and "y" are counted as cut. With a limit of
    // 2 lines, "a\nb\nc\nd" keeps "a\nb" and cuts "\nc\nd", which is 4 bytes.
    const Case cases[] = {
        {"short", 5, 1, "short"},
        {"a\nb", 10, 2, "a\nb"},
        {"abcdef", 4, 10, "abcd [2 more bytes cut]"},
        {"a\nb\nc\nd", 100, 2, "a\nb [4 more bytes cut]"},
        {"x\xC3\xA9y", 2, 10, "x [3 more bytes cut]"},
        {"\n\n\n", 100, 1, " [3 more bytes cut]"},
    };
    for (const Case & c : cases) {
        EXPECT_EQ(CutText(c.text, c.bytes, c.lines), c.expected) << c.text;
    }
}

} // namespace
} // namespace zyn
