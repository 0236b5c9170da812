/*
 * Keeps the analytics journal as an append-only text file. Append builds one tab-separated line
 * (UTC time, call, escaped arguments), makes the parent folders and writes the line with one write
 * call. ReadUnsentEvents loads the whole file, and FindUnsentEvents replays it line by line,
 * keeping the event lines that follow the last "Sent". CallOf picks out the second field that the
 * replay keys on, and EscapeField keeps every argument free of tabs and line breaks.
 */
#include "engine/platform/metrics/MetricsJournal.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace zyn::impl {
namespace {

void CreateFolders(const std::string & path)
{
    // Each slash after the first character ends a folder to make, so "/a/b/c.log" makes "/a" and
    // "/a/b" but never the file itself; mkdir failures, such as a folder that already exists, are
    // ignored here.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0700);
    }
}

std::string UtcTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts {};
    gmtime_r(&now, &parts);
    char text[32];
    // The stamp always has 20 characters, well inside the 32-byte buffer.
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// The call's name: the second field of the line.
std::string CallOf(const std::string & line)
{
    // "TIME\tTrackEvent\tGame\tWin" gives "TrackEvent"; a line with no tab, such as an empty one,
    // gives an empty name that no caller matches.
    const std::size_t start = line.find('\t');
    if (start == std::string::npos) {
        return std::string();
    }
    const std::size_t end = line.find('\t', start + 1);
    return line.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

} // namespace

bool MetricsJournal::Append(const std::string & call, const std::vector<std::string> & arguments) const
{
    std::string line = UtcTime() + "\t" + call;
    for (const std::string & argument : arguments) {
        line += "\t" + EscapeField(argument);
    }
    line += "\n";
    CreateFolders(m_Path);
    // The journal is a file of its own: a link in its place, a file with another name or a FIFO
    // is never written through nor waited on.
    const int file = open(m_Path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY,
                          0600);
    if (file < 0) {
        return false;
    }
    struct stat info {};
    // The checks run on the open descriptor, so the file checked is the file written; a
    // hard-linked file (st_nlink above 1) or anything that is not a regular file is refused.
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) {
        close(file);
        return false;
    }
    // One write per line, so that two programs that share the journal never mix their lines.
    ssize_t written = 0;
    // An interrupted write is retried, and a short write makes the call return false.
    do {
        written = write(file, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    const bool closed = close(file) == 0;
    return written == static_cast<ssize_t>(line.size()) && closed;
}

std::vector<std::string> MetricsJournal::ReadUnsentEvents() const
{
    std::ifstream file(m_Path, std::ios::binary);
    return FindUnsentEvents(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}

std::vector<std::string> MetricsJournal::FindUnsentEvents(const std::string & text)
{
    std::vector<std::string> events;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline still counts.
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::string call = CallOf(line);
        // Example: the lines Start, TrackEvent A, Sent, TrackEvent B leave only B's line.
        if (call == "Sent") {
            events.clear();
        } else if (call == "TrackEvent" || call == "TrackEventValue") {
            events.push_back(line);
        }
    }
    return events;
}

std::string MetricsJournal::EscapeField(const std::string & field)
{
    std::string escaped;
    escaped.reserve(field.size());
    for (const char c : field) {
        switch (c) {
        case '\t':
            escaped += "\\t";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '\\':
            escaped += "\\\\";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace zyn::impl
