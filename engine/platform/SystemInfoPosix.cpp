/*
 * Answers system questions on POSIX: seconds since construction from the monotonic clock,
 * sleeping, descriptions of the system and hardware from uname, sysconf and /proc/cpuinfo, and the
 * user's language as two upper-case letters taken from the locale variables. The device model,
 * screen density and setting the language have fixed answers or do nothing.
 */
#include "engine/platform/SystemInfoPosix.h"

#include "engine/runtime/StringUtils.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>

namespace zyn::impl {
namespace {

std::int64_t MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Whole nanoseconds: tv_sec 3 and tv_nsec 500000000 give 3500000000.
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The first value of "key : value" lines in /proc/cpuinfo, or "0" when there is none.
std::string CpuInfoValue(const std::string & key)
{
    std::ifstream cpuInfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuInfo, line)) {
        const size_t colon = line.find(':');
        // The whole trimmed key must match, so "cpu family\t: 6" yields "6" for "cpu family", and
        // a "model name" line never matches "model".
        if (colon != std::string::npos && TrimString(" \t", line.substr(0, colon)) == key) {
            return TrimString(" \t", line.substr(colon + 1));
        }
    }
    return "0";
}

// The locale that decides the language of messages, in the order the C library reads them.
std::string MessagesLocale()
{
    // An empty variable counts as unset: with LC_ALL="" and LANG="de_DE", "de_DE" is used.
    for (const char * name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char * value = std::getenv(name);
        if (value && *value) {
            return value;
        }
    }
    return std::string();
}

} // namespace

SystemInfoPosix::SystemInfoPosix() : m_StartNanoseconds(MonotonicNanoseconds())
{
}

double SystemInfoPosix::GetTime()
{
    return static_cast<double>(MonotonicNanoseconds() - m_StartNanoseconds) * 1e-9;
}

void SystemInfoPosix::Sleep(double seconds)
{
    // Written as !(seconds > 0) so that NaN returns here along with zero and negative values.
    if (!(seconds > 0)) {
        return;
    }
    // Truncated to whole milliseconds: 0.0025 s sleeps 2 ms, and anything under 1 ms sleeps not at
    // all.
    const auto milliseconds = static_cast<std::int64_t>(seconds * 1000.0);
    timespec remaining{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000};
    // On EINTR nanosleep writes the time still left into remaining, so the loop sleeps only the
    // rest.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

std::string SystemInfoPosix::GetOSInfo()
{
    utsname name{};
    if (uname(&name) != 0) {
        return "Unknown version of the system";
    }
    return std::string(name.sysname) + " v." + name.release + ", build " + name.version + ", platform " +
           name.machine;
}

std::string SystemInfoPosix::GetHardwareInfo()
{
    utsname name{};
    const std::string architecture = uname(&name) == 0 ? name.machine : "unknown";
    std::string info = "Processor count: " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) +
                       " architecture: " + architecture + " level: " + CpuInfoValue("cpu family") +
                       " revision: " + CpuInfoValue("model") + ", Memory size: ";
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) {
        return info + "Unknown";
    }
    const unsigned long long bytes = static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize);
    // Whole MB rounded down: 2000000 pages of 4096 bytes are 8192000000 bytes, shifted to 7812.
    return info + std::to_string(bytes >> 20) + " MB";
}

std::string SystemInfoPosix::GetUserLanguage()
{
    return LanguageOfLocale(MessagesLocale());
}

std::string SystemInfoPosix::LanguageOfLocale(const std::string & locale)
{
    // Text before the first '_', '.' or '@': "pt_BR.UTF-8" gives "pt"; the whole string when none
    // is found.
    const std::string language = locale.substr(0, locale.find_first_of("_.@"));
    // Empty locales and "C" are shorter than two letters, so they give "" like "POSIX".
    if (language.size() < 2 || language == "POSIX") {
        return std::string();
    }
    std::string result = language.substr(0, 2);
    for (char & c : result) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Brazilian Portuguese has a language of its own in the game's language table.
    const std::string territory = locale.substr(language.size(), 3);
    // The three characters after the language: "pt_BR" gives "PTB", "pt_PT" stays "PT".
    if (result == "PT" && territory == "_BR") {
        result += "B";
    }
    return result;
}

void SystemInfoPosix::SetSystemLanguage(const std::string &)
{
}

std::string SystemInfoPosix::GetDeviceModel()
{
    return std::string();
}

int SystemInfoPosix::GetScreenDpi()
{
    return 96;
}

} // namespace zyn::impl
