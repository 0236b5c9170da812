/*
 * Checks MessageBox::Show where SDL has no display: each button set answers its first button at
 * once, writes "caption: text" to standard error, and logs one record holding the text.
 */
#include "engine/platform/MessageBox.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zyn {
namespace {

TEST(MessageBoxTest, WithoutDisplayAnswersTheDefaultButtonAndLogs)
{
    // The offscreen driver makes IsDisplayAvailable report false; the variable is unset again at
    // the end, so later tests in this program do not inherit it.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_FALSE(MessageBox::IsDisplayAvailable());
    struct Case {
        e_MessageBoxButtons buttons;
        e_MessageBoxResult expected;
    };
    const Case cases[] = {
        {e_MessageBoxButtons::Ok, e_MessageBoxResult::Ok},
        {e_MessageBoxButtons::OkCancel, e_MessageBoxResult::Ok},
        {e_MessageBoxButtons::YesNo, e_MessageBoxResult::Yes},
        {e_MessageBoxButtons::YesNoCancel, e_MessageBoxResult::Yes},
    };
    for (const Case & c : cases) {
        test::LogCapture log;
        testing::internal::CaptureStderr();
        EXPECT_EQ(MessageBox::Show("Title", "Body text", e_MessageBoxIcon::Question, c.buttons), c.expected);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Title: Body text\n");
        ASSERT_EQ(log.Records().size(), 1u);
        EXPECT_NE(log.Records()[0].second.find("Body text"), std::string::npos);
    }
    unsetenv("SDL_VIDEODRIVER");
}

} // namespace
} // namespace zyn
