#pragma once

#include <string>
#include <vector>

namespace zyn::impl {

// The analytics library's record of its calls, one line each: the UTC time, the call and its
// arguments, separated by tabs. Tabs, line breaks and backslashes inside an argument are
// written as a backslash followed by "t", "n", "r" or a second backslash, so a line is
// always one call. A line "Sent" marks the events before it as delivered; the events after
// the last one are still to be sent.
class MetricsJournal {
public:
    explicit MetricsJournal(const std::string & path) : m_Path(path) {}

    const std::string & GetPath() const { return m_Path; }

    // Appends the line for a call, creating the file and its folders when needed. False when
    // it cannot be written, or the name is not a file of the journal's own (a link, a file
    // with another name, a FIFO).
    bool Append(const std::string & call, const std::vector<std::string> & arguments) const;
    // The event lines that follow the last "Sent" line, as they stand in the file.
    std::vector<std::string> ReadUnsentEvents() const;

    // The same for a journal's whole text; lines it does not understand are passed over.
    static std::vector<std::string> FindUnsentEvents(const std::string & text);
    static std::string EscapeField(const std::string & field);

private:
    std::string m_Path;
};

} // namespace zyn::impl
