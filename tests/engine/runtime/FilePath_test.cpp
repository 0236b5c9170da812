/*
 * Checks SplitPath, SplitName and IsAbsolutePath against tables of paths that mix "/" and "\\"
 * separators. Outputs start as "?" to show that every requested output is overwritten, even with
 * an empty string, and null outputs are skipped.
 */
#include "engine/runtime/FilePath.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

TEST(FilePathTest, SplitPathAndName)
{
    struct Case {
        const char * path;
        const char * directory;
        const char * fileName;
        const char * name;
        const char * extension;
    };
    // The last separator splits the directory from the file name, and the last dot splits the name
    // from the extension. A leading separator leaves an empty directory ("/usr"), a trailing one
    // leaves an empty name, a dot in the directory is ignored, and ".profile" has an empty name
    // with extension "profile".
    const Case cases[] = {
        {"a/b\\c.txt", "a/b", "c.txt", "c", "txt"},
        {"c.txt", "", "c.txt", "c", "txt"},
        {"dir/", "dir", "", "", ""},
        {"/usr", "", "usr", "usr", ""},
        {"x\\y/archive.tar.gz", "x\\y", "archive.tar.gz", "archive.tar", "gz"},
        {"home/.profile", "home", ".profile", "", "profile"},
        {"a.b/README", "a.b", "README", "README", ""},
        {"", "", "", "", ""},
    };
    for (const Case & c : cases) {
        std::string directory = "?";
        std::string name = "?";
        std::string extension = "?";
        FilePath::SplitPath(c.path, &directory, &name, &extension);
        EXPECT_EQ(directory, c.directory) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(extension, c.extension) << c.path;

        std::string fileName;
        // With only two outputs, the second receives the file name with its extension, for example
        // "c.txt".
        FilePath::SplitPath(c.path, nullptr, &fileName);
        EXPECT_EQ(fileName, c.fileName) << c.path;
    }
    std::string name = "?";
    FilePath::SplitName("archive.tar.gz", &name, nullptr);
    EXPECT_EQ(name, "archive.tar");
    std::string extension = "?";
    FilePath::SplitName("README", nullptr, &extension);
    EXPECT_EQ(extension, "");
    // Passing null for every output must simply do nothing.
    FilePath::SplitPath("a/b", nullptr, nullptr, nullptr);
}

TEST(FilePathTest, AbsolutePaths)
{
    struct Case {
        const char * path;
        bool absolute;
    };
    // A leading "/" or "//", a leading "\\\\" pair or a drive letter with a colon counts as
    // absolute, even "C:x" with no separator; a single leading backslash does not.
    const Case cases[] = {
        {"/usr", true},
        {"/", true},
        {"//server/share", true},
        {"\\\\server\\share", true},
        {"C:x", true},
        {"C:/games", true},
        {"x", false},
        {"", false},
        {"\\x", false},
        {"data/a.png", false},
        {"./a", false},
    };
    for (const Case & c : cases) {
        EXPECT_EQ(FilePath::IsAbsolutePath(c.path), c.absolute) << c.path;
    }
}

} // namespace
} // namespace zyn
