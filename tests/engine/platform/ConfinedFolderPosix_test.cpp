#include "engine/platform/ConfinedFolderPosix.h"
#include "engine/platform/PlainFilePosix.h"

#include "support/ChildRun.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zyn {
namespace {

using impl::ConfinedFolderPosix;
using impl::PlainFilePosix;
using test::SystemText;
using test::ThrownMessage;

std::string ReadText(const ConfinedFolderPosix & folder, const std::string & name, std::uint64_t maxBytes)
{
    std::vector<unsigned char> bytes;
    folder.ReadFile(name, maxBytes, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// Each kind of entry as it is examined and read: only a regular file with no other name is,
// and only up to the limit; a link counts as a link whatever it points to, a FIFO is refused
// without waiting for a writer, and a hard link, whose other name may lie anywhere, is
// refused too. A name that is not one entry of the folder reaches nothing outside it.
TEST(ConfinedFolderPosixTest, OnlyRegularFilesAreReadAndNoLinkIsFollowed)
{
    const test::TempFolder root;
    const test::TempFolder outside;
    const std::string path = root / "folder";
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    const std::string outsideFile = outside / "secret.txt";
    test::WriteFileBytes(outsideFile, "secret");
    test::WriteFileBytes(path + "/plain.txt", "plain");
    test::WriteFileBytes(path + "/empty.txt", "");
    ASSERT_EQ(::symlink((path + "/plain.txt").c_str(), (path + "/file-link").c_str()), 0);
    ASSERT_EQ(::symlink(path.c_str(), (path + "/folder-link").c_str()), 0);
    ASSERT_EQ(::symlink((path + "/nowhere").c_str(), (path + "/dangling-link").c_str()), 0);
    ASSERT_EQ(::mkfifo((path + "/pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((path + "/sub").c_str(), 0700), 0);
    test::WriteFileBytes(path + "/sub/inner.txt", "inner");
    const bool hardLinked = ::link(outsideFile.c_str(), (path + "/hard-link").c_str()) == 0;
    const ConfinedFolderPosix folder(root.Path(), path);
    ASSERT_TRUE(folder.IsFound());

    struct Case {
        const char * name;
        bool link;
        bool regular;
        std::string read;
    };
    const std::string notRegular = "It is not a regular file.";
    const Case cases[] = {
        {"plain.txt", false, true, "plain"},
        {"empty.txt", false, true, ""},
        {"file-link", true, false, SystemText(ELOOP)},
        {"folder-link", true, false, SystemText(ELOOP)},
        {"dangling-link", true, false, SystemText(ELOOP)},
        {"pipe", false, false, notRegular},
        {"sub", false, false, notRegular},
        {"missing", false, false, SystemText(ENOENT)},
        {"hard-link", false, false, "It has another name as well (a hard link), which may lie outside its folder."},
        {"sub/inner.txt", false, false, SystemText(ENOENT)},
        {"..", false, false, SystemText(ENOENT)},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        if (c.name == std::string("hard-link") && !hardLinked) {
            ADD_FAILURE() << "no hard link could be made in " << path;
            continue;
        }
        EXPECT_EQ(PlainFilePosix::IsLink(folder.GetFilePath(c.name)), c.link);
        std::uint64_t size = 99;
        EXPECT_EQ(folder.GetFileSize(c.name, size), c.regular);
        if (c.regular) {
            EXPECT_EQ(size, c.read.size());
            EXPECT_EQ(ReadText(folder, c.name, c.read.size()), c.read);
        } else {
            EXPECT_EQ(ThrownMessage([&] { ReadText(folder, c.name, 100); }),
                "Error reading file \"" + folder.GetFilePath(c.name) + "\". " + c.read);
        }
    }
    EXPECT_EQ(ThrownMessage([&] { ReadText(folder, "plain.txt", 4); }),
        "Error reading file \"" + (path + "/plain.txt") + "\". It holds more than 4 bytes.");
    EXPECT_EQ(test::ReadFileBytes(outsideFile), "secret");
}

// The way from the root down to the folder: a link at any step below the root is named and
// refused, whatever it points to; a folder outside the root is refused; a missing step is no
// failure but a folder with no files. The root itself, and any folder above it, may be a link:
// the root is the folder it leads to.
TEST(ConfinedFolderPosixTest, ALinkOnTheWayFromTheRootIsRefused)
{
    const test::TempFolder top;
    const test::TempFolder outside;
    std::filesystem::create_directories(outside / "Leaf");
    test::WriteFileBytes(outside / "Leaf/secret.txt", "secret");
    test::WriteFileBytes(outside / "Leaf/run.log", "run");
    const std::string root = top / "home/Company/Game";
    std::filesystem::create_directories(root + "/Logs/Leaf");
    test::WriteFileBytes(root + "/Logs/Leaf/run.log", "run");
    ASSERT_EQ(::symlink((top / "home").c_str(), (top / "linked-home").c_str()), 0);
    ASSERT_EQ(::symlink(outside.Path().c_str(), (root + "/Linked").c_str()), 0);
    ASSERT_EQ(::symlink(outside.Path().c_str(), (top / "home/Company/LinkedGame").c_str()), 0);
    test::WriteFileBytes(root + "/File", "a file where a folder should be");

    const std::string link = "It is a symbolic link.";
    const std::string outsideRoot = "It does not lie inside \"" + root + "\".";
    const struct {
        std::string root;
        std::string path;
        std::string error;
        bool found;
    } cases[] = {
        {root, root + "/Logs/Leaf", "", true},
        {top / "linked-home/Company/Game", top / "linked-home/Company/Game/Logs/Leaf", "", true},
        {root, root + "//Logs/./Leaf/", "", true},
        {root, root + "/Missing/Leaf", "", false},
        {root, root + "/Linked/Leaf", "Error opening folder \"" + root + "/Linked\". " + link, false},
        {root, root + "/Linked", "Error opening folder \"" + root + "/Linked\". " + link, false},
        {top / "home/Company/LinkedGame", top / "home/Company/LinkedGame/Leaf", "", true},
        {root, root + "/File/Leaf", "Error opening folder \"" + root + "/File\". " + SystemText(ENOTDIR), false},
        {root, root + "/../LinkedGame/Leaf",
         "Error opening folder \"" + root + "/../LinkedGame/Leaf\". " + outsideRoot, false},
        {root, outside / "Leaf", "Error opening folder \"" + (outside / "Leaf") + "\". " + outsideRoot, false},
        {root, root + "Twin/Leaf", "Error opening folder \"" + root + "Twin/Leaf\". " + outsideRoot, false},
        {root, root, "Error opening folder \"" + root + "\". " + outsideRoot, false},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.path);
        std::unique_ptr<ConfinedFolderPosix> folder;
        EXPECT_EQ(ThrownMessage([&] { folder = std::make_unique<ConfinedFolderPosix>(c.root, c.path); }),
            c.error.empty() ? "(nothing thrown)" : c.error);
        if (c.error.empty()) {
            ASSERT_TRUE(folder);
            EXPECT_EQ(folder->IsFound(), c.found);
            std::uint64_t size = 0;
            EXPECT_EQ(folder->GetFileSize("run.log", size), c.found);
        }
    }
}

// A folder below the root where something is mounted (a folder elsewhere bound there), at the
// folder itself or on the way to it, is refused: what is there lies outside the root, whose
// own folders beside it are found as ever.
TEST(ConfinedFolderPosixTest, AMountOnTheWayFromTheRootIsRefused)
{
    const test::TempFolder top;
    const std::string outside = top / "outside";
    std::filesystem::create_directories(outside + "/Leaf");
    test::WriteFileBytes(outside + "/Leaf/run.log", "outside the root");
    const std::string root = top / "home/Game";
    for (const char * folder : {"/Logs/Previous", "/Mounted", "/Logs/Current"}) {
        std::filesystem::create_directories(root + folder);
    }
    test::WriteFileBytes(root + "/Logs/Current/run.log", "the root's");
    const std::string answer = test::RunInAChild(test::OwnMounts, [&] {
        for (const char * place : {"/Logs/Previous", "/Mounted"}) {
            const std::string failure = test::Bind(outside, root + place);
            if (!failure.empty()) {
                return "skipped: " + failure;
            }
        }
        std::string said;
        for (const char * path : {"/Logs/Previous", "/Mounted/Leaf", "/Logs/Current"}) {
            said += ThrownMessage([&] {
                const ConfinedFolderPosix folder(root, root + path);
                said += folder.IsFound() ? ReadText(folder, "run.log", 100) + " " : "not found ";
            }) + "\n";
        }
        return said;
    });
    if (answer.rfind("skipped: ", 0) == 0) {
        GTEST_SKIP() << answer;
    }
    const std::string mounted = "It is a folder where something else is mounted.";
    EXPECT_EQ(answer, "Error opening folder \"" + root + "/Logs/Previous\". " + mounted + "\n" +
                          "Error opening folder \"" + root + "/Mounted\". " + mounted + "\n" +
                          "the root's (nothing thrown)\n");
}

} // namespace
} // namespace zyn
