#include "engine/runtime/LuaTraceOutput.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>

namespace zyn {
namespace {

// Trace bytes that standard output could not take when they were written: the next trace
// that finds room tells how many went.
std::size_t g_TraceDropped = 0;
// Whether the last trace written stopped inside its line.
bool g_TraceInsideLine = false;

// Writes to the standard output what it takes now, without waiting: a reader that does not
// read (a full pipe) must not hold the game. Answers the bytes written.
std::size_t WriteWithoutWaiting(const char * data, std::size_t size)
{
    std::size_t written = 0;
    while (written < size) {
        pollfd output{STDOUT_FILENO, POLLOUT, 0};
        if (poll(&output, 1, 0) != 1 || (output.revents & POLLOUT) == 0) {
            break;
        }
        // A pipe that polls writable has room for PIPE_BUF bytes at least, which it takes
        // whole.
        const std::size_t piece = std::min<std::size_t>(size - written, PIPE_BUF);
        const ssize_t result = write(STDOUT_FILENO, data + written, piece);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result <= 0) {
            break;
        }
        written += static_cast<std::size_t>(result);
    }
    return written;
}

// Writes a trace line, or as much of it as the output takes now; what it cannot take is
// dropped and counted, and the next line that finds room is preceded by a note of it.
} // namespace

void LuaTraceOutput::Write(const std::string & line)
{
    if (g_TraceDropped > 0) {
        const std::string note = std::string(g_TraceInsideLine ? "\n" : "") + "[trace: " +
                                 std::to_string(g_TraceDropped) + " bytes dropped: the output was not read in time]\n";
        if (WriteWithoutWaiting(note.data(), note.size()) < note.size()) {
            g_TraceDropped += line.size();
            return;
        }
        g_TraceDropped = 0;
        g_TraceInsideLine = false;
    }
    const std::size_t written = WriteWithoutWaiting(line.data(), line.size());
    if (written < line.size()) {
        g_TraceDropped += line.size() - written;
        g_TraceInsideLine = g_TraceInsideLine || written > 0;
    }
}

} // namespace zyn
