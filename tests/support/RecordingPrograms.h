#pragma once

#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace zyn::test {

// A folder put first on PATH for one scope, holding shell scripts that stand in for desktop
// programs: each writes the arguments it was started with to a file and exits with a given code.
class RecordingPrograms {
public:
    // keepSystemPath false leaves this folder alone on PATH, so that no program of the system
    // can be found.
    explicit RecordingPrograms(bool keepSystemPath = true);
    ~RecordingPrograms();
    RecordingPrograms(const RecordingPrograms &) = delete;
    RecordingPrograms & operator=(const RecordingPrograms &) = delete;

    // Adds the script for a program; started again, it records again (the last start wins).
    void Add(const std::string & program, int exitCode = 0);
    // The arguments of the program's last start after its name; waits up to five seconds for
    // a program that runs on its own. Empty with a failure when it never started.
    std::vector<std::string> Arguments(const std::string & program) const;
    // Whether the program was started; does not wait.
    bool WasStarted(const std::string & program) const;

private:
    std::string RecordPath(const std::string & program) const;

    TempFolder m_Folder;
    std::unique_ptr<ScopedEnvironment> m_pPath;
};

} // namespace zyn::test
