/*
 * Runs the form server script as a child Python process that works in a temporary folder, and
 * reads back what the script leaves there. The script writes its port to "port" once it listens.
 * Each kept post becomes "request0", "request1" and so on, each holding a "parts" listing and one
 * file per part. ScopedHttpStall sets HttpPost's stall time and restores the earlier value when
 * the scope ends.
 */
#include "support/FormServer.h"
#include "support/HangGuard.h"

#include "engine/services/HttpPost.h"

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zyn::test {

namespace {

const char c_Script[] = VELMO_TEST_DATA_DIR "/http/form_server.py";

bool Exists(const std::string & path)
{
    return access(path.c_str(), F_OK) == 0;
}

} // namespace

FormServer::FormServer()
{
    const std::string portFile = m_Folder / "port";
    m_Child = fork();
    if (m_Child == 0) {
        execlp("python3", "python3", c_Script, m_Folder.Path().c_str(), static_cast<char *>(nullptr));
        // This line is reached only in the child, when exec fails. _exit skips the destructors and
        // exit handlers that fork copied from the parent.
        _exit(127);
    }
    // Python starts slowly on a busy machine.
    const auto deadline = HangGuardDeadline(30);
    while (!Exists(portFile) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // On timeout the child is stopped and reaped here, because no destructor runs when a
    // constructor throws.
    if (!Exists(portFile)) {
        kill(m_Child, SIGTERM);
        waitpid(m_Child, nullptr, 0);
        throw std::runtime_error("The form server did not start");
    }
    m_Port = ReadFileBytes(portFile);
}

FormServer::~FormServer()
{
    kill(m_Child, SIGTERM);
    waitpid(m_Child, nullptr, 0);
}

std::string FormServer::Url(const std::string & query) const
{
    return "http://127.0.0.1:" + m_Port + "/upload" + (query.empty() ? std::string() : "?" + query);
}

int FormServer::RequestCount() const
{
    int count = 0;
    // Requests are counted as consecutive folders from "request0"; the first missing number ends
    // the count.
    while (Exists(m_Folder / ("request" + std::to_string(count)))) {
        ++count;
    }
    return count;
}

std::vector<FormServer::Part> FormServer::Parts(int request) const
{
    const std::string folder = m_Folder / ("request" + std::to_string(request));
    std::vector<Part> parts;
    if (!Exists(folder)) {
        return parts;
    }
    const std::string listing = ReadFileBytes(folder + "/parts");
    std::size_t start = 0;
    // Each newline-ended line is "name<TAB>file name", and its content is the file "partN", where
    // N is the line's place in the listing. A last line without a newline is not read.
    for (std::size_t end = listing.find('\n'); end != std::string::npos; end = listing.find('\n', start)) {
        const std::string line = listing.substr(start, end - start);
        const std::size_t tab = line.find('\t');
        const std::string content = ReadFileBytes(folder + "/part" + std::to_string(parts.size()));
        parts.push_back(Part{line.substr(0, tab), line.substr(tab + 1), content});
        start = end + 1;
    }
    return parts;
}

ScopedHttpStall::ScopedHttpStall(long seconds) : m_Previous(impl::SetHttpStallSeconds(seconds)) {}

ScopedHttpStall::~ScopedHttpStall()
{
    impl::SetHttpStallSeconds(m_Previous);
}

} // namespace zyn::test
