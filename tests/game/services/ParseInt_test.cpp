/*
 * Table tests for ParseInt, which reads the leading decimal number of a text or returns the given
 * default, and for ParseIntList, which appends one value for each comma-separated item.
 */
#include "game/services/ParseInt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TarnelCore {
namespace {

TEST(ParseIntTest, ReadsTheLeadingNumberOrTakesTheDefault)
{
    const struct {
        const char * text;
        std::int32_t expected;
    } cases[] = {
        {"42", 42},           {"  -7", -7},        {"12abc", 12},         {"+3", 3},
        {"", -1},             {"abc", -1},         {"2147483647", 2147483647},
        {"2147483648", -1},   {"-2147483649", -1}, {" 5 6", 5},
    };
    // Leading spaces and a '+' or '-' sign are accepted and text after the number is ignored,
    // while no digits or a value outside the 32-bit range (2147483648, -2147483649) gives the
    // default -1.
    for (const auto & c : cases) {
        EXPECT_EQ(ParseInt(c.text, -1), c.expected) << '"' << c.text << '"';
    }
}

TEST(ParseIntTest, ListsGiveTheDefaultForEmptyAndTrailingItems)
{
    const struct {
        const char * text;
        std::vector<std::int32_t> expected;
    } cases[] = {
        {"", {}},
        {"1, 2 ,3", {1, 2, 3}},
        {"1,,x,4", {1, 9, 9, 4}},
        {"5,", {5, 9}},
        {",", {9, 9}},
    };
    for (const auto & c : cases) {
        // The output starts with a 0 that must survive, so ParseIntList appends rather than
        // replaces; an empty item, a non-number, or the empty item after a trailing comma each
        // gives the default 9.
        std::vector<std::int32_t> out{0};
        ParseIntList(c.text, out, 9);
        std::vector<std::int32_t> expected{0};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(out, expected) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace TarnelCore
