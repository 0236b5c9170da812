/*
 * Matches each argument after the program name against the registered options, in the order they
 * registered. An argument that no option takes goes to the first parameter that is still empty.
 * Options and parameters add themselves to their parser's lists when built and remove themselves
 * when destroyed, so the parser must outlive them. Clear resets every registered one so that
 * another line can be parsed.
 */
#include "engine/runtime/CommandLineParser.h"

#include <algorithm>

namespace zyn {
namespace {

// Byte-wise ASCII lower case; bytes of 0x80 and above stay as they are.
std::string LowerAscii(std::string text)
{
    for (char & c : text) {
        // The byte goes through unsigned char so that a byte of 0x80 or above, negative where char
        // is signed, is compared by its value and left as it is.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 'A' && byte <= 'Z') {
            c = static_cast<char>(byte - 'A' + 'a');
        }
    }
    return text;
}

template <class T>
void Unregister(std::vector<T *> & list, T * item)
{
    // Erase-remove drops every copy of the pointer and keeps the rest in their order.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

std::string CommandLineOption::m_PrefixChars = "/-";
std::string CommandLineOption::m_SeparatorChars = "=:";

void CommandLineParser::ParseCommandLine(int argc, const char * const argv[])
{
    // Starts at 1 to skip argv[0]. A null entry reads as an empty argument, which no option takes
    // but the first free parameter does.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i] ? argv[i] : "";
        const bool taken = std::any_of(m_Options.begin(), m_Options.end(), [&](CommandLineOption * option) {
            return option->ParseCommandLineArgument(argument);
        });
        if (taken) {
            continue;
        }
        std::any_of(m_Parameters.begin(), m_Parameters.end(), [&](CommandLineParameter * parameter) {
            return parameter->ParseCommandLineArgument(argument);
        });
    }
}

void CommandLineParser::Clear()
{
    for (CommandLineOption * option : m_Options) {
        option->Clear();
    }
    for (CommandLineParameter * parameter : m_Parameters) {
        parameter->Clear();
    }
}

CommandLineOption::CommandLineOption(CommandLineParser & parser, const std::string & id, bool canHaveValue)
    : CommandLineOption(parser, id, canHaveValue ? e_OptionValue::Required : e_OptionValue::None)
{
}

CommandLineOption::CommandLineOption(CommandLineParser & parser, const std::string & id, e_OptionValue value)
    : m_Parser(parser), m_Id(id), m_ValueMode(value)
{
    m_Parser.m_Options.push_back(this);
}

CommandLineOption::~CommandLineOption()
{
    Unregister(m_Parser.m_Options, this);
}

void CommandLineOption::Clear()
{
    m_Specified = false;
    m_Value.clear();
}

bool CommandLineOption::ParseCommandLineArgument(const std::string & argument)
{
    // Once taken, the option refuses its name again: in "-debug -debug" the second one passes on
    // to the parameters, and the first free one stores it as text.
    if (m_Specified || argument.empty()) {
        return false;
    }
    if (m_PrefixChars.find(argument[0]) == std::string::npos) {
        return false;
    }
    std::string name = argument.substr(1);
    std::string value;
    if (m_ValueMode != e_OptionValue::None) {
        // The search starts after the prefix. For a Required "level", "-level=3" gives name
        // "level" and value "3", and "-level" is refused. For an Optional one, "-debug" keeps the
        // whole rest as its name and an empty value. For None, "-level=3" is compared whole as
        // "level=3" and does not match.
        const std::size_t separator = argument.find_first_of(m_SeparatorChars, 1);
        if (separator == std::string::npos && m_ValueMode == e_OptionValue::Required) {
            return false;
        }
        if (separator != std::string::npos) {
            name = argument.substr(1, separator - 1);
            value = argument.substr(separator + 1);
        }
    }
    if (LowerAscii(name) != LowerAscii(m_Id)) {
        return false;
    }
    m_Specified = true;
    m_Value = value;
    return true;
}

CommandLineParameter::CommandLineParameter(CommandLineParser & parser) : m_Parser(parser)
{
    m_Parser.m_Parameters.push_back(this);
}

CommandLineParameter::~CommandLineParameter()
{
    Unregister(m_Parser.m_Parameters, this);
}

void CommandLineParameter::Clear()
{
    m_Specified = false;
    m_Value.clear();
}

bool CommandLineParameter::ParseCommandLineArgument(const std::string & argument)
{
    if (m_Specified) {
        return false;
    }
    m_Specified = true;
    m_Value = argument;
    return true;
}

} // namespace zyn
