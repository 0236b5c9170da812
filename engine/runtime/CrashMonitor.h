#pragma once

#include "engine/runtime/FrameworkSingleton.h"

#include <string>

namespace zyn {

// Keeps the guard file "ProgramData/RunGuard" in the application-data location while a game
// runs. A guard file found at the start means that the previous run crashed or was killed.
// Where an entry of another kind is kept in the place of the folder or of the guard (a FIFO,
// a link, a folder), the guard goes beside it ("ProgramData-2", "RunGuard-2"), which the log
// says once; the guard is written anew at every start, never through another name of a
// file that is there.
class CrashMonitor : public FrameworkSingleton {
public:
    static CrashMonitor & Instance();

    // Notes whether a guard file is left over, then writes a fresh one. When the guard file
    // cannot be written, throws an Exception for the player that names its folder and why,
    // and the monitor stays stopped, with no crash noted.
    void Start();
    // Deletes the guard file; a failure is logged as a warning.
    void Stop();

    bool WasPreviousRunCrashed() const { return m_PreviousRunCrashed; }
    bool IsStarted() const { return m_Started; }

private:
    friend class zyn::FrameworkSingletonFactory;
    CrashMonitor() = default;

    // The guard's path for this start; what is kept in the way is said in the log.
    static std::string ChooseGuardFilePath();

    std::string m_GuardFilePath;
    bool m_Started = false;
    bool m_PreviousRunCrashed = false;
};

} // namespace zyn
