#pragma once

#include <fstream>
#include <ios>
#include <ostream>
#include <string>
#include <vector>

namespace zyn {

// One stream of the debug log: standard output and/or a file. Every write goes to each
// output in order and is flushed at once, so a file is complete up to the last write when
// the process dies. Without outputs every write goes nowhere.
class DebugLogStream {
public:
    explicit DebugLogStream(bool console);
    // Opens (replacing) the file at the UTF-8 path. A file that cannot be opened loses its
    // writes without a report.
    DebugLogStream(const std::string & path, bool console);
    // False when the file could not be opened.
    bool HasFile() const { return m_File.is_open(); }
    DebugLogStream(const DebugLogStream &) = delete;
    DebugLogStream & operator=(const DebugLogStream &) = delete;

    DebugLogStream & operator<<(const char * text) { return Write(text); }
    DebugLogStream & operator<<(char * text) { return Write(text); }
    DebugLogStream & operator<<(const std::string & text) { return Write(text); }
    DebugLogStream & operator<<(std::ostream & (*manipulator)(std::ostream &)) { return Write(manipulator); }
    DebugLogStream & operator<<(std::ios_base & (*manipulator)(std::ios_base &)) { return Write(manipulator); }
    DebugLogStream & operator<<(std::basic_ios<char> & (*manipulator)(std::basic_ios<char> &))
    {
        return Write(manipulator);
    }
    template <class T>
    DebugLogStream & operator<<(const T & value)
    {
        return Write(value);
    }

private:
    template <class T>
    DebugLogStream & Write(const T & value)
    {
        for (std::ostream * output : m_Outputs) {
            *output << value;
            output->flush();
        }
        return *this;
    }

    bool m_Console;
    std::ofstream m_File;
    std::vector<std::ostream *> m_Outputs;
};

} // namespace zyn
