#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FilePath.h"
#include "engine/shell/FileOpen.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char ** environ;

namespace zyn {
namespace impl {
namespace {

// The desktop's opener, "xdg-open", run and waited for: it hands the target on and returns.
class FileOpenXdg : public FileOpen {
public:
    void ExploreFolder(const std::string & path) override
    {
        std::string folder;
        FilePath::SplitPath(path, &folder, nullptr);
        Open(folder);
    }
    void OpenFile(const std::string & pathOrUrl) override { Open(pathOrUrl); }

private:
    static void Open(const std::string & target)
    {
        char program[] = "xdg-open";
        std::string argument = target;
        char * arguments[] = {program, &argument[0], nullptr};
        pid_t child = 0;
        if (posix_spawnp(&child, program, nullptr, nullptr, arguments, environ) != 0) {
            ExceptionStream() << "The system cannot find the program that opens \"" << target << "\"."
                              << zyn::ExceptionStreamEnd;
        }
        int status = 0;
        pid_t waited = 0;
        do {
            waited = waitpid(child, &status, 0);
        } while (waited < 0 && errno == EINTR);
        if (waited < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ExceptionStream() << "The specified file was not found: \"" << target << "\"." << zyn::ExceptionStreamEnd;
        }
    }
};

FileOpen *& Override()
{
    static FileOpen * s_Override = nullptr;
    return s_Override;
}

} // namespace
} // namespace impl

FileOpen & FileOpen::Instance()
{
    static impl::FileOpenXdg s_System;
    FileOpen * chosen = impl::Override();
    return chosen ? *chosen : s_System;
}

void FileOpen::SetInstance(FileOpen * fileOpen)
{
    impl::Override() = fileOpen;
}

} // namespace zyn
