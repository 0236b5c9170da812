#pragma once

#include <string>

namespace zyn {

class Window;

// Hands files, folders and web pages to the desktop's default handlers. A framework
// singleton; the platform layer supplies the implementation.
class FileOpen {
public:
    // The system's handler, or the one put in place with SetInstance.
    static FileOpen & Instance();
    // Tests put a recording double in place; null restores the system's handler.
    static void SetInstance(FileOpen * fileOpen);

    // Opens a web page or a mail address (http, https and mailto only): an address from the
    // settings must not launch a program. Throws an Exception naming the reason.
    virtual void OpenURL(const std::string & target, Window * owner) = 0;
    // Shows the folder that contains the path. Throws an Exception naming the reason.
    virtual void ExploreFolder(const std::string & path, Window * owner) = 0;
    // Opens a file or an address (UTF-8) with its default handler. Throws an Exception
    // naming the reason.
    virtual void OpenFile(const std::string & target, Window * owner) = 0;

protected:
    virtual ~FileOpen() = default;
};

} // namespace zyn
