#include "support/ExclusiveDisplay.h"
#include "support/HangGuard.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace zyn::test {

ExclusiveDisplay::ExclusiveDisplay()
{
    const char * display = std::getenv("DISPLAY");
    std::string path = "/tmp/velmo-display";
    for (const char * c = display ? display : ""; *c; ++c) {
        path += (*c == '/' || *c == ':') ? '_' : *c;
    }
    path += ".lock";
    m_File = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_File >= 0) {
        flock(m_File, LOCK_EX);
    }
    const auto deadline = HangGuardDeadline(5);
    m_pConnection = XOpenDisplay(nullptr);
    while (!m_pConnection && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_pConnection = XOpenDisplay(nullptr);
    }
}

ExclusiveDisplay::~ExclusiveDisplay()
{
    if (m_pConnection) {
        XCloseDisplay(m_pConnection);
    }
    if (m_File >= 0) {
        close(m_File);
    }
}

} // namespace zyn::test
