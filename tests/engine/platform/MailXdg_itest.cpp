// Sends mail through a recording double of xdg-email first on PATH.
#include "engine/shell/Mail.h"

#include "support/FakeWindow.h"
#include "support/RecordingPrograms.h"
#include "support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zyn {
namespace {

using ::testing::ElementsAre;

// Keeps the sent flag of each OnMailSent call in order, so a test can check that exactly one send
// was reported, and as succeeded.
class SentRecorder : public MailEventSink {
public:
    void OnMailSent(Mail &, bool sent) override { results.push_back(sent); }
    std::vector<bool> results;
};

class MailXdgTest : public ::testing::Test {
protected:
    // Mail is one shared instance. Each test clears it and adds its recorder first, then removes
    // the recorder and clears it again, so no fields or sinks carry from one test into the next.
    MailXdgTest()
    {
        mail.ClearAll();
        mail.AddSink(recorder);
    }
    ~MailXdgTest() override
    {
        mail.RemoveSink(recorder);
        mail.ClearAll();
    }

    Mail & mail = Mail::Instance();
    SentRecorder recorder;
    test::FakeWindow window{VideoMode(640, 480, 32), false};
};

TEST_F(MailXdgTest, TheMessageReachesTheMailProgramAsSeparateArguments)
{
    test::RecordingPrograms programs;
    programs.Add("xdg-email");
    mail.SetFrom("me@example.org");
    mail.SetTo("friend@example.org");
    mail.SetSubject("A \"great\" game");
    mail.SetMessageText("Hello<br/>'there' $USER", false);
    mail.AddCc("one@example.org");
    mail.AddCc("two@example.org");
    mail.AddAttachment("/tmp/log file.txt");
    // The same attachment added twice reaches xdg-email once, and the path with a space in it
    // stays one argument.
    mail.AddAttachment("/tmp/log file.txt");
    mail.SendMail(window);
    // The from address is passed nowhere and the recipient comes last. The break tag becomes a
    // newline, while the quotes and $USER arrive as written.
    EXPECT_THAT(programs.Arguments("xdg-email"),
        ElementsAre("--subject", "A \"great\" game", "--body", "Hello\n'there' $USER", "--cc", "one@example.org",
            "--cc", "two@example.org", "--attach", "/tmp/log file.txt", "friend@example.org"));
    EXPECT_THAT(recorder.results, ElementsAre(true));
}

TEST_F(MailXdgTest, EmptyFieldsAreLeftOut)
{
    test::RecordingPrograms programs;
    programs.Add("xdg-email");
    mail.SetSubject("Only a subject");
    mail.SendMail(window);
    EXPECT_THAT(programs.Arguments("xdg-email"), ElementsAre("--subject", "Only a subject"));
}

TEST_F(MailXdgTest, ExitCodesOfTheMailProgramBecomeTheirTexts)
{
    const std::pair<int, const char *> cases[] = {
        {2, "Attachment not found."},
        {3, "Mail is not available."},
        {1, "Unexpected return code of MAPISendMail() call."},
        {4, "Unexpected return code of MAPISendMail() call."},
    };
    for (const auto & [code, text] : cases) {
        test::RecordingPrograms programs;
        programs.Add("xdg-email", code);
        // Exit codes 2 and 3 have texts of their own; 1 and 4 both get the text named after
        // MAPISendMail.
        EXPECT_EQ(test::ThrownMessage([&] { mail.SendMail(window); }), text) << code;
    }
    // A failed send throws before any sink hears of it, so the recorder holds no result at all.
    EXPECT_TRUE(recorder.results.empty());
}

TEST_F(MailXdgTest, WithoutTheMailProgramMailIsNotAvailable)
{
    // With no xdg-email recorded, Mail reports itself unavailable and a send throws the same text
    // as exit code 3.
    test::RecordingPrograms nothing(false);
    EXPECT_FALSE(mail.IsAvailable());
    EXPECT_EQ(test::ThrownMessage([&] { mail.SendMail(window); }), "Mail is not available.");
}

} // namespace
} // namespace zyn
