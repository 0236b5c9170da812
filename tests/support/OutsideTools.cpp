#include "support/OutsideTools.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

namespace zyn::test {
namespace {

std::string Quote(const std::string & text)
{
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

} // namespace

int RunCommand(const std::string & command)
{
    const int status = std::system(command.c_str());
    if (status == -1 || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

std::string CommandOutput(const std::string & command)
{
    std::string output;
    FILE * pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        return output;
    }
    char buffer[4096];
    for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, count);
    }
    pclose(pipe);
    return output;
}

std::string StandardOutput(const std::string & command)
{
    return CommandOutput("( { " + command + "; } 2>/dev/null )");
}

int RunPython(const std::string & code, const std::vector<std::string> & arguments)
{
    std::string command = "python3 -c " + Quote(code);
    for (const std::string & argument : arguments) {
        command += " " + Quote(argument);
    }
    return RunCommand(command);
}

} // namespace zyn::test
