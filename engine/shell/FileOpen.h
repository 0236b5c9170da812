#pragma once

#include <string>

namespace zyn {

// Hands a file or a web address to the desktop's default handler.
class FileOpen {
public:
    // The system's handler, or the one put in place with SetInstance.
    static FileOpen & Instance();
    // Tests put a recording double in place; null restores the system's handler.
    static void SetInstance(FileOpen * fileOpen);

    virtual ~FileOpen() = default;
    // Shows the folder that contains the path. Throws an Exception naming the reason.
    virtual void ExploreFolder(const std::string & path) = 0;
    // Opens a file or URL (UTF-8) with its default handler. Throws an Exception naming the
    // reason.
    virtual void OpenFile(const std::string & pathOrUrl) = 0;
};

} // namespace zyn
