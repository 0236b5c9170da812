#pragma once

#include <ios>
#include <sstream>
#include <string>

namespace zyn {

namespace impl {
// Inserting this tag into an ExceptionStream throws the message built so far.
struct ExceptionStreamEnd {
};
} // namespace impl

inline constexpr impl::ExceptionStreamEnd ExceptionStreamEnd{};

// Builds an exception message: ExceptionStream() << "File " << name << ExceptionStreamEnd;
class ExceptionStream {
public:
    ExceptionStream() = default;

    template <class T>
    ExceptionStream & operator<<(const T & value)
    {
        m_Stream << value;
        return *this;
    }
    ExceptionStream & operator<<(std::ios_base & (*manipulator)(std::ios_base &))
    {
        m_Stream << manipulator;
        return *this;
    }

    // Throws an Exception with the text built so far; building it writes the one log record.
    [[noreturn]] void operator<<(const impl::ExceptionStreamEnd &);

    std::string GetText() const { return m_Stream.str(); }

private:
    std::ostringstream m_Stream;
};

} // namespace zyn
