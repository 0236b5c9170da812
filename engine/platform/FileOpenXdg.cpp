/*
 * Opens web and mail addresses, files and folders by starting xdg-open as a child process, after
 * checking what can be checked here: the scheme of an address and the presence of a local file or
 * folder. Each started child's id is kept and reaped on the next open and when the object is
 * destroyed. FileOpen::Instance returns an instance set through SetInstance, if there is one, and
 * otherwise the singleton.
 */
#include "engine/platform/FileOpenXdg.h"

#include "engine/platform/ChildProcess.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FilePath.h"

#include <algorithm>
#include <cctype>
#include <sys/stat.h>

namespace zyn {
namespace impl {
namespace {

const char c_FileNotFound[] = "The specified file was not found.";
const char c_PathNotFound[] = "The specified path was not found.";
const char c_Failed[] = "Failed to process operation.";

bool IsExistingFolder(const std::string & path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool Exists(const std::string & path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

std::string Scheme(const std::string & target)
{
    // Called only after HasScheme, so a colon is present; the result is lower-cased so that
    // "HTTPS" matches "https".
    std::string scheme = target.substr(0, target.find(':'));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme;
}

// A local target must be there before it is handed on: the opener would only report the
// failure on its own, long after the call returned.
void CheckLocalTarget(const std::string & path)
{
    if (Exists(path)) {
        return;
    }
    std::string folder;
    FilePath::SplitPath(path, &folder, nullptr);
    // A missing parent folder is reported first as a path error; otherwise the file itself is the
    // one missing.
    if (!folder.empty() && !IsExistingFolder(folder)) {
        ExceptionStream() << c_PathNotFound << zyn::ExceptionStreamEnd;
    }
    ExceptionStream() << c_FileNotFound << zyn::ExceptionStreamEnd;
}

FileOpen *& Override()
{
    static FileOpen * s_Override = nullptr;
    return s_Override;
}

} // namespace

FileOpenXdg::~FileOpenXdg()
{
    ReapChildren();
}

bool FileOpenXdg::HasScheme(const std::string & target)
{
    const std::size_t colon = target.find(':');
    // A scheme needs at least two characters and a leading letter, so a drive-like "c:/x" counts
    // as a path, while "mailto:x" has a scheme.
    if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(target[0]))) {
        return false;
    }
    return std::all_of(target.begin(), target.begin() + colon, [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '-' || c == '.';
    });
}

void FileOpenXdg::OpenURL(const std::string & target, Window *)
{
    const std::string scheme = HasScheme(target) ? Scheme(target) : std::string();
    if (scheme != "http" && scheme != "https" && scheme != "mailto") {
        ExceptionStream() << "Only web and mail addresses can be opened: \"" << target << "\"."
                          << zyn::ExceptionStreamEnd;
    }
    Open(target);
}

void FileOpenXdg::ExploreFolder(const std::string & path, Window *)
{
    std::string folder;
    FilePath::SplitPath(path, &folder, nullptr);
    if (folder.empty()) {
        // When no folder part is split off, a path starting with "/" opens the root and any other
        // path opens the current folder.
        folder = path.compare(0, 1, "/") == 0 ? "/" : ".";
    }
    if (!IsExistingFolder(folder)) {
        ExceptionStream() << c_PathNotFound << zyn::ExceptionStreamEnd;
    }
    Open(folder);
}

void FileOpenXdg::OpenFile(const std::string & target, Window *)
{
    if (!HasScheme(target)) {
        CheckLocalTarget(target);
    }
    Open(target);
}

void FileOpenXdg::Open(const std::string & target)
{
    ReapChildren();
    const pid_t child = ChildProcess::Start("xdg-open", {target});
    if (child < 0) {
        ExceptionStream() << c_Failed << zyn::ExceptionStreamEnd;
    }
    // A child is recorded only once it has started, because a failed start fails the call before
    // this point.
    m_Children.push_back(child);
}

void FileOpenXdg::ReapChildren()
{
    // remove_if drops each child id for which ChildProcess::Reap returns true.
    m_Children.erase(std::remove_if(m_Children.begin(), m_Children.end(), &ChildProcess::Reap), m_Children.end());
}

} // namespace impl

FileOpen & FileOpen::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    FileOpen * chosen = impl::Override();
    // An instance set through SetInstance is not owned here, and passing nullptr returns to the
    // singleton.
    return chosen ? *chosen : s_Factory.Obtain<impl::FileOpenXdg, FileOpen>();
}

void FileOpen::SetInstance(FileOpen * fileOpen)
{
    impl::Override() = fileOpen;
}

} // namespace zyn
