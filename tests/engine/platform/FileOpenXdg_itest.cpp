// Opens files, folders and pages through a recording double of xdg-open first on PATH.
#include "engine/shell/FileOpen.h"

#include "support/RecordingPrograms.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zyn {
namespace {

using ::testing::ElementsAre;

// The fixture registers a recording xdg-open for every test; programs.Arguments then reports the
// arguments it was started with, and WasStarted whether it ran at all.
class FileOpenXdgTest : public ::testing::Test {
protected:
    FileOpenXdgTest() { programs.Add("xdg-open"); }

    test::RecordingPrograms programs;
    test::TempFolder folder;
    FileOpen & opener = FileOpen::Instance();
};

TEST_F(FileOpenXdgTest, AFileIsHandedOnAsOneArgument)
{
    // Blanks and both kinds of quotes in the name must reach xdg-open as a single, unchanged
    // argument.
    const std::string path = folder / "a file 'with' \"quotes\".txt";
    test::WriteFileBytes(path, "x");
    opener.OpenFile(path, nullptr);
    EXPECT_THAT(programs.Arguments("xdg-open"), ElementsAre(path));
}

TEST_F(FileOpenXdgTest, ExploringAPathOpensTheFolderThatHoldsIt)
{
    // The path itself need not exist; the folder holding it, here the temp folder, is what gets
    // opened.
    opener.ExploreFolder(folder / "whatever.log", nullptr);
    EXPECT_THAT(programs.Arguments("xdg-open"), ElementsAre(folder.Path()));
}

TEST_F(FileOpenXdgTest, AnAddressWithBlanksAndQuotesReachesTheOpenerUnchanged)
{
    // Shell metacharacters must not be interpreted: the recorded argument has to equal the input
    // byte for byte.
    const std::string url = "https://example.org/a b?q=\"x\"&r='y'; rm -rf $HOME `id`";
    opener.OpenURL(url, nullptr);
    EXPECT_THAT(programs.Arguments("xdg-open"), ElementsAre(url));
}

TEST_F(FileOpenXdgTest, OnlyWebAndMailAddressesOpenAsUrls)
{
    const std::string script = folder / "run.sh";
    test::WriteFileBytes(script, "#!/bin/sh\n");
    // A plain path, a file: address, a javascript: address and an empty string each throw before
    // xdg-open starts; the upper-case MAILTO address is accepted, so the scheme check ignores
    // case.
    for (const std::string & target : {script, "file://" + script, std::string("javascript:alert(1)"), std::string("")}) {
        EXPECT_NE(test::ThrownMessage([&] { opener.OpenURL(target, nullptr); }), "(nothing thrown)") << target;
    }
    EXPECT_FALSE(programs.WasStarted("xdg-open"));
    opener.OpenURL("MAILTO:someone@example.org", nullptr);
    EXPECT_THAT(programs.Arguments("xdg-open"), ElementsAre("MAILTO:someone@example.org"));
}

TEST_F(FileOpenXdgTest, MissingTargetsAndAMissingOpenerNameTheReason)
{
    // A missing file and a missing parent folder give different messages, and neither one starts
    // xdg-open.
    EXPECT_EQ(test::ThrownMessage([&] { opener.OpenFile(folder / "none.txt", nullptr); }),
        "The specified file was not found.");
    EXPECT_EQ(test::ThrownMessage([&] { opener.OpenFile(folder / "none/x.txt", nullptr); }),
        "The specified path was not found.");
    EXPECT_EQ(test::ThrownMessage([&] { opener.ExploreFolder(folder / "none/x.txt", nullptr); }),
        "The specified path was not found.");
    EXPECT_FALSE(programs.WasStarted("xdg-open"));

    // This is the missing-opener case of the test's name: with empty in place, OpenURL throws a
    // generic failure rather than a file or path message.
    test::RecordingPrograms empty(false);
    EXPECT_EQ(test::ThrownMessage([&] { opener.OpenURL("http://example.org", nullptr); }),
        "Failed to process operation.");
}

} // namespace
} // namespace zyn
