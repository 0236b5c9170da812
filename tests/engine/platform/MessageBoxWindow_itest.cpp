// The engine's message boxes on a real X server: drawn where the server has core fonts and
// answered by the player's keys, its text on standard error where it has none, and never
// left on the screen by a program that ended.
#include "engine/platform/MessageBox.h"

#include "support/ExclusiveDisplay.h"
#include "support/HangGuard.h"
#include "support/MessageBoxWindows.h"
#include "support/OutsideTools.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zyn {
namespace {

// The program whose box the tests answer: this test program in a process of its own, which
// shows the box that its environment describes and writes the answer.
class MessageBoxChild : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("VELMO_BOX_CAPTION")) {
            GTEST_SKIP() << "run by MessageBoxWindowTest in a process of its own";
        }
    }
};

TEST_F(MessageBoxChild, ShowsTheBoxOfItsEnvironment)
{
    const char * named = std::getenv("VELMO_BOX_BUTTONS");
    const std::string buttons = named ? named : "ok";
    const e_MessageBoxButtons shown = buttons == "okcancel" ? e_MessageBoxButtons::OkCancel
                                      : buttons == "yesno"  ? e_MessageBoxButtons::YesNo
                                                            : e_MessageBoxButtons::Ok;
    const e_MessageBoxResult answer =
        MessageBox::Show(std::getenv("VELMO_BOX_CAPTION"), std::getenv("VELMO_BOX_TEXT"), e_MessageBoxIcon::Information, shown);
    std::printf("answer %d\n", static_cast<int>(answer));
}

class MessageBoxWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VELMO_REQUIRE_DISPLAY();
        VELMO_REQUIRE_PROGRAMS("xdotool", "xwininfo", "xprop");
    }

    // Starts the box's program in the background, its output and exit code in the folder;
    // returns its process id.
    std::string StartBox(const std::string & buttons = "ok")
    {
        std::string pid;
        EXPECT_EQ(test::RunCommand("cd " + test::QuoteForShell(folder.Path()) + " && exec " +
                                       test::ShowMessageBoxCommand(c_Caption, c_Text, buttons) +
                                       " >out.txt 2>errors.txt </dev/null & echo $!",
                                   pid),
                  0);
        return pid.substr(0, pid.find('\n'));
    }

    static constexpr const char * c_Caption = "Velmocore Box Test";
    static constexpr const char * c_Text = "The box of the test.";
    test::ExclusiveDisplay display;
    test::TempFolder folder;
};

// Where the X server has core fonts, the box shows with its caption as the window's name,
// and the player's Return presses the default (first) button, Escape the Cancel button.
TEST_F(MessageBoxWindowTest, WithCoreFontsTheBoxShowsAndTakesThePlayersKeys)
{
    ASSERT_TRUE(display.SetFontPath(test::c_CoreFontPath)) << "xfonts-base is not installed";
    struct Case {
        const char * buttons;
        const char * key;
        e_MessageBoxResult answer;
    };
    const Case cases[] = {
        {"ok", "Return", e_MessageBoxResult::Ok},
        {"okcancel", "Escape", e_MessageBoxResult::Cancel},
        {"yesno", "Return", e_MessageBoxResult::Yes},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(std::string(c.buttons) + " " + c.key);
        const std::string pid = StartBox(c.buttons);
        const std::string box = test::WaitForMessageBox(c_Caption, 30);
        ASSERT_FALSE(box.empty()) << test::ReadFileBytes(folder / "errors.txt");
        EXPECT_TRUE(test::SaveMessageBoxPicture(box, folder / "box.png"));
        EXPECT_TRUE(test::PressKeyOnMessageBox(box, c.key));
        EXPECT_EQ(test::RunCommand(test::TimeoutCommand(30) + "tail --pid=" + pid + " -f /dev/null"), 0);
        const std::string out = test::ReadFileBytes(folder / "out.txt");
        EXPECT_NE(out.find("answer " + std::to_string(static_cast<int>(c.answer)) + "\n"), std::string::npos) << out;
        // The text went to the box alone.
        EXPECT_EQ(test::ReadFileBytes(folder / "errors.txt").find(c_Text), std::string::npos);
        EXPECT_TRUE(test::WaitUntilNoMessageBox(c_Caption, 10));
    }
}

// Where it has none, SDL cannot draw the box: its caption and text go to standard error and
// it answers its default button at once.
TEST_F(MessageBoxWindowTest, WithoutCoreFontsTheTextGoesToStandardError)
{
    ASSERT_TRUE(display.SetFontPath(test::c_NoCoreFontPath));
    std::string out;
    EXPECT_EQ(test::RunCommand("cd " + test::QuoteForShell(folder.Path()) + " && " + test::TimeoutCommand(30) +
                                   test::ShowMessageBoxCommand(c_Caption, c_Text, "okcancel", test::c_WithoutBoxPrograms) +
                                   " 2>errors.txt </dev/null",
                               out),
              0);
    EXPECT_NE(out.find("answer 0\n"), std::string::npos) << out;
    EXPECT_NE(test::ReadFileBytes(folder / "errors.txt").find(std::string(c_Caption) + ": " + c_Text + "\n"),
              std::string::npos)
        << test::ReadFileBytes(folder / "errors.txt");
    EXPECT_TRUE(test::MessageBoxesTitled(c_Caption).empty());
}

// The box is drawn by a process of its own: when the program that showed it ends, however
// it ends, the box goes too.
TEST_F(MessageBoxWindowTest, TheBoxGoesWithTheProgramThatShowedIt)
{
    ASSERT_TRUE(display.SetFontPath(test::c_CoreFontPath)) << "xfonts-base is not installed";
    for (const char * signal : {"TERM", "KILL"}) {
        SCOPED_TRACE(signal);
        const std::string pid = StartBox();
        ASSERT_FALSE(test::WaitForMessageBox(c_Caption, 30).empty()) << test::ReadFileBytes(folder / "errors.txt");
        EXPECT_EQ(test::RunCommand("kill -" + std::string(signal) + " " + pid + " && " + test::TimeoutCommand(30) +
                                   "tail --pid=" + pid + " -f /dev/null"),
                  0);
        EXPECT_TRUE(test::WaitUntilNoMessageBox(c_Caption, 10)) << "the box outlived its program";
    }
}

} // namespace
} // namespace zyn
