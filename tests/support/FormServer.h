#pragma once

#include "support/TempFolder.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace zyn::test {

// A loopback HTTP server for one test (tests/data/http/form_server.py over Python's
// http.server): it keeps the parts of every multipart/form-data post it receives and answers
// as the post's query asks ("status=404", "body=TEXT", "delay=SECONDS", "silent=1",
// "repeat=N", "record=0"); by default with status 200 and the body "SUCCESS".
class FormServer {
public:
    struct Part {
        std::string name;
        std::string fileName;
        std::string content;
    };

    // Returns once the server listens.
    FormServer();
    ~FormServer();
    FormServer(const FormServer &) = delete;
    FormServer & operator=(const FormServer &) = delete;

    // "http://127.0.0.1:PORT/upload", followed by "?" and the query when one is given.
    std::string Url(const std::string & query = std::string()) const;
    // The number of posts kept so far.
    int RequestCount() const;
    // The parts of the kept post number request (from 0), in the order they came.
    std::vector<Part> Parts(int request) const;

private:
    TempFolder m_Folder;
    std::string m_Port;
    pid_t m_Child = -1;
};

// Shortens the time that a post may stand still (HttpPost's stall time) for one scope.
class ScopedHttpStall {
public:
    explicit ScopedHttpStall(long seconds);
    ~ScopedHttpStall();
    ScopedHttpStall(const ScopedHttpStall &) = delete;
    ScopedHttpStall & operator=(const ScopedHttpStall &) = delete;

    long Previous() const { return m_Previous; }

private:
    long m_Previous;
};

} // namespace zyn::test
