/*
 * Tests that script text is parsed into timed input lines, one per action, each with a frame
 * number, an action and its arguments. Parse reads text under a given file name and Load reads a
 * file from disk. Every fault is thrown as an Exception whose message names the file and line. A
 * click line becomes two entries, a press and then a release.
 */
#include "engine/platform/InputScript.h"
#include "engine/runtime/Exception.h"

#include "support/TempFolder.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

using Script = impl::InputScript;
using Action = impl::InputScript::e_Action;

// Returns the message of the Exception that Parse throws, or "no fault" when the text parses. A
// case that parses then fails the message-prefix check in the test below.
std::string FaultOf(const std::string & text)
{
    try {
        Script::Parse(text, "play.txt");
    } catch (const Exception & exception) {
        return exception.what();
    }
    return "no fault";
}

TEST(InputScript, EveryActionReadsWithItsArguments)
{
    const Script script = Script::Parse("# the menu\r\n"
                                        "\n"
                                        "  12 press 400 300\r\n"
                                        "13\trelease 400 301 right\n"
                                        "13 key Escape\n"
                                        "20 key Left Shift \n"
                                        "   # a comment after blanks\n"
                                        "21 text  Tester  N\xC3\xB8rd \n"
                                        "21 shot menu-1_a.b\n"
                                        "30 click 5 6 middle\n"
                                        "31 key Escape\n",
        "play.txt");
    const auto & lines = script.GetLines();
    ASSERT_EQ(lines.size(), 9u);
    struct Expected {
        int number;
        long frame;
        Action action;
        int x;
        int y;
        int code;
        const char * text;
    };
    // The code field holds the SDL button for press and release and the scancode for key; "Left
    // Shift" is read as one key name. The text keeps its inner double blank but loses its blanks
    // at both ends.
    const Expected expected[] = {
        {3, 12, Action::Press, 400, 300, SDL_BUTTON_LEFT, ""},
        {4, 13, Action::Release, 400, 301, SDL_BUTTON_RIGHT, ""},
        {5, 13, Action::Key, 0, 0, SDL_SCANCODE_ESCAPE, ""},
        {6, 20, Action::Key, 0, 0, SDL_SCANCODE_LSHIFT, ""},
        {8, 21, Action::Text, 0, 0, 0, "Tester  N\xC3\xB8rd"},
        {9, 21, Action::Shot, 0, 0, 0, "menu-1_a.b"},
        // A click is a press and, at the next frame, its release.
        {10, 30, Action::Press, 5, 6, SDL_BUTTON_MIDDLE, ""},
        {10, 31, Action::Release, 5, 6, SDL_BUTTON_MIDDLE, ""},
        {11, 31, Action::Key, 0, 0, SDL_SCANCODE_ESCAPE, ""},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].number, expected[i].number);
        EXPECT_EQ(lines[i].frame, expected[i].frame);
        EXPECT_EQ(lines[i].action, expected[i].action);
        EXPECT_EQ(lines[i].x, expected[i].x);
        EXPECT_EQ(lines[i].y, expected[i].y);
        EXPECT_EQ(lines[i].code, expected[i].code);
        EXPECT_EQ(lines[i].text, expected[i].text);
    }
    // A script of only comments and blank lines parses to no lines rather than failing.
    EXPECT_TRUE(Script::Parse("# nothing but comments\n\n", "empty.txt").IsEmpty());
}

TEST(InputScript, AFaultNamesTheFileTheLineAndWhatIsWrong)
{
    struct Case {
        std::string text;
        const char * fault;
    };
    // Each expected fault is matched as a substring, so some cases give only part of the message.
    // Frames may repeat, as 13 and 13 do above, but must not go down.
    const Case cases[] = {
        {"5 wiggle 1 2", "line 1: unknown action \"wiggle\""},
        {"\n-3 key A", "line 2: the frame \"-3\" is not a whole number"},
        {"1x key A", "the frame \"1x\" is not a whole number"},
        {"1000000001 key A", "the frame \"1000000001\" is more than 1000000000"},
        {"99999999999999999999999 key A", "is more than 1000000000"},
        {"7", "line 1: no action"},
        {"7 press 10", "no y"},
        {"7 press 10 40000", "the y \"40000\" is more than 32767"},
        {"7 press 10 20 thumb", "unknown button \"thumb\""},
        {"7 release 10 20 left now", "more than the action takes: \"now\""},
        {"7 key", "no key name"},
        {"7 key NoSuchKey", "unknown key \"NoSuchKey\""},
        {"7 text   ", "no text"},
        {"7 text caf\xE9", "the text is not UTF-8"},
        {"7 shot ../up", "the picture name \"../up\" is not made of"},
        {"7 shot .hidden", "the picture name \".hidden\" begins with \".\""},
        {"7 shot a b", "more than the action takes: \"b\""},
        {"9 key A\n8 key B", "line 2: the frame 8 comes before the frame 9 of the line above"},
        {std::string("7 text Tester\0\0", 15), "line 1: a control character"},
        {"7 key \x1B", "line 1: a control character"},
    };
    for (const Case & c : cases) {
        const std::string fault = FaultOf(c.text);
        // Whatever the fault, the message begins with the name passed to Parse and then the line.
        EXPECT_EQ(fault.rfind("Input script \"play.txt\", line ", 0), 0u) << c.text << "\n" << fault;
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.text << "\n" << fault;
    }
}

TEST(InputScript, ScriptFilesAreReadAndAMissingOneIsNamed)
{
    test::TempFolder folder;
    test::WriteFileBytes(folder / "play.txt", "3 key Return\n");
    // The loaded file is parsed as Parse would, so "Return" gives its scancode.
    EXPECT_EQ(Script::Load(folder / "play.txt").GetLines().at(0).code, SDL_SCANCODE_RETURN);
    try {
        // A missing file throws instead of giving an empty script, and the message carries the
        // full path.
        Script::Load(folder / "missing.txt");
        FAIL() << "a missing script reads";
    } catch (const Exception & exception) {
        EXPECT_NE(std::string(exception.what()).find("Input script \"" + folder / "missing.txt" + "\" cannot be read"),
            std::string::npos)
            << exception.what();
    }
}

} // namespace
} // namespace zyn
