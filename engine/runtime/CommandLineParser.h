#pragma once

#include <string>
#include <vector>

namespace zyn {

class CommandLineOption;
class CommandLineParameter;

// Matches a program's arguments against the options and free parameters registered with it.
// Options match wherever they stand; the other arguments fill the parameters left to right;
// an argument that nobody takes is ignored.
class CommandLineParser {
public:
    CommandLineParser() = default;
    CommandLineParser(const CommandLineParser &) = delete;
    CommandLineParser & operator=(const CommandLineParser &) = delete;

    void ParseCommandLine(int argc, const char * const argv[]);
    void Clear();

private:
    friend class CommandLineOption;
    friend class CommandLineParameter;

    std::vector<CommandLineOption *> m_Options;
    std::vector<CommandLineParameter *> m_Parameters;
};

// Whether an option is written with a value: never ("/debug"), always ("/level=3"), or as
// its writer likes ("-debug" and "-debug=1" alike).
enum class e_OptionValue : int {
    None = 0,
    Required = 1,
    Optional = 2,
};

// A named switch: a prefix from m_PrefixChars, the name (compared without letter case) and,
// for an option that can have a value, a separator from m_SeparatorChars and the value.
class CommandLineOption {
public:
    // canHaveValue chooses e_OptionValue::Required, else None.
    CommandLineOption(CommandLineParser & parser, const std::string & id, bool canHaveValue);
    CommandLineOption(CommandLineParser & parser, const std::string & id, e_OptionValue value);
    ~CommandLineOption();
    CommandLineOption(const CommandLineOption &) = delete;
    CommandLineOption & operator=(const CommandLineOption &) = delete;

    const std::string & GetId() const { return m_Id; }
    bool CanHaveValue() const { return m_ValueMode != e_OptionValue::None; }
    bool IsSpecified() const { return m_Specified; }
    explicit operator bool() const { return m_Specified; }
    const std::string & GetValue() const { return m_Value; }
    void Clear();

    bool ParseCommandLineArgument(const std::string & argument);

    static std::string m_PrefixChars;
    static std::string m_SeparatorChars;

private:
    CommandLineParser & m_Parser;
    std::string m_Id;
    e_OptionValue m_ValueMode;
    bool m_Specified = false;
    std::string m_Value;
};

// A free argument, taken by the first parameter that has none yet.
class CommandLineParameter {
public:
    explicit CommandLineParameter(CommandLineParser & parser);
    ~CommandLineParameter();
    CommandLineParameter(const CommandLineParameter &) = delete;
    CommandLineParameter & operator=(const CommandLineParameter &) = delete;

    bool IsSpecified() const { return m_Specified; }
    explicit operator bool() const { return m_Specified; }
    const std::string & GetValue() const { return m_Value; }
    operator const std::string &() const { return m_Value; }
    void Clear();

    bool ParseCommandLineArgument(const std::string & argument);

private:
    CommandLineParser & m_Parser;
    bool m_Specified = false;
    std::string m_Value;
};

} // namespace zyn
