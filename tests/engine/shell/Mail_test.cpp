/*
 * Tests the Mail singleton. Line-break tags are turned into newlines in plain text only.
 * Attachment and Cc lists drop repeats when entries are added one at a time but keep a whole list
 * as given. ClearAll empties every field. Because the instance is shared, SetUp and TearDown both
 * clear it and reset the HTML flag.
 */
#include "engine/shell/Mail.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zyn {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mail.ClearAll();
        // ClearAll keeps the HTML flag, so a plain-text empty message is set as well to reset it.
        mail.SetMessageText("", false);
    }
    void TearDown() override { SetUp(); }

    Mail & mail = Mail::Instance();
};

TEST_F(MailTest, PlainTextTurnsEachLineBreakTagIntoANewlineAndHtmlStaysAsGiven)
{
    // Four tag forms, with "<br></br>" counted as one break, so "three<br></br>four" becomes
    // "three\nfour".
    const std::string text = "one<br/>two<br />three<br></br>four";
    mail.SetMessageText(text, false);
    EXPECT_EQ(mail.GetMessageText(), "one\ntwo\nthree\nfour");
    EXPECT_FALSE(mail.IsHtmlMessageText());
    mail.SetMessageText(text, true);
    EXPECT_EQ(mail.GetMessageText(), text);
    EXPECT_TRUE(mail.IsHtmlMessageText());
}

TEST_F(MailTest, AddingOneByOneKeepsEachEntryOnceAndSettingAListKeepsItWhole)
{
    mail.AddAttachment("/tmp/a.log");
    mail.AddAttachment("/tmp/a.log");
    // Repeats are compared exactly, so "/tmp/A.log" differs only in case and is kept.
    mail.AddAttachment("/tmp/A.log");
    EXPECT_THAT(mail.GetAttachments(), ElementsAre("/tmp/a.log", "/tmp/A.log"));
    mail.SetAttachments({"/x", "/x"});
    EXPECT_THAT(mail.GetAttachments(), ElementsAre("/x", "/x"));
    mail.ClearAttachments();
    EXPECT_THAT(mail.GetAttachments(), IsEmpty());

    mail.AddCc("a@example.org");
    mail.AddCc("a@example.org");
    EXPECT_THAT(mail.GetCcs(), ElementsAre("a@example.org"));
    mail.SetCcs({"b@example.org", "b@example.org"});
    EXPECT_THAT(mail.GetCcs(), ElementsAre("b@example.org", "b@example.org"));
    mail.CrearCcs();
    EXPECT_THAT(mail.GetCcs(), IsEmpty());
}

TEST_F(MailTest, ClearAllEmptiesEveryFieldButKeepsTheHtmlFlag)
{
    mail.SetFrom("me@example.org");
    mail.SetTo("you@example.org");
    mail.SetSubject("Hello");
    mail.SetMessageText("<b>Hi</b>", true);
    mail.AddAttachment("/tmp/a");
    mail.AddCc("c@example.org");
    mail.ClearAll();
    EXPECT_EQ(mail.GetFrom() + mail.GetTo() + mail.GetSubject() + mail.GetMessageText(), "");
    EXPECT_THAT(mail.GetAttachments(), IsEmpty());
    EXPECT_THAT(mail.GetCcs(), IsEmpty());
    EXPECT_TRUE(mail.IsHtmlMessageText());
}

} // namespace
} // namespace zyn
