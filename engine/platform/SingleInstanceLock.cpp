#include "engine/platform/SingleInstanceLock.h"

#include "engine/platform/DataHomeFolderPosix.h"
#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/StreamError.h"
#include "engine/shell/Window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zyn::impl {

namespace {

int IgnoreXError(Display *, XErrorEvent *)
{
    return 0;
}

// Raises the window and gives it the focus; a window manager is asked as well, since it
// may refuse focus changes that it did not make itself.
bool BringToFront(unsigned long id)
{
    Display * display = XOpenDisplay(nullptr);
    if (!display) {
        return false;
    }
    XErrorHandler previous = XSetErrorHandler(IgnoreXError);
    XWindowAttributes attributes;
    const bool exists = XGetWindowAttributes(display, id, &attributes) != 0;
    if (exists) {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = id;
        event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
            &event);
        XMapRaised(display, id);
        XSetInputFocus(display, id, RevertToParent, CurrentTime);
        XSync(display, False);
    }
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return exists;
}

} // namespace

const char * const SingleInstanceLock::c_WindowFile = "RunningWindow";

SingleInstanceLock::SingleInstanceLock(const std::string & dataHome) : m_DataHome(dataHome)
{
    try {
        FileSystem::Instance().CreateFolder(dataHome);
    } catch (const Exception & error) {
        m_Failure = error.GetReasonOrMessage();
        return;
    }
    // Links are followed: the folder that the path leads to now is the one the game uses.
    m_Folder = ::open(dataHome.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (m_Folder < 0) {
        m_Failure = DataHomeFolder::Explain(dataHome, errno);
        return;
    }
    int result = 0;
    do {
        result = ::flock(m_Folder, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    m_Acquired = result == 0;
    m_HeldElsewhere = !m_Acquired && errno == EWOULDBLOCK;
    if (!m_Acquired && !m_HeldElsewhere) {
        m_Failure = SystemErrorText(errno);
    }
}

SingleInstanceLock::~SingleInstanceLock()
{
    if (m_Folder < 0) {
        return;
    }
    if (m_Acquired) {
        const int records = OpenRecordFolder(false);
        if (records >= 0) {
            ::unlinkat(records, c_WindowFile, 0);
            ::close(records);
        }
    }
    // Closing the last descriptor of the folder ends the lock.
    ::close(m_Folder);
}

int SingleInstanceLock::OpenRecordFolder(bool make) const
{
    std::string chosen;
    std::string blocked;
    return DataHomeFolderPosix::OpenFolderBeside(m_Folder, ApplicationDataStorage::c_ProgramData, make, chosen, blocked);
}

void SingleInstanceLock::PublishWindow(const Window & window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!m_Acquired || !SDL_GetWindowWMInfo(static_cast<SDL_Window *>(window.GetHandle()), &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    const int records = OpenRecordFolder(true);
    if (records < 0) {
        return;
    }
    const std::string id = std::to_string(info.info.x11.window);
    // Written aside and renamed into place, so that a reader never sees half a number and
    // whatever lay under the name (a link, a FIFO, another user's file) is replaced, not used.
    const std::string written = std::string(c_WindowFile) + ".new";
    ::unlinkat(records, written.c_str(), 0);
    const int file = ::openat(records, written.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file >= 0) {
        const bool complete = ::write(file, id.data(), id.size()) == static_cast<ssize_t>(id.size());
        ::close(file);
        if (!complete || ::renameat(records, written.c_str(), records, c_WindowFile) != 0) {
            ::unlinkat(records, written.c_str(), 0);
        }
    }
    ::close(records);
}

unsigned long SingleInstanceLock::ReadPublishedWindow() const
{
    if (m_Folder < 0) {
        return 0;
    }
    const int records = OpenRecordFolder(false);
    if (records < 0) {
        return 0;
    }
    // Without O_NONBLOCK a FIFO under the name would keep this start waiting for a writer.
    const int file = ::openat(records, c_WindowFile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    ::close(records);
    if (file < 0) {
        return 0;
    }
    struct stat info {};
    char text[32] = {};
    ssize_t count = -1;
    if (::fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
        count = ::read(file, text, sizeof(text) - 1);
    }
    ::close(file);
    if (count <= 0 || std::strspn(text, "0123456789") != static_cast<std::size_t>(count)) {
        return 0;
    }
    errno = 0;
    const unsigned long id = std::strtoul(text, nullptr, 10);
    return errno == 0 ? id : 0;
}

bool SingleInstanceLock::ActivateRunningInstance() const
{
    const unsigned long id = ReadPublishedWindow();
    return id != 0 && BringToFront(id);
}

} // namespace zyn::impl
