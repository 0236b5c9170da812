/*
 * Tests of the FileSystem singleton on POSIX, each run against a fresh temporary folder. They
 * cover attribute queries, folder creation, sorted listings and extension lookup, plus the
 * non-throwing regular-file and stamp checks. They also cover tree removal that never follows
 * links and needs few descriptors, and move, copy and non-ASCII names. Helpers turn an enumeration
 * into a vector of Listed entries that can be compared, and switch the working folder for a scope
 * so relative paths can be tried. Expected error texts join the engine's prefix with SystemText of
 * an errno.
 */
#include "engine/runtime/CharConv.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FileSystem.h"

#include "support/HangGuard.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <vector>

namespace zyn {
namespace {

using test::ReadFileBytes;
using test::SystemText;
using test::ThrownMessage;
using test::WriteFileBytes;

// Uses lstat, so a link to a folder does not count; only a real folder at path does.
bool IsFolder(const std::string & path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// One enumerated entry copied out of DirectoryEntry, with equality and printing so gtest can
// compare and show whole listings.
struct Listed {
    std::string name;
    std::string path;
    bool directory;
    bool hidden;
    bool operator==(const Listed & other) const
    {
        return name == other.name && path == other.path && directory == other.directory && hidden == other.hidden;
    }
};

std::ostream & operator<<(std::ostream & out, const Listed & entry)
{
    return out << entry.path << (entry.directory ? " dir" : "") << (entry.hidden ? " hidden" : "");
}

// Calls GetNext until it returns false, then once more to check that an exhausted enumerator stays
// exhausted.
std::vector<Listed> List(const std::string & path)
{
    RefCounterPtr<DirectoryEnumerator> enumerator;
    FileSystem::Instance().EnumerateFolder(path, enumerator);
    std::vector<Listed> result;
    RefCounterPtr<DirectoryEntry> entry;
    while (enumerator->GetNext(entry)) {
        result.push_back({entry->m_Name, entry->m_Path, entry->m_IsDirectory, entry->m_IsHidden});
    }
    EXPECT_FALSE(enumerator->GetNext(entry));
    return result;
}

// Runs the test body inside a folder, for relative paths.
class WorkingFolder {
public:
    // Saves the current folder and changes into path, and the destructor changes back, so a
    // relative-path check runs inside a block that holds one. Failures are EXPECTs, so a failed
    // chdir lets the test continue in the old folder.
    explicit WorkingFolder(const std::string & path)
    {
        char buffer[PATH_MAX];
        EXPECT_NE(::getcwd(buffer, sizeof(buffer)), nullptr);
        m_Old = buffer;
        EXPECT_EQ(::chdir(path.c_str()), 0);
    }
    ~WorkingFolder()
    {
        EXPECT_EQ(::chdir(m_Old.c_str()), 0);
    }

private:
    std::string m_Old;
};

class FileSystemTest : public testing::Test {
protected:
    FileSystem & m_Fs = FileSystem::Instance();
    test::TempFolder m_Folder;
};

TEST_F(FileSystemTest, AttributesOfMissingAndPresentPaths)
{
    const std::string missing = m_Folder / "missing";
    // A missing path is simply absent to IsExist, while IsDirectory and IsHidden throw with
    // ENOENT; removing a missing file or folder is no error.
    EXPECT_FALSE(m_Fs.IsExist(missing));
    const std::string attributesError =
        "Error getting file or directory attributes \"" + missing + "\". " + SystemText(ENOENT);
    EXPECT_EQ(ThrownMessage([&] { m_Fs.IsDirectory(missing); }), attributesError);
    EXPECT_EQ(ThrownMessage([&] { m_Fs.IsHidden(missing); }), attributesError);
    EXPECT_NO_THROW(m_Fs.RemoveFile(missing));
    EXPECT_NO_THROW(m_Fs.RemoveFolder(missing));

    WriteFileBytes(m_Folder / ".rc", "x");
    EXPECT_TRUE(m_Fs.IsExist(m_Folder / ".rc"));
    // A leading dot makes a name hidden; the temp folder itself is not hidden.
    EXPECT_TRUE(m_Fs.IsHidden(m_Folder / ".rc"));
    EXPECT_FALSE(m_Fs.IsDirectory(m_Folder / ".rc"));
    EXPECT_TRUE(m_Fs.IsDirectory(m_Folder.Path()));
    EXPECT_FALSE(m_Fs.IsHidden(m_Folder.Path()));
    m_Fs.RemoveFile(m_Folder / ".rc");
    EXPECT_FALSE(m_Fs.IsExist(m_Folder / ".rc"));
}

TEST_F(FileSystemTest, CreateFolderMakesEveryMissingLevel)
{
    // Absolute: the empty prefix before the first "/" is not a folder to make.
    const std::string deep = m_Folder / "a/b\\c/d";
    // The single backslash in b\c is part of a name, not a separator: lstat finds a folder whose
    // name is exactly b\c.
    m_Fs.CreateFolder(deep);
    EXPECT_TRUE(IsFolder(m_Folder / "a/b\\c/d"));
    EXPECT_TRUE(IsFolder(m_Folder / "a/b\\c"));
    // Repeating the call on a tree that already exists, and passing a trailing separator, both
    // succeed without throwing.
    m_Fs.CreateFolder(deep);
    m_Fs.CreateFolder(m_Folder / "a/b/");
    EXPECT_TRUE(IsFolder(m_Folder / "a/b"));
    {
        WorkingFolder inside(m_Folder.Path());
        // A relative path is created under the working folder.
        m_Fs.CreateFolder("x/y/z");
    }
    EXPECT_TRUE(IsFolder(m_Folder / "x/y/z"));

    WriteFileBytes(m_Folder / "file", "");
    // When one level exists as a file, the error names the first folder that could not be made
    // (file/sub) and the file standing in its way.
    EXPECT_EQ(ThrownMessage([&] { m_Fs.CreateFolder(m_Folder / "file/sub/deeper"); }),
        "Error creating directory \"" + m_Folder / "file/sub" + "\". Its folder \"" + m_Folder / "file" +
            "\" is a file, not a folder.");
}

TEST_F(FileSystemTest, ListingsAreSortedWithoutDotEntries)
{
    // An empty folder lists nothing, so "." and ".." are never returned.
    EXPECT_TRUE(List(m_Folder.Path()).empty());
    WriteFileBytes(m_Folder / "b.txt", "");
    WriteFileBytes(m_Folder / "Apple", "");
    WriteFileBytes(m_Folder / "apple", "");
    WriteFileBytes(m_Folder / ".hidden", "");
    WriteFileBytes(m_Folder / "_under", "");
    m_Fs.CreateFolder(m_Folder / "Zeta");
    // base ends with a separator, so each expected entry path holds a double separator. After
    // lower-casing, '.' (46) sorts before '_' (95), which sorts before 'a' (97), so _under
    // precedes Apple. Plain byte order would instead put Apple and Zeta (65 and 90) before it.
    const std::string base = m_Folder.Path() + "/";
    // Lower-cased bytes decide; names equal but for case keep byte order ("A" before "a").
    const std::vector<Listed> expected = {
        {".hidden", base + "/.hidden", false, true},
        {"_under", base + "/_under", false, false},
        {"Apple", base + "/Apple", false, false},
        {"apple", base + "/apple", false, false},
        {"b.txt", base + "/b.txt", false, false},
        {"Zeta", base + "/Zeta", true, false},
    };
    // A trailing separator stays in the entry paths (folder//name).
    EXPECT_EQ(List(base), expected);
    // Without a trailing separator the path is joined with a single one; index 5 is Zeta, the last
    // name in sorted order.
    EXPECT_EQ(List(m_Folder.Path())[5].path, m_Folder / "Zeta");

    RefCounterPtr<DirectoryEnumerator> enumerator;
    EXPECT_EQ(ThrownMessage([&] { m_Fs.EnumerateFolder(m_Folder / "none", enumerator); }),
        "Error enumerating directory \"" + m_Folder / "none" + "\". " + SystemText(ENOENT));
}

TEST_F(FileSystemTest, FindExtensionCompletesNamesOfTheWantedKind)
{
    m_Fs.CreateFolder(m_Folder / "img/logo.d");
    // The first flag admits files and the second folders: with only the folder logo.d present,
    // files alone give nothing and folders alone give d.
    EXPECT_EQ(m_Fs.FindExtension(m_Folder / "img/logo", true, false), "");
    EXPECT_EQ(m_Fs.FindExtension(m_Folder / "img/logo", false, true), "d");
    WriteFileBytes(m_Folder / "img/logo.png", "");
    WriteFileBytes(m_Folder / "img/LOGO.Jpg", "");
    WriteFileBytes(m_Folder / "img/logos.png", "");
    // Matching ignores case, logos.png is passed over because its stem differs, and the extension
    // comes back in its stored case. Both answers are the match that sorts first lower-cased:
    // logo.d, then LOGO.Jpg, then logo.png.
    EXPECT_EQ(m_Fs.FindExtension(m_Folder / "img/logo", true, false), "Jpg");
    EXPECT_EQ(m_Fs.FindExtension(m_Folder / "img/Logo", true, true), "d");
    // Admitting neither kind finds nothing, and a missing folder gives an empty answer instead of
    // an exception.
    EXPECT_EQ(m_Fs.FindExtension(m_Folder / "img/logo", false, false), "");
    EXPECT_EQ(m_Fs.FindExtension(m_Folder / "none/logo", true, true), "");
    {
        WorkingFolder inside(m_Folder / "img");
        // A relative stem is looked up in the working folder.
        EXPECT_EQ(m_Fs.FindExtension("logos", true, false), "png");
    }
}

// The resource lookup asks these of every candidate path, so they answer false instead of
// throwing, and follow links as opening the file would.
TEST_F(FileSystemTest, RegularFilesAndStampsAnswerWithoutThrowing)
{
    m_Fs.CreateFolder(m_Folder / "folder");
    WriteFileBytes(m_Folder / "file", "x");
    ASSERT_EQ(::symlink((m_Folder / "file").c_str(), (m_Folder / "link").c_str()), 0);
    ASSERT_EQ(::symlink((m_Folder / "nowhere").c_str(), (m_Folder / "dangling").c_str()), 0);
    const struct {
        const char * name;
        bool regular;
        bool stamped;
    } cases[] = {
        {"file", true, true},     {"link", true, true},      {"folder", false, true},
        {"missing", false, false}, {"dangling", false, false}, {"file/below", false, false},
    };
    // The link follows through to the file, so it counts as regular. A folder has a stamp but is
    // not regular. The dangling link, the missing name and a path through a file all give false
    // for both checks without throwing.
    for (const auto & entry : cases) {
        SCOPED_TRACE(entry.name);
        std::int64_t stamp = -1;
        EXPECT_EQ(m_Fs.IsRegularFile(m_Folder / entry.name), entry.regular);
        EXPECT_EQ(m_Fs.GetModificationStamp(m_Folder / entry.name, stamp), entry.stamped);
    }

    // Access and modification times are both set to the same second and nanoseconds. The stamp is
    // whole nanoseconds since the epoch: 1700000000 × 10^9 + 123456789.
    const timespec times[2] = {{1700000000, 123456789}, {1700000000, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (m_Folder / "folder").c_str(), times, 0), 0);
    std::int64_t stamp = 0;
    ASSERT_TRUE(m_Fs.GetModificationStamp(m_Folder / "folder", stamp));
    EXPECT_EQ(stamp, 1700000000123456789);
}

// Removing a tree must take away a link into another tree, never what it points to.
TEST_F(FileSystemTest, RemoveFolderRemovesLinksNotTheirTargets)
{
    m_Fs.CreateFolder(m_Folder / "keep/inner");
    WriteFileBytes(m_Folder / "keep/inner/precious", "data");
    m_Fs.CreateFolder(m_Folder / "tree/sub");
    WriteFileBytes(m_Folder / "tree/sub/f", "");
    WriteFileBytes(m_Folder / "tree/.h", "");
    // tree/link points at keep, which must survive the removal, and the dangling link must be
    // removable too.
    ASSERT_EQ(::symlink((m_Folder / "keep").c_str(), (m_Folder / "tree/link").c_str()), 0);
    ASSERT_EQ(::symlink((m_Folder / "nowhere").c_str(), (m_Folder / "tree/dangling").c_str()), 0);
    ASSERT_EQ(::symlink((m_Folder / "keep").c_str(), (m_Folder / "toplink").c_str()), 0);

    m_Fs.RemoveFolder(m_Folder / "tree");
    EXPECT_FALSE(m_Fs.IsExist(m_Folder / "tree"));
    // Removing a path that is itself a link to a folder removes only the link; keep and its file
    // are checked afterwards.
    m_Fs.RemoveFolder(m_Folder / "toplink");
    EXPECT_FALSE(m_Fs.IsExist(m_Folder / "toplink"));
    EXPECT_EQ(ReadFileBytes(m_Folder / "keep/inner/precious"), "data");
}

// A tree is removed by walking each folder once, by its handle: a chain of 3,000 folders, with
// files, links and FIFOs at its levels, goes in a process that may open only a few more
// descriptors than it holds, and nothing that a link in it points to is touched. (A walk
// that reached each entry by its path from the top would open every folder on the way again
// for every entry: the hang guard, far above this walk's time, stops that.)
TEST_F(FileSystemTest, RemoveFolderWalksADeepChainOnceWithFewDescriptors)
{
    constexpr int c_Depth = 3000;
    m_Fs.CreateFolder(m_Folder / "keep");
    WriteFileBytes(m_Folder / "keep/precious", "data");
    m_Fs.CreateFolder(m_Folder / "chain");
    // The chain is built one level at a time through directory descriptors. The deepest level's
    // full path runs to about 6,000 characters, more than PATH_MAX on Linux, so it could not be
    // built by path.
    int folder = ::open((m_Folder / "chain").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    for (int level = 0; level < c_Depth; ++level) {
        // Levels 0, 500, 1000, 1500, 2000 and 2500 each also get a link to keep, a FIFO, an empty
        // file and an empty side folder.
        if (level % 500 == 0) {
            ASSERT_EQ(::symlinkat((m_Folder / "keep").c_str(), folder, "link"), 0);
            ASSERT_EQ(::mkfifoat(folder, "fifo", 0600), 0);
            const int file = ::openat(folder, "file", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            ASSERT_GE(file, 0);
            ::close(file);
            ASSERT_EQ(::mkdirat(folder, "side", 0700), 0);
        }
        ASSERT_EQ(::mkdirat(folder, "d", 0700), 0);
        // The next level is opened before the current descriptor is closed, so at most two chain
        // descriptors are open at once.
        const int next = ::openat(folder, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(folder);
        folder = next;
        ASSERT_GE(folder, 0);
    }
    ::close(folder);

    // The removal runs in a forked child so that the lowered descriptor limit and the alarm affect
    // only that process. The child ends with _exit, so gtest and atexit work never run a second
    // time.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(static_cast<unsigned>(test::HangGuardSeconds(30)));
        int open = 0;
        // Counts the descriptors listed in /proc/self/fd and sets both the soft and hard limits to
        // that count plus eight, so the removal has only a handful of new descriptors to work
        // with.
        for (const auto & entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            (void)entry;
            ++open;
        }
        const rlimit few{static_cast<rlim_t>(open + 8), static_cast<rlim_t>(open + 8)};
        ::setrlimit(RLIMIT_NOFILE, &few);
        try {
            // The message of any Exception goes to stderr and the child exits with 1; success
            // exits with 0.
            FileSystem::Instance().RemoveFolder(m_Folder / "chain");
        } catch (const Exception & failure) {
            (void)!::write(2, failure.GetErrorMessage().data(), failure.GetErrorMessage().size());
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A normal exit with status 0 means the whole chain was removed within the limits, after which
    // the chain must be gone and keep/precious untouched.
    EXPECT_TRUE(WIFEXITED(status)) << "ended by the hang guard: " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(m_Fs.IsExist(m_Folder / "chain"));
    EXPECT_EQ(ReadFileBytes(m_Folder / "keep/precious"), "data");
}

TEST_F(FileSystemTest, MoveNeverReplacesAnExistingTarget)
{
    WriteFileBytes(m_Folder / "a", "A");
    WriteFileBytes(m_Folder / "b", "B");
    const std::string from = m_Folder / "a";
    const std::string to = m_Folder / "b";
    // Moving onto an existing file fails with EEXIST and leaves both files as they were; moving to
    // a free name, or moving a folder with its contents, succeeds.
    EXPECT_EQ(ThrownMessage([&] { m_Fs.Move(from, to); }),
        "Error moving file or directory from \"" + from + "\" to \"" + to + "\". " + SystemText(EEXIST));
    EXPECT_EQ(ReadFileBytes(from), "A");
    EXPECT_EQ(ReadFileBytes(to), "B");

    m_Fs.Move(from, m_Folder / "c");
    EXPECT_FALSE(m_Fs.IsExist(from));
    EXPECT_EQ(ReadFileBytes(m_Folder / "c"), "A");
    m_Fs.CreateFolder(m_Folder / "d/e");
    m_Fs.Move(m_Folder / "d", m_Folder / "f");
    EXPECT_TRUE(IsFolder(m_Folder / "f/e"));
    EXPECT_EQ(ThrownMessage([&] { m_Fs.Move(m_Folder / "none", m_Folder / "g"); }),
        "Error moving file or directory from \"" + m_Folder / "none" + "\" to \"" + m_Folder / "g" + "\". "
            + SystemText(ENOENT));
}

TEST_F(FileSystemTest, CopyFileHonoursOverwrite)
{
    WriteFileBytes(m_Folder / "a", "new");
    WriteFileBytes(m_Folder / "b", "old");
    const std::string from = m_Folder / "a";
    const std::string to = m_Folder / "b";
    // Without overwrite an existing target is refused with EEXIST. With it the content is
    // replaced, and no leftover .tmp file may remain beside the target.
    EXPECT_EQ(ThrownMessage([&] { m_Fs.CopyFile(from, to, false); }),
        "Error copying file from \"" + from + "\" to \"" + to + "\". " + SystemText(EEXIST));
    EXPECT_EQ(ReadFileBytes(to), "old");
    m_Fs.CopyFile(from, to, true);
    EXPECT_EQ(ReadFileBytes(to), "new");
    EXPECT_FALSE(m_Fs.IsExist(to + ".tmp"));

    const std::string missing = m_Folder / "missing";
    // A missing source fails with the stream-open message nested after the copy prefix, and the
    // existing target keeps its content.
    EXPECT_EQ(ThrownMessage([&] { m_Fs.CopyFile(missing, to, true); }),
        "Error copying file from \"" + missing + "\" to \"" + to + "\". Error opening stream \"" + missing + "\". "
            + SystemText(ENOENT));
    EXPECT_EQ(ReadFileBytes(to), "new");
}

TEST_F(FileSystemTest, CopyCopiesTreesButNotIntoThemselves)
{
    m_Fs.CreateFolder(m_Folder / "src/a/b");
    WriteFileBytes(m_Folder / "src/top", "1");
    WriteFileBytes(m_Folder / "src/a/b/deep", "2");
    m_Fs.CreateFolder(m_Folder / "src/empty");
    // Copying a folder creates the missing levels of the target (dst/x) and copies files, nested
    // folders and empty folders.
    m_Fs.Copy(m_Folder / "src", m_Folder / "dst/x", false);
    EXPECT_EQ(ReadFileBytes(m_Folder / "dst/x/top"), "1");
    EXPECT_EQ(ReadFileBytes(m_Folder / "dst/x/a/b/deep"), "2");
    EXPECT_TRUE(IsFolder(m_Folder / "dst/x/empty"));

    m_Fs.Copy(m_Folder / "src/top", m_Folder / "single/dir/top2", false);
    EXPECT_EQ(ReadFileBytes(m_Folder / "single/dir/top2"), "1");

    const std::string missing = m_Folder / "missing";
    // A missing source fails in the attribute lookup, before anything is copied.
    EXPECT_EQ(ThrownMessage([&] { m_Fs.Copy(missing, m_Folder / "t", false); }),
        "Error getting file or directory attributes \"" + missing + "\". " + SystemText(ENOENT));

    // A target below the source, the source itself, and a path that reaches into the source
    // through .. are each refused with the same message, and nothing is created.
    for (const std::string & target : {m_Folder / "src/a/copy", m_Folder / "src", m_Folder / "dst/../src/new"}) {
        EXPECT_EQ(ThrownMessage([&] { m_Fs.Copy(m_Folder / "src", target, false); }),
            "Error copying file from \"" + m_Folder / "src" + "\" to \"" + target
                + "\". The target lies inside the source.");
    }
    EXPECT_FALSE(m_Fs.IsExist(m_Folder / "src/a/copy"));
    // A name that merely begins like the source is no subfolder of it.
    m_Fs.Copy(m_Folder / "src", m_Folder / "src2", false);
    EXPECT_EQ(ReadFileBytes(m_Folder / "src2/top"), "1");
}

TEST_F(FileSystemTest, NonAsciiNamesRoundTrip)
{
    const std::string name = "Gr\xC3\xB6\xC3\x9F" "e-\xE6\x97\xA5\xE6\x9C\xAC-\xF0\x9F\x98\x80.txt";
    RefCounterPtr<OutputRandomAccessStream> output;
    m_Fs.OpenOutputStream(m_Folder / name, true, output);
    output->WriteString("u");
    output.Reset();
    // The name is written as UTF-8 bytes. Listing returns it byte for byte, converting to UTF-16
    // and back reproduces it, and the file opens under the round-tripped name.
    const std::vector<Listed> listed = List(m_Folder.Path());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, name);
    const std::u16string wide = CharConv::U8ToW(listed[0].name);
    EXPECT_EQ(wide.size(), 15u) << "the emoji is a surrogate pair";
    EXPECT_EQ(CharConv::WToU8(wide), name);
    EXPECT_EQ(ReadFileBytes(m_Folder / CharConv::WToU8(wide)), "u");
}

TEST_F(FileSystemTest, OpenOutputFileStreamSetsTheFailBitInsteadOfThrowing)
{
    std::ofstream good;
    // A file in an existing folder opens in append mode and takes the written line.
    OpenOutputFileStream(good, m_Folder / "log.txt", std::ios_base::app);
    EXPECT_TRUE(good.good());
    good << "line";
    good.close();
    EXPECT_EQ(ReadFileBytes(m_Folder / "log.txt"), "line");

    std::ofstream bad;
    // The folder none does not exist, so the open fails and is reported only through the stream's
    // state, which the caller must check.
    OpenOutputFileStream(bad, m_Folder / "none/log.txt", std::ios_base::trunc);
    EXPECT_TRUE(bad.fail());
}

} // namespace
} // namespace zyn
