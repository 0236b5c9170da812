// Reads arbitrary bytes as a server's reply to an HttpPost: a loopback server of this process
// takes the post and answers with the input (after its first byte, which chooses a
// synchronous or an asynchronous post), then closes the connection. Any reply may fail the
// post with an Exception, never crash it or hang it; a reply that is taken holds at most
// 64 KiB.
#include "engine/runtime/Exception.h"
#include "engine/services/HttpPost.h"

#include "FuzzSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <strings.h>
#include <thread>

namespace {

// A listening socket on 127.0.0.1 for the life of the process.
class Listener {
public:
    Listener()
    {
        m_Socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_Socket < 0 || bind(m_Socket, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            listen(m_Socket, 4) != 0 || getsockname(m_Socket, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
            std::abort();
        }
        m_Url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/upload";
    }

    // Takes one request whole and answers it with the reply.
    void Answer(const std::string & reply) const
    {
        // A post that failed before it connected leaves nobody to wait for.
        pollfd waiting{m_Socket, POLLIN, 0};
        if (poll(&waiting, 1, 10000) != 1) {
            return;
        }
        const int connection = accept(m_Socket, nullptr, nullptr);
        if (connection < 0) {
            return;
        }
        ReadRequest(connection);
        for (std::size_t sent = 0; sent < reply.size();) {
            const ssize_t written = send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (written <= 0) {
                break;
            }
            sent += static_cast<std::size_t>(written);
        }
        close(connection);
    }

    const std::string & Url() const { return m_Url; }

private:
    // The head, then as many bytes as its Content-Length says.
    static void ReadRequest(int connection)
    {
        std::string request;
        char buffer[4096];
        std::size_t end = std::string::npos;
        std::size_t length = 0;
        for (;;) {
            if (end == std::string::npos && (end = request.find("\r\n\r\n")) != std::string::npos) {
                const std::size_t field = FindField(request, end);
                length = field == std::string::npos ? 0 : std::strtoul(request.c_str() + field, nullptr, 10);
            }
            if (end != std::string::npos && request.size() >= end + 4 + length) {
                return;
            }
            const ssize_t got = recv(connection, buffer, sizeof(buffer), 0);
            if (got <= 0) {
                return;
            }
            request.append(buffer, static_cast<std::size_t>(got));
        }
    }

    static std::size_t FindField(const std::string & request, std::size_t end)
    {
        static const char c_Name[] = "\r\ncontent-length:";
        for (std::size_t at = request.find("\r\n"); at < end; at = request.find("\r\n", at + 2)) {
            if (strncasecmp(request.c_str() + at, c_Name, sizeof(c_Name) - 1) == 0) {
                return at + sizeof(c_Name) - 1;
            }
        }
        return std::string::npos;
    }

    int m_Socket = -1;
    std::string m_Url;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    zyn::fuzz::QuietLog();
    if (size == 0) {
        return 0;
    }
    static const Listener s_Listener;
    const bool asynchronous = (data[0] & 1) != 0;
    const std::string reply(reinterpret_cast<const char *>(data + 1), size - 1);
    std::thread server([&] { s_Listener.Answer(reply); });
    try {
        zyn::HttpPost post(s_Listener.Url(), asynchronous, nullptr);
        post.AddStringData("dataFile1", "log");
        std::string body;
        while (!post.Perform(body)) {
        }
        if (body.size() > zyn::HttpPost::c_MaxReplySize) {
            std::abort();
        }
    } catch (const zyn::Exception &) {
        // A reply that is no good fails the post.
    }
    server.join();
    return 0;
}
