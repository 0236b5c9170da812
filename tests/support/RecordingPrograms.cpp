/*
 * Puts a temporary folder on PATH and fills it with shell scripts that write their arguments, each
 * ended by a zero byte, to a ".args" file beside them; tests then look for that file and split it
 * back into arguments. PATH is replaced for the object's whole lifetime. Add writes a script,
 * WasStarted checks for its record, and Arguments waits for the record and then parses it.
 */
#include "support/RecordingPrograms.h"
#include "support/HangGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace zyn::test {

RecordingPrograms::RecordingPrograms(bool keepSystemPath)
{
    const char * path = std::getenv("PATH");
    // The folder comes first so its scripts are found before any system program; with
    // keepSystemPath false or PATH unset, PATH becomes the folder alone.
    const std::string value = m_Folder.Path() + (keepSystemPath && path ? ":" + std::string(path) : std::string());
    m_pPath = std::make_unique<ScopedEnvironment>("PATH", value.c_str());
}

RecordingPrograms::~RecordingPrograms() = default;

void RecordingPrograms::Add(const std::string & program, int exitCode)
{
    const std::string record = RecordPath(program);
    // Each argument ends in a zero byte, so blanks, quotes and newlines come back exactly; the
    // record appears whole, never half written.
    WriteFileBytes(m_Folder / program, "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + record + ".tmp'\nmv '" + record +
                                           ".tmp' '" + record + "'\nexit " + std::to_string(exitCode) + "\n");
    // Without the execute bits the script could not be run when the program is looked up on PATH.
    chmod((m_Folder / program).c_str(), 0755);
}

std::vector<std::string> RecordingPrograms::Arguments(const std::string & program) const
{
    // Polls every 10 ms until the record appears or the deadline passes; the record only appears
    // through mv, so a record that is found is complete.
    const auto deadline = HangGuardDeadline(5);
    while (!WasStarted(program) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!WasStarted(program)) {
        ADD_FAILURE() << program << " was not started";
        return {};
    }
    const std::string bytes = ReadFileBytes(RecordPath(program));
    std::vector<std::string> arguments;
    std::size_t start = 0;
    // A record "a\0b c\0" splits into "a" and "b c"; an empty argument is kept as "", and an empty
    // record gives no arguments.
    for (std::size_t end = bytes.find('\0'); end != std::string::npos; end = bytes.find('\0', start)) {
        arguments.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

bool RecordingPrograms::WasStarted(const std::string & program) const
{
    return access(RecordPath(program).c_str(), F_OK) == 0;
}

std::string RecordingPrograms::RecordPath(const std::string & program) const
{
    return m_Folder / (program + ".args");
}

} // namespace zyn::test
