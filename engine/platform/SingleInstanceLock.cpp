#include "engine/platform/SingleInstanceLock.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/StreamError.h"
#include "engine/shell/Window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zyn::impl {

namespace {

int IgnoreXError(Display *, XErrorEvent *)
{
    return 0;
}

std::string ReadAll(int file)
{
    std::string text;
    char buffer[64];
    if (lseek(file, 0, SEEK_SET) != 0) {
        return text;
    }
    ssize_t count = 0;
    while ((count = read(file, buffer, sizeof(buffer))) > 0) {
        text.append(buffer, static_cast<size_t>(count));
    }
    return text;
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

std::string SingleInstanceLock::GetLockPath(const std::string & dataHome)
{
    return dataHome + "/ProgramData/Instance.lock";
}

SingleInstanceLock::SingleInstanceLock(const std::string & dataHome) : m_Path(GetLockPath(dataHome))
{
    // The lock is taken before the engine's log is set up: a failure goes to standard error.
    std::string reason;
    try {
        FileSystem::Instance().CreateFolder(dataHome + "/ProgramData");
        // Never through a link: the lock file is written and truncated.
        m_File = open(m_Path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_File < 0) {
            reason = SystemErrorText(errno);
        }
    } catch (const Exception & error) {
        reason = error.GetErrorMessage();
    }
    if (m_File < 0) {
        std::fprintf(stderr, "The single-instance lock \"%s\" cannot be opened; running without it. %s\n",
            m_Path.c_str(), reason.c_str());
        return;
    }
    m_Acquired = flock(m_File, LOCK_EX | LOCK_NB) == 0;
    m_HeldElsewhere = !m_Acquired && errno == EWOULDBLOCK;
}

SingleInstanceLock::~SingleInstanceLock()
{
    if (m_File < 0) {
        return;
    }
    if (m_Acquired && ftruncate(m_File, 0) == 0) {
        flock(m_File, LOCK_UN);
    }
    close(m_File);
}

void SingleInstanceLock::PublishWindow(const Window & window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!m_Acquired || !SDL_GetWindowWMInfo(static_cast<SDL_Window *>(window.GetHandle()), &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    const std::string id = std::to_string(info.info.x11.window);
    if (ftruncate(m_File, 0) != 0 || pwrite(m_File, id.data(), id.size(), 0) != static_cast<ssize_t>(id.size())) {
        return;
    }
    fsync(m_File);
}

bool SingleInstanceLock::ActivateRunningInstance() const
{
    if (m_File < 0) {
        return false;
    }
    const std::string text = ReadAll(m_File);
    char * end = nullptr;
    const unsigned long id = std::strtoul(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || id == 0) {
        return false;
    }
    return BringToFront(id);
}

} // namespace zyn::impl
