#pragma once

#include "engine/runtime/DirectoryFinder.h"

#include <string>

namespace zyn::impl {

// System folders on Linux: the program's own folder from /proc/self/exe, the XDG data and
// pictures folders of the user.
class DirectoryFinderPosix : public DirectoryFinder {
public:
    std::string GetApplicationName() override;
    std::string GetApplicationDirectory() override;
    std::string GetApplicationDataDirectory() override;
    // $XDG_DATA_HOME, else ~/.local/share; the program's folder when neither can be had.
    std::string GetUserDataDirectory() override;
    std::string GetUserSavedGamesDirectory() override;
    // XDG_PICTURES_DIR of the environment or of user-dirs.dirs, else ~/Pictures when it
    // exists, else "".
    std::string GetUserPicturesDirectory() override;
    std::string GetTempDirectory() override;

private:
    std::string GetApplicationFilePath();
};

} // namespace zyn::impl
