#include "support/UnopenableFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zyn::test {

void MakeUnopenableFile(const std::string & path)
{
    // A socket's path is limited to about a hundred bytes; the folder is reached through
    // the process's descriptor of it, so that a test folder of any depth serves.
    const std::size_t slash = path.rfind('/');
    ASSERT_NE(slash, std::string::npos) << path;
    const int folder = ::open(path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0) << path << ": " << std::strerror(errno);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = "/proc/self/fd/" + std::to_string(folder) + path.substr(slash);
    ASSERT_LT(name.size(), sizeof(address.sun_path)) << path;
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int bound = ::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof(address));
    const int error = errno;
    ::close(socket);
    ::close(folder);
    ASSERT_EQ(bound, 0) << path << ": " << std::strerror(error);
}

bool IsUnopenableFile(const std::string & path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace zyn::test
