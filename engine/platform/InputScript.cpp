/*
 * Parses an input script into Line records. Parse splits the text, skips blank and comment lines,
 * and hands every other line to a LineReader. The reader walks the line with a position cursor,
 * reads the frame, the action word and that action's operands, and throws on the first fault
 * naming the file and line number. Parse then checks that frames do not go back and expands each
 * click into a press and a release one frame later. Load reads the file through FileSystem and
 * passes the text to Parse.
 */
#include "engine/platform/InputScript.h"

#include "engine/runtime/CharConv.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FileSystem.h"

#include <SDL2/SDL.h>

#include <cctype>
#include <sstream>

namespace zyn::impl {
namespace {

// Far beyond any run and any window, and small enough for every integer type they meet.
constexpr long c_MaxFrame = 1000000000L;
constexpr long c_MaxCoordinate = 32767;
const char * const c_Blanks = " \t";

struct Button {
    const char * name;
    int code;
};

// Button names are matched exactly, so "Left" is unknown.
const Button c_Buttons[] = {{"left", SDL_BUTTON_LEFT}, {"middle", SDL_BUTTON_MIDDLE}, {"right", SDL_BUTTON_RIGHT}};

// Reads one line and throws its fault with the file and the line's number.
class LineReader {
public:
    // Keeps references to the file name and the text, so both must outlive the reader, as they do
    // in Parse.
    LineReader(const std::string & fileName, int number, const std::string & text)
        : m_FileName(fileName), m_Number(number), m_Text(text)
    {
    }

    InputScript::Line Read()
    {
        // Nothing that a window's text or a key name could carry: SDL's texts end at a zero.
        for (const char c : m_Text) {
            // Tabs pass because they separate words; any other byte below 0x20, or DEL, fails the
            // whole line.
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == '\x7F') {
                Fail("a control character");
            }
        }
        InputScript::Line line;
        line.number = m_Number;
        line.frame = ReadNumber("frame", c_MaxFrame);
        const std::string action = ReadWord("action");
        // Kept for Parse, which adds the click's release; the click itself is stored as a press.
        m_Click = action == "click";
        if (action == "press" || action == "release" || m_Click) {
            line.action = action == "release" ? InputScript::e_Action::Release : InputScript::e_Action::Press;
            line.x = static_cast<int>(ReadNumber("x", c_MaxCoordinate));
            line.y = static_cast<int>(ReadNumber("y", c_MaxCoordinate));
            line.code = ReadButton();
        } else if (action == "key") {
            line.action = InputScript::e_Action::Key;
            line.code = ReadKey();
        } else if (action == "text") {
            line.action = InputScript::e_Action::Text;
            line.text = ReadText();
        } else if (action == "shot") {
            line.action = InputScript::e_Action::Shot;
            line.text = ReadPictureName();
        } else {
            Fail("unknown action \"" + action + "\" (press, release, click, key, text or shot)");
        }
        // Each reader leaves m_Position on the next word or at the end, so anything left here is
        // extra: "5 shot a b" fails on "b".
        if (m_Position != m_Text.size()) {
            Fail("more than the action takes: \"" + m_Text.substr(m_Position) + "\"");
        }
        return line;
    }

    // Whether the line read is a click, whose release follows at the next frame.
    bool IsClick() const { return m_Click; }

private:
    [[noreturn]] void Fail(const std::string & reason) const
    {
        ExceptionStream() << "Input script \"" << m_FileName << "\", line " << m_Number << ": " << reason << "."
                          << zyn::ExceptionStreamEnd;
    }

    void SkipBlanks()
    {
        const std::size_t next = m_Text.find_first_not_of(c_Blanks, m_Position);
        m_Position = next == std::string::npos ? m_Text.size() : next;
    }

    std::string ReadWord(const char * what)
    {
        SkipBlanks();
        // find_first_of answers npos for the last word, and min turns that into the text's end.
        const std::size_t end = std::min(m_Text.find_first_of(c_Blanks, m_Position), m_Text.size());
        if (end == m_Position) {
            Fail(std::string("no ") + what);
        }
        std::string word = m_Text.substr(m_Position, end - m_Position);
        m_Position = end;
        // Skipping the blanks after the word lets ReadButton tell a missing button from one that
        // follows.
        SkipBlanks();
        return word;
    }

    // The rest of the line without its trailing blanks.
    std::string ReadRest(const char * what)
    {
        SkipBlanks();
        // The last non-blank character is searched from the end of the whole text, so trailing
        // blanks are dropped and inner ones kept: "  hello world  " after "text" gives "hello
        // world".
        const std::size_t last = m_Text.find_last_not_of(c_Blanks);
        if (last == std::string::npos || last < m_Position) {
            Fail(std::string("no ") + what);
        }
        std::string rest = m_Text.substr(m_Position, last + 1 - m_Position);
        m_Position = m_Text.size();
        return rest;
    }

    // Only digits pass, so a sign fails. The check after each digit stops at the first digit that
    // passes max: "40000" for x fails at 40000 > 32767. Leading zeros are allowed.
    long ReadNumber(const char * what, long max)
    {
        const std::string word = ReadWord(what);
        long value = 0;
        for (const char digit : word) {
            if (!std::isdigit(static_cast<unsigned char>(digit))) {
                Fail(std::string("the ") + what + " \"" + word + "\" is not a whole number of 0 or more");
            }
            value = value * 10 + (digit - '0');
            if (value > max) {
                Fail(std::string("the ") + what + " \"" + word + "\" is more than " + std::to_string(max));
            }
        }
        return value;
    }

    int ReadButton()
    {
        // With no word left, the optional button was omitted, so the left button is used.
        if (m_Position == m_Text.size()) {
            return SDL_BUTTON_LEFT;
        }
        const std::string name = ReadWord("button");
        for (const Button & button : c_Buttons) {
            if (name == button.name) {
                return button.code;
            }
        }
        Fail("unknown button \"" + name + "\" (left, middle or right)");
    }

    int ReadKey()
    {
        // The whole rest of the line is the name, so SDL names with spaces, such as "Left Shift",
        // read as one.
        const std::string name = ReadRest("key name");
        const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
        if (code == SDL_SCANCODE_UNKNOWN) {
            Fail("unknown key \"" + name + "\"");
        }
        return static_cast<int>(code);
    }

    std::string ReadText()
    {
        const std::string text = ReadRest("text");
        std::u16string units;
        // The conversion only checks the bytes. The UTF-16 result is dropped, and the text is kept
        // as UTF-8.
        if (!CharConv::TryU8ToW(text, units)) {
            Fail("the text is not UTF-8");
        }
        return text;
    }

    // A plain file name: letters, digits, "-", "_" and points, not first.
    std::string ReadPictureName()
    {
        const std::string name = ReadWord("picture name");
        for (const char c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') {
                Fail("the picture name \"" + name + "\" is not made of letters, digits, \"-\", \"_\" and \".\"");
            }
        }
        // ReadWord never answers an empty word, so front() always has a character.
        if (name.front() == '.') {
            Fail("the picture name \"" + name + "\" begins with \".\"");
        }
        return name;
    }

    const std::string & m_FileName;
    int m_Number;
    const std::string & m_Text;
    std::size_t m_Position = 0;
    bool m_Click = false;
};

// A line of only blanks, or whose first non-blank is '#', is skipped; a '#' later in a line is
// kept.
bool IsSkipped(const std::string & text)
{
    const std::size_t first = text.find_first_not_of(c_Blanks);
    return first == std::string::npos || text[first] == '#';
}

} // namespace

InputScript InputScript::Parse(const std::string & text, const std::string & fileName)
{
    InputScript script;
    std::istringstream lines(text);
    std::string lineText;
    int number = 0;
    while (std::getline(lines, lineText)) {
        ++number;
        // Drops the carriage return of CR LF line ends, so such a file reads like one with plain
        // line feeds.
        if (!lineText.empty() && lineText.back() == '\r') {
            lineText.pop_back();
        }
        if (IsSkipped(lineText)) {
            continue;
        }
        LineReader reader(fileName, number, lineText);
        Line line = reader.Read();
        // Compared with the last stored line, which after a click is its release. "10 click 5 5"
        // followed by "10 key A" fails, because the release sits at frame 11.
        if (!script.m_Lines.empty() && line.frame < script.m_Lines.back().frame) {
            ExceptionStream() << "Input script \"" << fileName << "\", line " << number << ": the frame " << line.frame
                              << " comes before the frame " << script.m_Lines.back().frame << " of the line above."
                              << zyn::ExceptionStreamEnd;
        }
        script.m_Lines.push_back(line);
        // The release copies the click's line, position and button, one frame later.
        if (reader.IsClick()) {
            line.action = e_Action::Release;
            ++line.frame;
            script.m_Lines.push_back(line);
        }
    }
    return script;
}

InputScript InputScript::Load(const std::string & path)
{
    std::string text;
    try {
        RefCounterPtr<InputRandomAccessStream> stream;
        FileSystem::Instance().OpenInputStream(path, stream);
        stream->ReadAll(text);
    } catch (const Exception & exception) {
        ExceptionStream() << "Input script \"" << path << "\" cannot be read: " << exception.what()
                          << zyn::ExceptionStreamEnd;
    }
    return Parse(text, path);
}

} // namespace zyn::impl
