#pragma once

#include <string>

namespace zyn::impl {

// Handles the faults of the process (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) on an
// alternate stack. Nothing in a handler allocates: the log file is opened and the data home
// held open beforehand, the crash report's name below it is copied into a fixed buffer, and
// its records are formatted by hand. So a crash after the data home was moved writes into the
// moved folder, never at its old path, and follows no link inside it.
class FaultHandler {
public:
    // The engine log file that fault records are appended to, opened now
    // (DataHomeFolderPosix::Open); empty while no log is open.
    static void SetLogFilePath(const std::string & path);
    // The crash report written on a fault; empty for none.
    static void SetCrashDumpPath(const std::string & path);

    // Ends the process silently, with exit code 128 + the signal number, on any fault from
    // now on.
    static void InstallSilentEnd();

    // Faults inside the scope of a ReportScope write the error record "Unhadled structured
    // exception happened during UnsafeRun.", the crash report and the record "Crash dump
    // created :" with its path, and then end the process by the signal's default action.
    class ReportScope {
    public:
        ReportScope();
        ~ReportScope();
        ReportScope(const ReportScope &) = delete;
        ReportScope & operator=(const ReportScope &) = delete;

    private:
        int m_PreviousMode;
    };

    // Faults inside the scope of an ExitScope end the process at once with the exit code.
    class ExitScope {
    public:
        explicit ExitScope(int exitCode);
        ~ExitScope();
        ExitScope(const ExitScope &) = delete;
        ExitScope & operator=(const ExitScope &) = delete;

    private:
        int m_PreviousMode;
        int m_PreviousExitCode;
    };
};

} // namespace zyn::impl
