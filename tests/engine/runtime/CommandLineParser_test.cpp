/*
 * Tests how CommandLineParser matches argv against the options and parameters registered with it.
 * An option counts when its argument begins with a prefix character and names it in any ASCII
 * case. An option that takes a value needs a separator after its name, while one without a value
 * needs the exact name. An optional value allows both forms. Arguments that match no option fill
 * the positional parameters in order, Clear resets all of them, and the prefix and separator sets
 * are static and can be swapped.
 */
#include "engine/runtime/CommandLineParser.h"

#include <gtest/gtest.h>

#include <vector>

namespace zyn {
namespace {

// Puts "program" in as argv[0] so each test lists only real arguments; the vector is taken by
// value, so the caller's list is untouched.
void Parse(CommandLineParser & parser, std::vector<const char *> arguments)
{
    arguments.insert(arguments.begin(), "program");
    parser.ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLineParserTest, SwitchForms)
{
    struct Case {
        const char * argument;
        bool canHaveValue;
        bool specified;
        const char * value;
    };
    const Case cases[] = {
        {"/debug", false, true, ""},
        {"-DEBUG", false, true, ""},
        {"debug", false, false, ""},
        {"/debug=1", false, false, ""},  // the name would be "debug=1"
        {"-DEBUG=1", true, true, "1"},
        {"-Debug:0", true, true, "0"},
        {"/debug", true, false, ""},     // an option that takes a value needs its separator
        {"-debugx", false, false, ""},
        {"-d\xC3\x89" "bug", false, false, ""},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.argument);
        CommandLineParser parser;
        CommandLineOption option(parser, "debug", c.canHaveValue);
        Parse(parser, {c.argument});
        EXPECT_EQ(option.IsSpecified(), c.specified);
        EXPECT_EQ(option.GetValue(), c.value);
    }
}

// The game's switches count with or without a value; the name runs to the first separator.
TEST(CommandLineParserTest, OptionalValue)
{
    struct Case {
        const char * argument;
        bool specified;
        const char * value;
    };
    // Only the first separator ends the name: "/debug=a:b" gives "a:b", and "/debug=" counts with
    // an empty value.
    const Case cases[] = {
        {"/debug", true, ""},
        {"-DEBUG=1", true, "1"},
        {"-Debug:0", true, "0"},
        {"/debug=", true, ""},
        {"/debug=a:b", true, "a:b"},
        {"debug=1", false, ""},
        {"-debugx=1", false, ""},
        {"-=debug", false, ""},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.argument);
        CommandLineParser parser;
        // Optional lets the switch count with or without a value, so CanHaveValue is true and a
        // bare "/debug" is still specified.
        CommandLineOption option(parser, "debug", e_OptionValue::Optional);
        EXPECT_TRUE(option.CanHaveValue());
        Parse(parser, {c.argument});
        EXPECT_EQ(option.IsSpecified(), c.specified);
        EXPECT_EQ(option.GetValue(), c.value);
    }
}

TEST(CommandLineParserTest, GameSwitchesWithParametersAndRepeats)
{
    CommandLineParser parser;
    CommandLineOption debug(parser, "debug", false);
    CommandLineOption lowPerformance(parser, "lowperformance", true);
    CommandLineParameter first(parser);
    CommandLineParameter second(parser);
    // "/unknown" matches no option and becomes the second parameter, both "/DEBUG" and "-debug"
    // set debug, and "extra" finds no parameter left.
    Parse(parser, {"file.txt", "-lowperformance:0", "/unknown", "/DEBUG", "-debug", "extra"});

    EXPECT_TRUE(debug);
    EXPECT_TRUE(lowPerformance);
    EXPECT_EQ(lowPerformance.GetValue(), "0");
    EXPECT_EQ(first.GetValue(), "file.txt");
    EXPECT_EQ(second.GetValue(), "/unknown");

    // Clear resets every registered option and parameter, both the specified flag and the value.
    parser.Clear();
    EXPECT_FALSE(debug);
    EXPECT_FALSE(first.IsSpecified());
    EXPECT_EQ(first.GetValue(), "");
}

TEST(CommandLineParserTest, CustomPrefixAndSeparator)
{
    // The sets are static and shared by every option, so the old ones are saved to be put back.
    const std::string prefixes = CommandLineOption::m_PrefixChars;
    const std::string separators = CommandLineOption::m_SeparatorChars;
    CommandLineOption::m_PrefixChars = "+";
    CommandLineOption::m_SeparatorChars = "#";
    CommandLineParser parser;
    CommandLineOption level(parser, "level", true);
    // With "+" and "#" only, "/level=2" is no option and "+LEVEL#3" gives "3".
    Parse(parser, {"/level=2", "+LEVEL#3"});
    // Put back before the check, so a failing expectation cannot leave "+" and "#" in place for
    // later tests.
    CommandLineOption::m_PrefixChars = prefixes;
    CommandLineOption::m_SeparatorChars = separators;
    EXPECT_EQ(level.GetValue(), "3");
}

} // namespace
} // namespace zyn
