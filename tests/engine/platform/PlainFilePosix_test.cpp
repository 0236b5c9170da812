/*
 * Checks impl::PlainFilePosix against each kind of directory entry: a file, an empty file, links
 * to a file, a folder and nothing, a FIFO, a folder and a missing name. IsLink, GetSize and Read
 * must agree on each one, and every refusal must carry its own reason.
 */
#include "engine/platform/PlainFilePosix.h"

#include "support/TempFolder.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace zyn {
namespace {

using impl::PlainFilePosix;
using test::SystemText;
using test::ThrownMessage;

// Read fills the vector or throws, and maxBytes is the most it may accept. The string lets the
// cases compare contents and thrown messages as text.
std::string ReadText(const std::string & path, std::uint64_t maxBytes)
{
    std::vector<unsigned char> bytes;
    PlainFilePosix::Read(path, maxBytes, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// Each kind of entry as it is examined and read: only a regular file is, and only up to the
// limit; a link counts as a link whatever it points to, and a FIFO is refused without
// waiting for a writer.
TEST(PlainFilePosixTest, OnlyRegularFilesAreReadAndNoLinkIsFollowed)
{
    const test::TempFolder folder;
    test::WriteFileBytes(folder / "plain.txt", "plain");
    test::WriteFileBytes(folder / "empty.txt", "");
    ASSERT_EQ(::symlink((folder / "plain.txt").c_str(), (folder / "file-link").c_str()), 0);
    ASSERT_EQ(::symlink(folder.Path().c_str(), (folder / "folder-link").c_str()), 0);
    ASSERT_EQ(::symlink((folder / "nowhere").c_str(), (folder / "dangling-link").c_str()), 0);
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((folder / "sub").c_str(), 0700), 0);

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
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / c.name;
        EXPECT_EQ(PlainFilePosix::IsLink(path), c.link);
        // Starts at 99, a size no case has, so a regular file whose size GetSize failed to write
        // would show.
        std::uint64_t size = 99;
        EXPECT_EQ(PlainFilePosix::GetSize(path, size), c.regular);
        if (c.regular) {
            EXPECT_EQ(size, c.read.size());
            EXPECT_EQ(ReadText(path, c.read.size()), c.read);
        } else {
            // Every refusal reads Error reading file "path". followed by the reason. Any link,
            // even one to a real file, gives the system's ELOOP text, and the FIFO fails with the
            // not-regular text instead of blocking for a writer.
            EXPECT_EQ(ThrownMessage([&] { ReadText(path, 100); }), "Error reading file \"" + path + "\". " + c.read);
        }
    }
    // The 5-byte file read with a limit of 4 is refused whole rather than cut short. The loop
    // above read each regular file with a limit equal to its size, 5 and 0, and succeeded, so the
    // limit may equal the size.
    EXPECT_EQ(ThrownMessage([&] { ReadText(folder / "plain.txt", 4); }),
        "Error reading file \"" + (folder / "plain.txt") + "\". It holds more than 4 bytes.");
}

} // namespace
} // namespace zyn
