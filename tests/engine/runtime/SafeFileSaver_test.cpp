/*
 * Tests SafeFileSaver::Save, which runs a caller's writer against an output stream and replaces
 * the target file with what was written, keeping the old file whole when the writer throws. The
 * tests cover replacement and kept file rights, system error messages, refusal of targets that are
 * not plain files, a temporary with its own random name, cleanup of stale temporaries, and zlib
 * output finished by the writer. Each test gets its own temporary folder, with save.dat as the
 * target and old contents that hold a NUL byte.
 */
#include "engine/runtime/Exception.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/SafeFileSaver.h"
#include "engine/runtime/ZlibStreamFactory.h"

#include "support/TempFolder.h"
#include "support/ThrownMessage.h"
#include "support/UnopenableFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace zyn {
namespace {

using test::ReadFileBytes;
using test::SystemText;
using test::ThrownMessage;
using test::WriteFileBytes;

// The names in a folder, sorted.
std::vector<std::string> Listing(const std::string & folder)
{
    std::vector<std::string> names;
    // directory_iterator gives no fixed order, so the names are sorted before comparing.
    for (const auto & entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class SafeFileSaverTest : public testing::Test {
protected:
    void ExpectOnlyTheOldFile()
    {
        EXPECT_EQ(ReadFileBytes(m_Path), m_Old);
        // The folder must hold save.dat alone: a failed save may leave no temporary behind.
        EXPECT_EQ(Listing(m_Folder.Path()), std::vector<std::string>{"save.dat"});
    }

    test::TempFolder m_Folder;
    const std::string m_Path = m_Folder / "save.dat";
    // The explicit length of 12 keeps the embedded NUL and the bytes after it, so the check proves
    // that data past a zero byte survives.
    const std::string m_Old = std::string("old\0contents", 12);
};

TEST_F(SafeFileSaverTest, SavesNewAndReplacesOldFiles)
{
    SafeFileSaver::Save(m_Path, [](OutputStream & out) { out.WriteString("first"); });
    EXPECT_EQ(ReadFileBytes(m_Path), "first");
    // A writer taking OutputRandomAccessStream may seek: "second!" followed by "S" written at
    // position 0 reads back as "Second!".
    SafeFileSaver::Save(m_Path, [](OutputRandomAccessStream & out) {
        out.WriteString("second!");
        out.SetPosition(0, RandomAccessOrigin::Begin);
        out.WriteString("S");
    });
    EXPECT_EQ(ReadFileBytes(m_Path), "Second!");
    EXPECT_EQ(Listing(m_Folder.Path()), std::vector<std::string>{"save.dat"});
    // A writer that writes nothing still replaces the file, which is then zero bytes long.
    SafeFileSaver::Save(m_Path, [](OutputStream &) {});
    EXPECT_EQ(ReadFileBytes(m_Path), "");

    // A private file stays private.
    ASSERT_EQ(::chmod(m_Path.c_str(), 0600), 0);
    SafeFileSaver::Save(m_Path, [](OutputStream & out) { out.WriteString("secret"); });
    struct stat info {};
    ASSERT_EQ(::stat(m_Path.c_str(), &info), 0);
    // Masking with 07777 drops the file-type bits; the 0600 rights set on the old file must carry
    // over to the new one.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(SafeFileSaverTest, AWriterFailingHalfWayLeavesTheOldFileWhole)
{
    WriteFileBytes(m_Path, m_Old);
    // One megabyte of 'n' is written before the throw, so the abandoned temporary holds real data
    // when the old file is checked.
    const std::vector<unsigned char> block(1 << 20, 'n');
    EXPECT_EQ(ThrownMessage([&] {
        SafeFileSaver::Save(m_Path, [&](OutputStream & out) {
            out.WriteBytes(block);
            // The same text comes back, so Save lets exceptions of this type through without
            // wrapping them.
            throw Exception("Error writing stream \"save.dat\". Simulated failure.");
        });
    }), "Error writing stream \"save.dat\". Simulated failure.");
    ExpectOnlyTheOldFile();

    // Foreign exceptions pass through as well.
    EXPECT_THROW(SafeFileSaver::Save(m_Path, [](OutputStream &) { throw std::runtime_error("x"); }),
        std::runtime_error);
    ExpectOnlyTheOldFile();
}

TEST_F(SafeFileSaverTest, SystemFailuresNameTheFileAndTheReason)
{
    // The folder "none" does not exist, so the error is ENOENT and the message gives the full path
    // and the system's text for it.
    const std::string noFolder = m_Folder / "none/save.dat";
    EXPECT_EQ(ThrownMessage([&] { SafeFileSaver::Save(noFolder, [](OutputStream &) {}); }),
        "Error saving file \"" + noFolder + "\". " + SystemText(ENOENT));

    // A folder in the way is no file to replace: it is refused before anything is written.
    FileSystem::Instance().CreateFolder(m_Path + "/inside");
    // The folder is refused with the full path in the message, and nothing is written: the listing
    // still shows only save.dat, and the folder keeps its contents.
    EXPECT_EQ(ThrownMessage([&] { SafeFileSaver::Save(m_Path, [](OutputStream & out) { out.WriteString("x"); }); }),
        "The file \"" + m_Path + "\" cannot be opened: It is a folder, not a file. It is kept as it is.");
    EXPECT_EQ(Listing(m_Folder.Path()), std::vector<std::string>{"save.dat"});
    EXPECT_TRUE(FileSystem::Instance().IsDirectory(m_Path + "/inside"));
}

// A file that is there but cannot be opened may still be whole: no save replaces it, and the
// refusal names it and says why. What is not there, or only a link to nothing, is no such file.
TEST_F(SafeFileSaverTest, AFileThatCannotBeOpenedIsNeverReplaced)
{
    // The reason expected below shows that this leaves a socket at the path.
    test::MakeUnopenableFile(m_Path);
    const std::string why = " cannot be opened: It is a socket, not a file. It is kept as it is.";
    bool written = false;
    try {
        SafeFileSaver::Save(m_Path, [&written](OutputStream &) { written = true; });
        ADD_FAILURE() << "saved over the file";
    } catch (const Exception & refusal) {
        EXPECT_EQ(refusal.GetErrorMessage(), "The file \"" + m_Path + "\"" + why);
        // GetErrorMessage gives the full path, while GetReason names only the file name.
        EXPECT_EQ(refusal.GetReason(), "The file \"save.dat\"" + why);
    }
    // The writer was never called: the refusal comes before any writing.
    EXPECT_FALSE(written);
    EXPECT_TRUE(test::IsUnopenableFile(m_Path));
    EXPECT_EQ(Listing(m_Folder.Path()), std::vector<std::string>{"save.dat"});

    std::filesystem::remove(m_Path);
    // A link to nothing, a missing file and a file in a missing folder all pass CheckReadable, and
    // Save then succeeds at the link's path.
    std::filesystem::create_symlink(m_Folder / "nowhere", m_Path);
    for (const std::string & path : {m_Path, m_Folder / "missing.dat", m_Folder / "none/missing.dat"}) {
        EXPECT_EQ(ThrownMessage([&] { SafeFileSaver::CheckReadable(path); }), "(nothing thrown)") << path;
    }
    SafeFileSaver::Save(m_Path, [](OutputStream & out) { out.WriteString("new"); });
    EXPECT_EQ(ReadFileBytes(m_Path), "new");
}

// The temporary file has a name of its own: files of the folder named like the old fixed
// temporary are never touched. New files get the rights that creating them would give.
TEST_F(SafeFileSaverTest, TheTemporaryFileNeverReplacesAnotherFile)
{
    // A file with a name like the fixed temporary's, save.dat.tmp, must come through the save
    // untouched.
    WriteFileBytes(m_Path + ".tmp", "a file of its own");
    // With umask 027, a new file created with 0666 gets 0640; the old mask is restored so that
    // later tests are unaffected.
    const mode_t mask = ::umask(027);
    SafeFileSaver::Save(m_Path, [](OutputStream & out) { out.WriteString("new"); });
    ::umask(mask);
    EXPECT_EQ(ReadFileBytes(m_Path + ".tmp"), "a file of its own");
    EXPECT_EQ(ReadFileBytes(m_Path), "new");
    EXPECT_EQ(Listing(m_Folder.Path()), (std::vector<std::string>{"save.dat", "save.dat.tmp"}));
    struct stat info {};
    ASSERT_EQ(::stat(m_Path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(SafeFileSaverTest, StaleTemporariesAreRemovedBelowAFolder)
{
    FileSystem::Instance().CreateFolder(m_Folder / "player/deeper");
    // Stale names end in ".tmp-" and six letters or digits, and are found at any depth below the
    // folder.
    const char * const stale[] = {"save.dat.tmp-Ab3xZ9", "player/doc.dat.tmp-000000", "player/deeper/x.tmp-zzzzzz"};
    // Kept names fail that pattern: no suffix, five or seven characters, an underscore, nothing
    // before ".tmp-", or no ".tmp-" at all.
    const char * const kept[] = {"save.dat.tmp", "keep.tmp-short", "keep.tmp-toolong1", "keep.tmp-ab_cde", ".tmp-abcdef",
                                 "player/deeper/x.dat"};
    for (const char * name : stale) {
        WriteFileBytes(m_Folder / name, "stale");
    }
    for (const char * name : kept) {
        WriteFileBytes(m_Folder / name, "kept");
    }
    // The count of removed files is returned, three here; a folder that does not exist gives 0.
    EXPECT_EQ(SafeFileSaver::RemoveStaleTemporaries(m_Folder.Path()), 3u);
    for (const char * name : stale) {
        EXPECT_FALSE(FileSystem::Instance().IsExist(m_Folder / name)) << name;
    }
    for (const char * name : kept) {
        EXPECT_EQ(ReadFileBytes(m_Folder / name), "kept") << name;
    }
    EXPECT_EQ(SafeFileSaver::RemoveStaleTemporaries(m_Folder / "missing"), 0u);
}

TEST_F(SafeFileSaverTest, CompressedContentsAreCompleteWhenTheWriterFinishesThem)
{
    WriteFileBytes(m_Path, m_Old);
    const std::string text(50000, 'z');
    SafeFileSaver::Save(m_Path, [&](OutputStream & out) {
        RefCounterPtr<OutputStream> zip;
        // The zlib stream wraps the saver's stream, and Finish is called inside the writer, so the
        // compressed tail is written before Save replaces the file.
        ZlibStreamFactory::CreateOutputStream(out, zip);
        zip->WriteString(text);
        zip->Finish();
    });
    const std::string packed = ReadFileBytes(m_Path);
    RefCounterPtr<MemoryInputStream> source = new MemoryInputStream(
        reinterpret_cast<const unsigned char *>(packed.data()), static_cast<unsigned>(packed.size()), "p");
    RefCounterPtr<InputStream> unzip;
    // Decompressing with the expected size of 50000 must give back every byte written.
    ZlibStreamFactory::CreateInputStream(*source, static_cast<unsigned>(text.size()), unzip);
    std::string read;
    unzip->ReadAll(read);
    EXPECT_EQ(read, text);
}

} // namespace
} // namespace zyn
