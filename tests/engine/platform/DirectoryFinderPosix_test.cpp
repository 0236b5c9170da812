/*
 * Tests of where the directory finder places the program, user data, saved games, pictures and
 * temporary files on Linux. The program's own path comes from /proc/self/exe. The user folders
 * come from XDG variables, the user-dirs file and HOME, in that order of precedence. Tests that
 * change the environment do it through EnvironmentGuard, whose destructor restores every variable
 * it touched, so no setting leaks into later tests.
 */
#include "engine/runtime/FileSystem.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <optional>

namespace zyn {
namespace {

// Sets or clears environment variables for one test and puts the old values back.
class EnvironmentGuard {
public:
    // Restores in reverse order of Set, so a variable set several times ends with the value saved
    // by its first Set. For XDG_DATA_HOME in the user-data test, the saved values are the
    // original, "/xdg/data" and "relative"; restoring goes "relative", then "/xdg/data", then the
    // original.
    ~EnvironmentGuard()
    {
        for (auto it = m_Saved.rbegin(); it != m_Saved.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }
    void Set(const std::string & name, const std::optional<std::string> & value)
    {
        // The old value is copied into a std::string at once, because the setenv or unsetenv that
        // follows may invalidate the pointer getenv returned.
        const char * old = std::getenv(name.c_str());
        m_Saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_Saved;
};

// readlink returns -1 on failure, and the length check then yields an empty string instead of
// constructing from a negative size.
std::string ProgramPath()
{
    char buffer[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

TEST(DirectoryFinderTest, TheProgramsOwnFolderAndName)
{
    DirectoryFinder & finder = FileSystem::Instance().GetDirectoryFinder();
    const std::string program = ProgramPath();
    EXPECT_EQ(finder.GetApplicationDirectory() + "/" + finder.GetApplicationName(), program);
    // The data folder is expected to be the program's folder itself.
    EXPECT_EQ(finder.GetApplicationDataDirectory(), finder.GetApplicationDirectory());
    EXPECT_EQ(finder.GetApplicationName(), "velmo_unit_tests");
}

TEST(DirectoryFinderTest, UserDataFollowsXdgThenHomeThenTheProgram)
{
    DirectoryFinder & finder = FileSystem::Instance().GetDirectoryFinder();
    EnvironmentGuard environment;
    // With both set, the absolute XDG_DATA_HOME wins for user data and for saved games alike.
    environment.Set("XDG_DATA_HOME", "/xdg/data");
    environment.Set("HOME", "/home/player");
    EXPECT_EQ(finder.GetUserDataDirectory(), "/xdg/data");
    EXPECT_EQ(finder.GetUserSavedGamesDirectory(), "/xdg/data");
    // Relative XDG values are invalid and ignored.
    environment.Set("XDG_DATA_HOME", "relative");
    // A relative XDG_DATA_HOME is passed over, and HOME with .local/share appended is used.
    EXPECT_EQ(finder.GetUserDataDirectory(), "/home/player/.local/share");
    environment.Set("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(finder.GetUserSavedGamesDirectory(), "/home/player/.local/share");
}

TEST(DirectoryFinderTest, PicturesFromTheEnvironmentUserDirsOrHome)
{
    DirectoryFinder & finder = FileSystem::Instance().GetDirectoryFinder();
    test::TempFolder home;
    EnvironmentGuard environment;
    environment.Set("HOME", home.Path());
    environment.Set("XDG_CONFIG_HOME", std::nullopt);
    environment.Set("XDG_PICTURES_DIR", std::nullopt);
    // With no XDG values and no Pictures folder under HOME the answer is empty; creating
    // HOME/Pictures makes that folder the answer.
    EXPECT_EQ(finder.GetUserPicturesDirectory(), "");

    FileSystem::Instance().CreateFolder(home / "Pictures");
    EXPECT_EQ(finder.GetUserPicturesDirectory(), home / "Pictures");

    FileSystem::Instance().CreateFolder(home / ".config");
    test::WriteFileBytes(home / ".config/user-dirs.dirs",
        "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    // The user-dirs file under HOME/.config outranks HOME/Pictures, and its $HOME is replaced by
    // the HOME value; an XDG_PICTURES_DIR variable in turn outranks the file.
    EXPECT_EQ(finder.GetUserPicturesDirectory(), home / "Bilder");

    environment.Set("XDG_PICTURES_DIR", "/pics");
    EXPECT_EQ(finder.GetUserPicturesDirectory(), "/pics");
}

TEST(DirectoryFinderTest, TempIsMadeInTheApplicationDataFolder)
{
    DirectoryFinder & finder = FileSystem::Instance().GetDirectoryFinder();
    const std::string temp = finder.GetTempDirectory();
    // The temp folder lies in "<program name>.ApplicationData" beside the program and exists after
    // the call, and a second call returns the same path. The whole data folder is removed at the
    // end so the test leaves nothing beside the program.
    const std::string root = finder.GetApplicationDirectory() + "/velmo_unit_tests.ApplicationData";
    EXPECT_EQ(temp, root + "/Temp");
    EXPECT_TRUE(FileSystem::Instance().IsDirectory(temp));
    EXPECT_EQ(finder.GetTempDirectory(), temp);
    FileSystem::Instance().RemoveFolder(root);
}

} // namespace
} // namespace zyn
