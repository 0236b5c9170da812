#pragma once

#include <string>

namespace zyn {

// The system's folders, as UTF-8 paths without a trailing separator; "" when there is none.
class DirectoryFinder {
public:
    virtual ~DirectoryFinder() = default;

    // The program's file name without its extension.
    virtual std::string GetApplicationName() = 0;
    // The program's folder.
    virtual std::string GetApplicationDirectory() = 0;
    // The folder the game's data is read from: the program's folder.
    virtual std::string GetApplicationDataDirectory() = 0;
    // The user's writable application-data folder.
    virtual std::string GetUserDataDirectory() = 0;
    // Where the application-data storage keeps saved state; the same as GetUserDataDirectory.
    virtual std::string GetUserSavedGamesDirectory() = 0;
    virtual std::string GetUserPicturesDirectory() = 0;
    // "Temp" in the application-data storage, created on every call.
    virtual std::string GetTempDirectory() = 0;
};

} // namespace zyn
