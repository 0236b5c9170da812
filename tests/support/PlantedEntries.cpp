/*
 * Provides test fixtures for entries that are not plain files. PlantedKinds and PlantedFolder each
 * return static records of a name, a function that makes the entry at a path, and the game's word
 * for it. SnapshotOf records lstat data, and the bytes of regular files, for a path and everything
 * under it. Comparing two snapshots therefore shows whether anything was created, replaced,
 * touched or rewritten.
 */
#include "support/PlantedEntries.h"

#include "support/TempFolder.h"
#include "support/UnopenableFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace zyn::test {
namespace {

std::string Describe(const std::string & path)
{
    // lstat describes a link itself rather than its target, so a link to a device or to nothing
    // still gets a line.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return path + " missing\n";
    }
    // Mode, inode and nanosecond modification time catch a replaced or rewritten entry even when
    // its contents match; only regular files have their bytes read.
    return path + " " + std::to_string(info.st_mode) + " " + std::to_string(info.st_ino) + " " +
           std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + " " +
           (S_ISREG(info.st_mode) ? ReadFileBytes(path) : std::string()) + "\n";
}

} // namespace

const std::vector<PlantedKind> & PlantedKinds()
{
    // The table is built once, on the first call. An ASSERT_EQ inside a lambda returns only from
    // that lambda on failure, so a caller must check for a fatal failure after planting.
    static const std::vector<PlantedKind> s_Kinds = {
        {"a FIFO", [](const std::string & path, const std::string &) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "a FIFO"},
        {"a socket", [](const std::string & path, const std::string &) { MakeUnopenableFile(path); }, "a socket"},
        {"a link to a device",
         [](const std::string & path, const std::string &) { ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0); },
         "a symbolic link"},
        {"a link that leads nowhere",
         [](const std::string & path, const std::string & outside) {
             // The target is outside with "-gone" appended, which nothing here creates, so the
             // link leads nowhere.
             ASSERT_EQ(::symlink((outside + "-gone").c_str(), path.c_str()), 0);
         },
         "a symbolic link"},
        {"a loop of links",
         [](const std::string & path, const std::string &) { ASSERT_EQ(::symlink(path.c_str(), path.c_str()), 0); },
         "a symbolic link"},
        {"a link out of the data home",
         [](const std::string & path, const std::string & outside) {
             ASSERT_EQ(::symlink(outside.c_str(), path.c_str()), 0);
         },
         "a symbolic link"},
    };
    return s_Kinds;
}

const PlantedKind & PlantedFolder()
{
    static const PlantedKind s_Folder = {
        "a folder", [](const std::string & path, const std::string &) { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0); },
        "a folder"};
    return s_Folder;
}

std::string SnapshotOf(const std::string & path)
{
    std::string text = Describe(path);
    // symlink_status keeps a link to a folder from being walked; only a real folder is descended
    // into.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path))) {
        return text;
    }
    // recursive_directory_iterator does not follow directory links by default, so links inside are
    // described but not entered.
    for (const auto & entry : std::filesystem::recursive_directory_iterator(path)) {
        text += Describe(entry.path().string());
    }
    return text;
}

} // namespace zyn::test
