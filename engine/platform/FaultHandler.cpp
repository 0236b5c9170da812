#include "engine/platform/FaultHandler.h"

#include "engine/platform/DataHomeFolderPosix.h"
#include "engine/runtime/SystemInfo.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <initializer_list>

namespace zyn::impl {
namespace {

enum e_Mode : int { c_ModeNone = 0, c_ModeReport = 1, c_ModeExit = 2, c_ModeSilentEnd = 3 };

constexpr int c_Signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t c_SignalCount = sizeof(c_Signals) / sizeof(c_Signals[0]);
constexpr size_t c_PathSize = 4096;

volatile sig_atomic_t s_Mode = c_ModeNone;
volatile sig_atomic_t s_ExitCode = 0;
// The engine log, open for appending since it was set: a crash writes into the file the log
// writes, wherever its path leads by then.
volatile sig_atomic_t s_LogFile = -1;
// The crash report's path, for its record, and where the handler makes it: a name below the
// folder open here (the held data home, so that a data home moved meanwhile gets it), or
// below the current folder or the root for a path outside the data home.
char s_CrashDumpPath[c_PathSize];
char s_CrashDumpName[c_PathSize];
volatile sig_atomic_t s_CrashDumpBase = -1;
// The monotonic reading at which the engine's time was 0, and the local time's offset from
// UTC, so that a handler can write the record header of the log.
std::int64_t s_TimeBaseNanoseconds = 0;
long s_UtcOffsetSeconds = 0;
bool s_Installed = false;
struct sigaction s_PreviousActions[c_SignalCount];
alignas(16) char s_AlternateStack[64 * 1024];

// A path too long for the buffer is dropped whole: a cut path would name another file.
void CopyPath(char (&target)[c_PathSize], const std::string & path)
{
    const size_t size = path.size() < c_PathSize ? path.size() : 0;
    std::memcpy(target, path.data(), size);
    target[size] = '\0';
}

std::int64_t MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A fixed-size text built without allocating.
class SignalText {
public:
    void Append(const char * text)
    {
        while (*text && m_Size < sizeof(m_Data)) {
            m_Data[m_Size++] = *text++;
        }
    }
    // Decimal digits, at least width of them.
    void AppendNumber(std::uint64_t value, int width = 1)
    {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0 || count < width);
        while (count > 0 && m_Size < sizeof(m_Data)) {
            m_Data[m_Size++] = digits[--count];
        }
    }
    void AppendHex(std::uintptr_t value)
    {
        static const char c_Digits[] = "0123456789abcdef";
        Append("0x");
        char digits[2 * sizeof(value)];
        int count = 0;
        do {
            digits[count++] = c_Digits[value & 0xF];
            value >>= 4;
        } while (value != 0);
        while (count > 0 && m_Size < sizeof(m_Data)) {
            m_Data[m_Size++] = digits[--count];
        }
    }
    void WriteTo(int file) const
    {
        size_t done = 0;
        while (done < m_Size) {
            const ssize_t count = write(file, m_Data + done, m_Size - done);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                return;
            }
            done += static_cast<size_t>(count);
        }
    }

private:
    char m_Data[c_PathSize + 256];
    size_t m_Size = 0;
};

// Local date and time as "MM/DD/YY HH:MM:SS", from days since 1970 by the civil calendar.
void AppendLocalTime(SignalText & text)
{
    const std::int64_t local = static_cast<std::int64_t>(time(nullptr)) + s_UtcOffsetSeconds;
    std::int64_t days = local / 86400;
    std::int64_t seconds = local % 86400;
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    text.AppendNumber(static_cast<std::uint64_t>(month), 2);
    text.Append("/");
    text.AppendNumber(static_cast<std::uint64_t>(day), 2);
    text.Append("/");
    text.AppendNumber(static_cast<std::uint64_t>(year % 100), 2);
    text.Append(" ");
    text.AppendNumber(static_cast<std::uint64_t>(seconds / 3600), 2);
    text.Append(":");
    text.AppendNumber(static_cast<std::uint64_t>(seconds / 60 % 60), 2);
    text.Append(":");
    text.AppendNumber(static_cast<std::uint64_t>(seconds % 60), 2);
}

// Appends one error record to the engine log, laid out as the log writes its records.
void WriteErrorRecord(std::initializer_list<const char *> parts)
{
    const int file = s_LogFile;
    if (file < 0) {
        return;
    }
    const std::int64_t elapsed = MonotonicNanoseconds() - s_TimeBaseNanoseconds;
    SignalText text;
    text.Append("\n");
    AppendLocalTime(text);
    text.Append(" ");
    text.AppendNumber(static_cast<std::uint64_t>(elapsed / 1000000000));
    text.Append(".");
    text.AppendNumber(static_cast<std::uint64_t>(elapsed % 1000000000 / 1000), 6);
    text.Append(" (Error) ");
    for (const char * part : parts) {
        text.Append(part);
    }
    text.WriteTo(file);
}

// Opens the crash report anew: every missing folder on its way is made and each is entered
// one name at a time, inside the data home without following a link and nowhere waiting on
// a FIFO; the report itself is a file made here, never one that was there. -1 when it
// cannot be, with what is kept in its place (0 for nothing) in kept.
int OpenCrashDump(mode_t & kept)
{
    kept = 0;
    const int base = s_CrashDumpBase;
    const bool inside = base >= 0;
    const int noFollow = inside ? O_NOFOLLOW : 0;
    char path[c_PathSize];
    std::memcpy(path, s_CrashDumpName, c_PathSize);
    char * name = path;
    int folder = inside ? base : AT_FDCWD;
    if (!inside && path[0] == '/') {
        folder = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
        while (*name == '/') {
            ++name;
        }
    }
    for (char * slash = std::strchr(name, '/'); folder >= 0 && slash; slash = std::strchr(name, '/')) {
        *slash = '\0';
        if (*name != '\0') {
            mkdirat(folder, name, 0755);
            const int next = openat(folder, name, O_PATH | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC | noFollow);
            if (folder != base && folder != AT_FDCWD) {
                close(folder);
            }
            folder = next;
        }
        name = slash + 1;
    }
    if (folder < 0) {
        return -1;
    }
    // The report is a new file: an old one goes first, and a hard link in its place (whose
    // bytes may be a file anywhere) loses only this name. Anything else there stays.
    struct stat info {};
    if (fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISREG(info.st_mode)) {
            unlinkat(folder, name, 0);
        } else {
            kept = info.st_mode;
        }
    }
    const int file = openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    if (folder != base && folder != AT_FDCWD) {
        close(folder);
    }
    return file;
}

const char * SignalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "unknown";
    }
}

void CopyFile(const char * source, int target)
{
    const int file = open(source, O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return;
    }
    char buffer[4096];
    ssize_t count;
    while ((count = read(file, buffer, sizeof(buffer))) > 0) {
        if (write(target, buffer, static_cast<size_t>(count)) != count) {
            break;
        }
    }
    close(file);
}

// The crash report, where the log named one: signal, fault address, back trace and the
// memory map of the process. False when none was made, with what was kept in its place (0
// for nothing) in kept.
bool WriteCrashDump(int signalNumber, const siginfo_t * info, mode_t & kept)
{
    const int file = OpenCrashDump(kept);
    if (file < 0) {
        return false;
    }
    SignalText header;
    header.Append("Signal: ");
    header.AppendNumber(static_cast<std::uint64_t>(signalNumber));
    header.Append(" (");
    header.Append(SignalName(signalNumber));
    header.Append(")\nFault address: ");
    header.AppendHex(reinterpret_cast<std::uintptr_t>(info ? info->si_addr : nullptr));
    header.Append("\nBack trace:\n");
    header.WriteTo(file);
    void * frames[128];
    const int frameCount = backtrace(frames, 128);
    backtrace_symbols_fd(frames, frameCount, file);
    SignalText mapsHeader;
    mapsHeader.Append("Memory map:\n");
    mapsHeader.WriteTo(file);
    CopyFile("/proc/self/maps", file);
    close(file);
    return true;
}

// Says whether the report was made, where the log named one: an entry put in its place after
// the log chose its name (a FIFO, a folder) is kept, and said as what it is.
void WriteCrashDumpRecord(int signalNumber, const siginfo_t * info)
{
    if (s_CrashDumpName[0] == '\0') {
        return;
    }
    mode_t kept = 0;
    if (WriteCrashDump(signalNumber, info, kept)) {
        WriteErrorRecord({"Crash dump created :", s_CrashDumpPath});
        return;
    }
    if (kept == 0) {
        WriteErrorRecord({"Crash dump not created: \"", s_CrashDumpPath, "\" cannot be made."});
        return;
    }
    WriteErrorRecord({"Crash dump not created: \"", s_CrashDumpPath, "\" is kept as it is: It is ",
        DataHomeFolder::DescribeKind(DataHomeFolderPosix::KindOf(kept)), ", not a file."});
}

void EndByDefaultAction(int signalNumber)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signalNumber);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(signalNumber);
}

void OnFault(int signalNumber, siginfo_t * info, void *)
{
    switch (s_Mode) {
    case c_ModeExit:
        _exit(s_ExitCode);
    case c_ModeSilentEnd:
        _exit(128 + signalNumber);
    case c_ModeReport:
        WriteErrorRecord({"Unhadled structured exception happened during UnsafeRun."});
        WriteCrashDumpRecord(signalNumber, info);
        break;
    default:
        break;
    }
    EndByDefaultAction(signalNumber);
}

void InstallHandlers()
{
    if (s_Installed) {
        return;
    }
    // The first back trace loads the unwinder, which allocates; do it before any fault.
    void * frame[1];
    backtrace(frame, 1);
    stack_t stack{};
    stack.ss_sp = s_AlternateStack;
    stack.ss_size = sizeof(s_AlternateStack);
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = &OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < c_SignalCount; ++i) {
        sigaction(c_Signals[i], &action, &s_PreviousActions[i]);
    }
    s_Installed = true;
}

void RestoreHandlers()
{
    if (!s_Installed) {
        return;
    }
    for (size_t i = 0; i < c_SignalCount; ++i) {
        sigaction(c_Signals[i], &s_PreviousActions[i], nullptr);
    }
    s_Installed = false;
}

void SetMode(int mode)
{
    s_Mode = mode;
    if (mode == c_ModeNone) {
        RestoreHandlers();
    } else {
        InstallHandlers();
    }
}

} // namespace

void FaultHandler::SetLogFilePath(const std::string & path)
{
    std::string why;
    const int file = path.empty() ? -1 : DataHomeFolderPosix::Open(path, O_WRONLY | O_APPEND | O_CREAT, why);
    const int old = s_LogFile;
    s_LogFile = file;
    if (old >= 0) {
        close(old);
    }
}

void FaultHandler::SetCrashDumpPath(const std::string & path)
{
    std::string name;
    const int base = path.empty() ? -1 : DataHomeFolderPosix::OpenRoot(path, name);
    // Cleared first, so that a fault meanwhile writes no report rather than a mixed one.
    s_CrashDumpName[0] = '\0';
    const int old = s_CrashDumpBase;
    s_CrashDumpBase = base;
    if (old >= 0) {
        close(old);
    }
    CopyPath(s_CrashDumpPath, path);
    CopyPath(s_CrashDumpName, name.size() < c_PathSize ? name : std::string());
}

void FaultHandler::InstallSilentEnd()
{
    SetMode(c_ModeSilentEnd);
}

FaultHandler::ReportScope::ReportScope() : m_PreviousMode(s_Mode)
{
    s_TimeBaseNanoseconds =
        MonotonicNanoseconds() - static_cast<std::int64_t>(SystemInfo::Instance().GetTime() * 1e9);
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    s_UtcOffsetSeconds = local.tm_gmtoff;
    SetMode(c_ModeReport);
}

FaultHandler::ReportScope::~ReportScope()
{
    SetMode(m_PreviousMode);
}

FaultHandler::ExitScope::ExitScope(int exitCode) : m_PreviousMode(s_Mode), m_PreviousExitCode(s_ExitCode)
{
    s_ExitCode = exitCode;
    SetMode(c_ModeExit);
}

FaultHandler::ExitScope::~ExitScope()
{
    s_ExitCode = m_PreviousExitCode;
    SetMode(m_PreviousMode);
}

} // namespace zyn::impl
