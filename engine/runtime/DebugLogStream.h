#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <ios>
#include <ostream>
#include <string>
#include <vector>

namespace zyn {

// One stream of the debug log: standard output and/or a file. Every write goes to each
// output in order and is flushed at once, so a file is complete up to the last write when
// the process dies. Without outputs every write goes nowhere.
// Records may carry what scripts and data give: a text written is cut to c_TextLimit bytes.
// The log must never take the space a save needs: the free space on the file's disk is looked
// at when the file opens and before a write once c_CheckBytes were written since; when it
// could not hold the floor and what may be written until the next look, the file ends with a
// line that says so and takes no more writes.
class DebugLogStream {
public:
    static constexpr std::uint64_t c_FreeSpaceFloor = 64ull << 20;
    static constexpr std::streamoff c_CheckBytes = 64 << 10;
    static constexpr std::size_t c_TextLimit = 4096;

    enum class e_Opening {
        // The file is made anew in place of whatever was there.
        Anew,
        // The records go on at the end of the file.
        Appending,
    };

    explicit DebugLogStream(bool console);
    // Opens the file at the UTF-8 path. A file that cannot be opened loses its writes without
    // a report.
    DebugLogStream(const std::string & path, bool console, std::uint64_t freeSpaceFloor = c_FreeSpaceFloor,
        e_Opening opening = e_Opening::Anew);
    // Why the file at path could not be opened to be written on at its end, in words for the
    // player; "" when it can.
    static std::string WhyCannotAppendTo(const std::string & path);
    // False when the file could not be opened.
    bool HasFile() const { return m_File.is_open(); }
    // Why the file could not be opened, or was stopped as it opened for its disk's free space,
    // in words for the player.
    const std::string & GetFailure() const { return m_Failure; }
    DebugLogStream(const DebugLogStream &) = delete;
    DebugLogStream & operator=(const DebugLogStream &) = delete;

    DebugLogStream & operator<<(const char * text) { return WriteText(text); }
    DebugLogStream & operator<<(char * text) { return WriteText(text); }
    DebugLogStream & operator<<(const std::string & text) { return WriteText(text); }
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
        if (m_File.is_open()) {
            KeepFreeSpace();
        }
        for (std::ostream * output : m_Outputs) {
            *output << value;
            output->flush();
        }
        return *this;
    }
    DebugLogStream & WriteText(const std::string & text);

    // Stops the file when its disk could not hold the floor and the writes until the next look.
    void KeepFreeSpace();

    bool m_Console;
    std::string m_Path;
    std::string m_Failure;
    std::uint64_t m_FreeSpaceFloor = 0;
    // Where the file was when its disk's free space was last looked at.
    std::streamoff m_CheckedAt = -c_CheckBytes;
    std::ofstream m_File;
    std::vector<std::ostream *> m_Outputs;
};

} // namespace zyn
