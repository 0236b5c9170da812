/*
 * Finds the program's and the user's folders on Linux from /proc/self/exe, the XDG environment
 * variables, the user-dirs.dirs file and the home folder, falling back step by step when a source
 * is missing. The program's file path is the base for its name and folder, and the user data
 * folder also serves for saved games.
 */
#include "engine/platform/DirectoryFinderPosix.h"

#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/FilePath.h"
#include "engine/runtime/UserAccount.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>

namespace zyn::impl {
namespace {

// An unset variable and an empty one both give "".
std::string GetEnvironment(const char * name)
{
    const char * value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// XDG folders must be absolute; relative values are ignored as the XDG rules say.
std::string GetXdgFolder(const char * name)
{
    const std::string value = GetEnvironment(name);
    return !value.empty() && value[0] == '/' ? value : std::string();
}

// stat follows links, so a link to a folder counts as a folder.
bool IsFolder(const std::string & path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The pictures folder as user-dirs.dirs names it: XDG_PICTURES_DIR="$HOME/Pictures".
std::string ReadUserDirsPictures(const std::string & home)
{
    std::string config = GetXdgFolder("XDG_CONFIG_HOME");
    if (config.empty()) {
        if (home.empty()) {
            return "";
        }
        config = home + "/.config";
    }
    std::ifstream file(config + "/user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=\"";
    std::string line;
    while (std::getline(file, line)) {
        // Only a line of the form XDG_PICTURES_DIR="..." counts, and the first such line wins.
        if (line.compare(0, key.size(), key) != 0 || line.size() < key.size() + 1 || line.back() != '"') {
            continue;
        }
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // Only a leading $HOME is replaced: "$HOME/Pictures" with home /home/u gives
        // /home/u/Pictures.
        if (value.compare(0, 5, "$HOME") == 0) {
            value = home + value.substr(5);
        }
        return value;
    }
    return "";
}

} // namespace

std::string DirectoryFinderPosix::GetApplicationFilePath()
{
    char buffer[PATH_MAX];
    // readlink writes no terminating NUL and cuts a long target silently, so a length that fills
    // the buffer is treated as cut and gives "".
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer));
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof(buffer)) {
        return "";
    }
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::string DirectoryFinderPosix::GetApplicationName()
{
    std::string name;
    FilePath::SplitPath(GetApplicationFilePath(), nullptr, &name, nullptr);
    return name;
}

std::string DirectoryFinderPosix::GetApplicationDirectory()
{
    std::string directory;
    FilePath::SplitPath(GetApplicationFilePath(), &directory, nullptr);
    return directory;
}

std::string DirectoryFinderPosix::GetApplicationDataDirectory()
{
    return GetApplicationDirectory();
}

std::string DirectoryFinderPosix::GetUserDataDirectory()
{
    const std::string data = GetXdgFolder("XDG_DATA_HOME");
    if (!data.empty()) {
        return data;
    }
    const std::string home = UserAccount::GetHomeFolder();
    // With home /home/u and no XDG_DATA_HOME this gives /home/u/.local/share.
    return home.empty() ? GetApplicationDirectory() : home + "/.local/share";
}

std::string DirectoryFinderPosix::GetUserSavedGamesDirectory()
{
    return GetUserDataDirectory();
}

std::string DirectoryFinderPosix::GetUserPicturesDirectory()
{
    const std::string fromEnvironment = GetXdgFolder("XDG_PICTURES_DIR");
    if (!fromEnvironment.empty()) {
        return fromEnvironment;
    }
    const std::string home = UserAccount::GetHomeFolder();
    const std::string fromConfig = ReadUserDirsPictures(home);
    if (!fromConfig.empty()) {
        return fromConfig;
    }
    const std::string fallback = home.empty() ? std::string() : home + "/Pictures";
    // The fallback is returned only when it exists as a folder.
    return IsFolder(fallback) ? fallback : std::string();
}

std::string DirectoryFinderPosix::GetTempDirectory()
{
    // The folder sits under the application data root; mkdir's mode is narrowed by the umask, and
    // an existing folder is left as it is.
    const std::string temp = ApplicationDataStorage::Instance().GetRootDirectory() + "/Temp";
    // Failures go unnoticed here; the caller's use of the folder reports them.
    ::mkdir(temp.c_str(), 0777);
    return temp;
}

} // namespace zyn::impl
