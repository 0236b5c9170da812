// Posts forms to a loopback HTTP server that the tests start (Python's http.server).
#include "engine/runtime/Exception.h"
#include "engine/services/HttpPost.h"
#include "engine/services/HttpProgress.h"

#include "support/FormServer.h"
#include "support/HangGuard.h"
#include "support/ScopedDataLocation.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <curl/curl.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zyn {
namespace {

using ::testing::ElementsAre;

// Every report, in order.
class ProgressLog : public HttpProgress {
public:
    void OnProgress(double total, double done) override { reports.emplace_back(total, done); }
    std::vector<std::pair<double, double>> reports;
};

class StoppingObserver : public HttpProgress {
public:
    void OnProgress(double, double) override { throw Exception("stop the upload"); }
};

// The hang guard of a post that fails by libcurl's stall timer: far above the seven seconds
// that such a post takes alone.
constexpr double c_StalledPostSeconds = 120;

class HttpPostTest : public ::testing::Test {
protected:
    // Performs an asynchronous post step by step; the number of steps that answered false. A
    // post that ends by itself does so within the seconds given, ten times over.
    static int PerformSteps(HttpPost & post, std::string & reply, double seconds = 30)
    {
        int running = 0;
        const auto deadline = test::HangGuardDeadline(seconds);
        while (!post.Perform(reply)) {
            ++running;
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the post did not finish";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return running;
    }

    std::string File(const std::string & name, const std::string & bytes) const
    {
        test::WriteFileBytes(files / name, bytes);
        return files / name;
    }

    static std::string EasyText(CURLcode code) { return std::to_string(code) + ", " + curl_easy_strerror(code); }

    test::ScopedDataLocation location{false};
    test::FormServer server;
    test::TempFolder files;
};

MATCHER_P3(IsPart, name, fileName, content, "")
{
    return arg.name == name && arg.fileName == fileName && arg.content == content;
}

// String parts and file parts arrive in the order added, with their names, the files' paths
// as file names and their bytes unchanged; an empty file arrives as one blank. A file that
// cannot be read adds nothing.
TEST_F(HttpPostTest, PartsArriveAsGiven)
{
    const std::string binary("line\r\n\0\xff--tail", 13);
    const std::string logPath = File("run log.txt", binary);
    const std::string emptyPath = File("empty.dat", "");
    for (const bool asynchronous : {false, true}) {
        SCOPED_TRACE(asynchronous);
        HttpPost post(server.Url(), asynchronous, nullptr);
        post.AddStringData("version", "1.0.30");
        EXPECT_EQ(post.AddFileData("dataFile1", logPath), binary.size());
        EXPECT_EQ(post.AddFileData("dataFile2", emptyPath), 0u);
        EXPECT_THROW(post.AddFileData("dataFile3", files / "missing"), Exception);
        std::string reply;
        if (asynchronous) {
            PerformSteps(post, reply);
        } else {
            EXPECT_TRUE(post.Perform(reply));
        }
        EXPECT_EQ(reply, "SUCCESS");
        EXPECT_THAT(server.Parts(server.RequestCount() - 1),
            ElementsAre(IsPart("version", "", "1.0.30"), IsPart("dataFile1", logPath, binary),
                IsPart("dataFile2", emptyPath, " ")));
    }
}

// The asynchronous post answers false while the server takes its time, then true with the body.
TEST_F(HttpPostTest, AnAsynchronousPostAnswersFalseUntilTheReplyIsThere)
{
    HttpPost post(server.Url("delay=0.3&body=All%20there"), true, nullptr);
    EXPECT_TRUE(post.IsAsynchronous());
    post.AddStringData("a", "b");
    EXPECT_FALSE(post.IsFormAttached());
    std::string reply = "untouched";
    EXPECT_FALSE(post.Perform(reply));
    EXPECT_TRUE(post.IsFormAttached());
    EXPECT_EQ(reply, "untouched");
    EXPECT_GT(PerformSteps(post, reply), 0);
    EXPECT_EQ(reply, "All there");
    EXPECT_FALSE(post.IsFormAttached());
}

TEST_F(HttpPostTest, AStatusOtherThan200Throws)
{
    for (const char * status : {"404", "302", "500"}) {
        for (const bool asynchronous : {false, true}) {
            const std::string url = server.Url(std::string("status=") + status);
            HttpPost post(url, asynchronous, nullptr);
            post.AddStringData("a", "b");
            std::string reply;
            EXPECT_EQ(test::ThrownMessage([&] { PerformSteps(post, reply); }),
                std::string("Server send invalid response. Code: ") + status + ". URL: " + url + ".")
                << status << " " << asynchronous;
            EXPECT_TRUE(post.IsFormAttached());
        }
    }
}

// The observer hears the upload's figures, not the reply's: the reply here is larger than the
// form, so a download figure would stand out.
TEST_F(HttpPostTest, TheProgressObserverReceivesUploadTotals)
{
    const std::string bytes(200000, 'x');
    const std::string path = File("big.log", bytes);
    ProgressLog progress;
    HttpPost post(server.Url("body=" + std::string(50000, 'r') + "&record=0"), true, &progress);
    post.AddFileData("dataFile1", path);
    std::string reply;
    PerformSteps(post, reply);
    ASSERT_FALSE(progress.reports.empty());
    const double total = progress.reports.back().first;
    EXPECT_GT(total, static_cast<double>(bytes.size()));
    EXPECT_LT(total, static_cast<double>(bytes.size()) + 1000.0);
    EXPECT_EQ(progress.reports.back().second, total);
    for (const auto & [reportTotal, done] : progress.reports) {
        EXPECT_TRUE(reportTotal == 0.0 || reportTotal == total) << reportTotal;
        EXPECT_LE(done, total);
    }
}

// An observer's exception does not cross libcurl: the transfer ends and Perform throws it.
TEST_F(HttpPostTest, AnObserversExceptionEndsThePost)
{
    StoppingObserver observer;
    for (const bool asynchronous : {false, true}) {
        HttpPost post(server.Url(), asynchronous, &observer);
        post.AddStringData("a", "b");
        std::string reply;
        EXPECT_EQ(test::ThrownMessage([&] { PerformSteps(post, reply); }), "stop the upload") << asynchronous;
    }
}

TEST_F(HttpPostTest, AnEmptyUrlFailsWhenPerformed)
{
    const std::string reason = " Error: " + EasyText(CURLE_URL_MALFORMAT);
    HttpPost synchronous("", false, nullptr);
    std::string reply;
    EXPECT_EQ(test::ThrownMessage([&] { synchronous.Perform(reply); }), "Error calling curl_easy_perform()." + reason);
    HttpPost asynchronous("", true, nullptr);
    EXPECT_EQ(test::ThrownMessage([&] { PerformSteps(asynchronous, reply); }),
        "Error performing curl_multi_perform()." + reason);
}

// A reply is taken up to 64 KiB; a longer one ends the transfer instead of filling the memory,
// unless it is an error page, which is still reported as its status.
TEST_F(HttpPostTest, RepliesLongerThan64KiBAreRefused)
{
    const std::string limit = std::to_string(HttpPost::c_MaxReplySize);
    const struct {
        std::string query;
        std::string thrown;
    } cases[] = {
        {"body=a&repeat=" + limit, "(nothing thrown)"},
        {"body=a&repeat=" + std::to_string(HttpPost::c_MaxReplySize + 1),
            "Server reply is longer than " + limit + " bytes. URL: " + server.Url("body=a&repeat=65537") + "."},
        {"status=500&body=a&repeat=100000",
            "Server send invalid response. Code: 500. URL: " + server.Url("status=500&body=a&repeat=100000") + "."},
    };
    for (const auto & each : cases) {
        for (const bool asynchronous : {false, true}) {
            HttpPost post(server.Url(each.query), asynchronous, nullptr);
            post.AddStringData("a", "b");
            std::string reply;
            EXPECT_EQ(test::ThrownMessage([&] { PerformSteps(post, reply); }), each.thrown) << each.query;
        }
    }
}

// A server that takes the post and never answers fails it once the transfer has stood still
// for the stall time (shortened here from 20 seconds). libcurl judges the speed over its last
// few seconds, so that the post fails some seconds after that.
TEST_F(HttpPostTest, ASilentServerFailsThePostWithATimeout)
{
    const test::ScopedHttpStall stall(1);
    EXPECT_EQ(stall.Previous(), 20);
    const std::string reason = " Error: " + EasyText(CURLE_OPERATION_TIMEDOUT);
    for (const bool asynchronous : {false, true}) {
        HttpPost post(server.Url("silent=1"), asynchronous, nullptr);
        post.AddStringData("a", "b");
        std::string reply;
        const std::string thrown = test::ThrownMessage([&] { PerformSteps(post, reply, c_StalledPostSeconds); });
        EXPECT_EQ(thrown, (asynchronous ? "Error performing curl_multi_perform()." : "Error calling curl_easy_perform().") +
                              reason);
    }
}

} // namespace
} // namespace zyn
