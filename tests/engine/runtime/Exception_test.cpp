/*
 * Checks exception message text and the logging rule: constructing an exception writes one
 * Exception record, while copies, rethrows and QuitException write none. Each LogCapture collects
 * records for as long as it lives. Cases cover the named throw helpers, ExceptionStream formatting
 * and system failures whose reason is kept apart from the message.
 */
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/StreamError.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <iomanip>

namespace zyn {
namespace {

// Returns a fixed text when nothing is thrown, so a missing throw shows up as a mismatch in the
// comparison; exceptions of other types propagate.
std::string MessageOf(const std::function<void()> & thrower)
{
    try {
        thrower();
    } catch (const Exception & e) {
        return e.GetErrorMessage();
    }
    return "(nothing thrown)";
}

TEST(ExceptionTest, ThrowFunctionsGiveTheirMessagesAndLogOnce)
{
    struct Case {
        void (*thrower)(const std::string &);
        const char * expected;
    };
    const Case cases[] = {
        {&Exception::ThrowInvalidCallException, "Invalid call. Function Foo."},
        {&Exception::ThrowInvalidArgumentException, "Invalid argument. Function Foo."},
        {&Exception::ThrowNotImplementedException, "Function Foo is not implemented."},
        {&Exception::ThrowResourceNotFoundException, "Resource is not found or invalid \"Foo\"."},
    };
    for (const Case & c : cases) {
        // A fresh capture each iteration makes the count of one apply to that single throw.
        test::LogCapture log;
        EXPECT_EQ(MessageOf([&] { c.thrower("Foo"); }), c.expected);
        ASSERT_EQ(log.Records().size(), 1u);
        EXPECT_EQ(log.Records()[0].first, e_LogRecord::Exception);
        EXPECT_EQ(log.Records()[0].second, c.expected);
    }
}

TEST(ExceptionTest, StreamBuildsTextAndLogsExactlyOnce)
{
    test::LogCapture log;
    // Stream manipulators take effect, so std::hex turns 255 into "ff".
    EXPECT_EQ(MessageOf([] { ExceptionStream() << "a" << 5 << "b" << ExceptionStreamEnd; }), "a5b");
    EXPECT_EQ(MessageOf([] { ExceptionStream() << "code " << std::hex << 255 << ExceptionStreamEnd; }),
              "code ff");
    // Two finished streams give exactly two records.
    EXPECT_EQ(log.Count(e_LogRecord::Exception), 2u);
}

TEST(ExceptionTest, CopiesAndRethrowsDoNotLog)
{
    test::LogCapture log;
    try {
        try {
            throw Exception("broken");
        } catch (const Exception & e) {
            // The copy is thrown and caught again, yet only the first construction is logged;
            // what() returns the same text as the message.
            Exception copy(e);
            throw copy;
        }
    } catch (const Exception & e) {
        EXPECT_EQ(e.GetErrorMessage(), "broken");
        EXPECT_STREQ(e.what(), "broken");
    }
    EXPECT_EQ(log.Records().size(), 1u);
}

// A failure of the system's carries its reason apart from the message and its paths; for
// other failures the message is the reason given.
TEST(ExceptionTest, SystemFailuresCarryTheirReasonApart)
{
    // The path does not exist, so Move fails with the system's no-such-file error.
    const std::string missing = "/nonexistent-velmo/a";
    struct Case {
        const char * name;
        std::function<void()> thrower;
        std::string message;
        std::string reason;
    };
    const Case cases[] = {
        {"stream", [] { impl::ThrowStreamError("Error writing stream", "/f.tmp-1", impl::SystemErrorText(ENOSPC)); },
         "Error writing stream \"/f.tmp-1\". No space left on device.", "No space left on device."},
        {"move", [&] { FileSystem::Instance().Move(missing, missing + "b"); },
         "Error moving file or directory from \"" + missing + "\" to \"" + missing + "b\". No such file or directory.",
         "No such file or directory."},
        {"other", [] { ExceptionStream() << "Invalid callback snippets." << ExceptionStreamEnd; },
         "Invalid callback snippets.", ""},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.thrower();
            // Reached only if the thrower returns without throwing.
            ADD_FAILURE() << "nothing thrown";
        } catch (const Exception & e) {
            EXPECT_EQ(e.GetErrorMessage(), c.message);
            EXPECT_EQ(e.GetReason(), c.reason);
            // With an empty reason, as in the "other" case, the fallback is the whole message.
            EXPECT_EQ(e.GetReasonOrMessage(), c.reason.empty() ? c.message : c.reason);
        }
    }
}

TEST(ExceptionTest, QuitExceptionLogsNothing)
{
    test::LogCapture log;
    try {
        // A quit exception has an empty message and leaves the log empty.
        throw impl::QuitException();
    } catch (const Exception & e) {
        EXPECT_EQ(e.GetErrorMessage(), "");
    }
    EXPECT_TRUE(log.Records().empty());
}

} // namespace
} // namespace zyn
