#include "engine/runtime/LuaCompiler.h"

#include <lua5.1/lua.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace zyn {
namespace {

// Deeper nesting than this is left to the compiler, which refuses 200 levels.
constexpr std::size_t c_DepthLimit = 400;

// A place whose jump lists grow: a block of statements (a function's body, an 'if', a loop,
// a 'do') or a pair of brackets inside an expression.
struct Frame {
    enum class Kind { Function, If, Loop, Block, Bracket };
    Kind kind;
    // 'and' and 'or' of the expression that runs on here; 'elseif' of an 'if', 'break' of a
    // loop.
    long long operators;
    long long jumps;
    // A bracket that groups an expression hands its operators on to the expression around it.
    bool grouping;
};

// The text's tokens as far as the bounds need them: names, keywords and punctuation, with
// strings, numbers and comments skipped.
class Scanner {
public:
    Scanner(const char * text, std::size_t size) : m_Text(text), m_End(text + size) {}

    // The next token (a name, or one character of punctuation, '=' alone), empty at the end;
    // a string is "\"".
    std::string Next()
    {
        SkipSpaceAndComments();
        if (m_At >= m_End - m_Text) {
            return std::string();
        }
        const char c = m_Text[m_At];
        if (IsNameStart(c)) {
            const std::size_t start = static_cast<std::size_t>(m_At);
            while (m_At < m_End - m_Text && IsNameChar(m_Text[m_At])) {
                ++m_At;
            }
            return std::string(m_Text + start, static_cast<std::size_t>(m_At) - start);
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && IsDigitAt(m_At + 1))) {
            SkipNumber();
            return "0";
        }
        if (c == '"' || c == '\'') {
            SkipQuoted(c);
            return "\"";
        }
        if (c == '[' && LongBracketLevel() >= 0) {
            SkipLong(LongBracketLevel());
            return "\"";
        }
        ++m_At;
        // '==', '<=', '>=' and '~=' are not an assignment.
        if ((c == '=' || c == '<' || c == '>' || c == '~') && Peek(0) == '=') {
            ++m_At;
            return "==";
        }
        return std::string(1, c);
    }

    int Line() const { return m_Line; }

private:
    static bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
    static bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
    char Peek(long long offset) const { return m_At + offset < m_End - m_Text ? m_Text[m_At + offset] : '\0'; }
    bool IsDigitAt(long long at) const
    {
        return at < m_End - m_Text && std::isdigit(static_cast<unsigned char>(m_Text[at]));
    }

    // A line end as the compiler counts it: "\n", "\r", "\n\r" or "\r\n" is one.
    bool SkipLineEnd()
    {
        const char c = Peek(0);
        if (c != '\n' && c != '\r') {
            return false;
        }
        ++m_At;
        if ((Peek(0) == '\n' || Peek(0) == '\r') && Peek(0) != c) {
            ++m_At;
        }
        ++m_Line;
        return true;
    }

    void SkipSpaceAndComments()
    {
        while (m_At < m_End - m_Text) {
            if (SkipLineEnd()) {
                continue;
            }
            if (std::isspace(static_cast<unsigned char>(Peek(0)))) {
                ++m_At;
            } else if (Peek(0) == '-' && Peek(1) == '-') {
                m_At += 2;
                SkipComment();
            } else {
                return;
            }
        }
    }

    void SkipComment()
    {
        const int level = Peek(0) == '[' ? LongBracketLevel() : -1;
        if (level >= 0) {
            SkipLong(level);
            return;
        }
        while (m_At < m_End - m_Text && Peek(0) != '\n' && Peek(0) != '\r') {
            ++m_At;
        }
    }

    // The level of the long bracket "[==[" that begins here, or -1.
    int LongBracketLevel() const
    {
        long long at = 1;
        while (Peek(at) == '=') {
            ++at;
        }
        return Peek(at) == '[' ? static_cast<int>(at - 1) : -1;
    }

    void SkipLong(int level)
    {
        m_At += level + 2;
        while (m_At < m_End - m_Text) {
            if (SkipLineEnd()) {
                continue;
            }
            if (Peek(0) == ']') {
                long long at = 1;
                while (Peek(at) == '=') {
                    ++at;
                }
                if (Peek(at) == ']' && at - 1 == level) {
                    m_At += at + 1;
                    return;
                }
            }
            ++m_At;
        }
    }

    void SkipQuoted(char quote)
    {
        ++m_At;
        while (m_At < m_End - m_Text && Peek(0) != quote) {
            if (Peek(0) == '\n' || Peek(0) == '\r') {
                return;
            }
            if (Peek(0) == '\\') {
                ++m_At;
                if (SkipLineEnd()) {
                    continue;
                }
            }
            ++m_At;
        }
        ++m_At;
    }

    void SkipNumber()
    {
        while (m_At < m_End - m_Text) {
            const char c = Peek(0);
            if ((c == 'e' || c == 'E') && (Peek(1) == '+' || Peek(1) == '-')) {
                m_At += 2;
            } else if (IsNameChar(c) || c == '.') {
                ++m_At;
            } else {
                return;
            }
        }
    }

    const char * m_Text;
    const char * m_End;
    long long m_At = 0;
    int m_Line = 1;
};

// The chunk's name as the compiler shows it in its messages.
std::string ChunkId(const char * chunk)
{
    // As LUA_IDSIZE bounds it.
    constexpr std::size_t c_IdSize = 60;
    if (chunk[0] == '=') {
        return std::string(chunk + 1, std::min(std::strlen(chunk + 1), c_IdSize - 1));
    }
    const std::size_t room = c_IdSize - sizeof(" [string \"...\"] ");
    const std::size_t line = std::strcspn(chunk, "\n\r");
    const std::size_t length = std::min(line, room);
    const bool cut = chunk[length] != '\0';
    return "[string \"" + std::string(chunk, length) + (cut ? "..." : "") + "\"]";
}

// Walks the text's tokens, keeping the frames; answers the first bound passed, else empty.
class BoundCheck {
public:
    BoundCheck(const char * text, std::size_t size) : m_Scanner(text, size)
    {
        m_Frames.push_back({Frame::Kind::Function, 0, 0, false});
    }

    std::string Run()
    {
        std::string previous;
        for (std::string token = m_Scanner.Next(); !token.empty(); token = m_Scanner.Next()) {
            std::string passed = Take(token, previous);
            if (!passed.empty() || m_Frames.size() > c_DepthLimit) {
                return passed;
            }
            previous = std::move(token);
        }
        return std::string();
    }

    long long Work() const { return m_Work; }
    int Line() const { return m_Scanner.Line(); }

private:
    Frame & Top() { return m_Frames.back(); }

    // A bracket that follows a name or the end of another expression calls or indexes; its
    // contents are finished before the expression goes on.
    static bool IsGrouping(const std::string & previous)
    {
        static const char * const c_Keywords[] = {"and", "break", "do", "else", "elseif", "end", "false", "for",
                                                  "function", "if", "in", "local", "nil", "not", "or", "repeat",
                                                  "return", "then", "true", "until", "while"};
        if (previous == ")" || previous == "]" || previous == "}" || previous == "\"") {
            return false;
        }
        if (previous.empty() || !(std::isalpha(static_cast<unsigned char>(previous[0])) || previous[0] == '_')) {
            return true;
        }
        for (const char * keyword : c_Keywords) {
            if (previous == keyword) {
                return true;
            }
        }
        return false;
    }

    // One more jump on a list of count jumps: the compiler walks the list.
    std::string Grow(long long & count, const char * what)
    {
        ++count;
        m_Work += count;
        if (count > LuaCompiler::c_ChainLimit) {
            return "more than " + std::to_string(LuaCompiler::c_ChainLimit) + " " + what;
        }
        return std::string();
    }

    void Push(Frame::Kind kind, bool grouping = false) { m_Frames.push_back({kind, 0, 0, grouping}); }

    void Pop()
    {
        if (m_Frames.size() <= 1) {
            return;
        }
        const Frame inner = m_Frames.back();
        m_Frames.pop_back();
        if (inner.grouping) {
            Top().operators += inner.operators;
        }
    }

    // The innermost loop of the innermost function, if there is one.
    Frame * Loop()
    {
        for (auto frame = m_Frames.rbegin(); frame != m_Frames.rend() && frame->kind != Frame::Kind::Function;
             ++frame) {
            if (frame->kind == Frame::Kind::Loop) {
                return &*frame;
            }
        }
        return nullptr;
    }

    std::string Take(const std::string & token, const std::string & previous)
    {
        if (token == "and" || token == "or") {
            return Grow(Top().operators, "'and' and 'or' in one expression");
        }
        if (token == "(" || token == "[" || token == "{") {
            Push(Frame::Kind::Bracket, token == "(" && IsGrouping(previous));
            return std::string();
        }
        if (token == ")" || token == "]" || token == "}") {
            Pop();
            return std::string();
        }
        if (token == "=" || token == "," || token == ";") {
            Top().operators = 0;
            return std::string();
        }
        return TakeKeyword(token);
    }

    std::string TakeKeyword(const std::string & token)
    {
        static const char * const c_StatementWords[] = {"local", "return", "then", "else", "in", "until"};
        for (const char * word : c_StatementWords) {
            if (token == word) {
                Top().operators = 0;
            }
        }
        if (token == "while" || token == "for") {
            Top().operators = 0;
            m_LoopAhead = true;
        } else if (token == "do") {
            Push(m_LoopAhead ? Frame::Kind::Loop : Frame::Kind::Block);
            m_LoopAhead = false;
        } else if (token == "repeat") {
            Push(Frame::Kind::Loop);
        } else if (token == "if") {
            Push(Frame::Kind::If);
        } else if (token == "function") {
            Push(Frame::Kind::Function);
        } else if (token == "end" || token == "until") {
            Pop();
        } else if (token == "elseif") {
            Top().operators = 0;
            return Grow(Top().jumps, "'elseif' in one 'if'");
        } else if (token == "break") {
            Frame * loop = Loop();
            return loop ? Grow(loop->jumps, "'break' in one loop") : std::string();
        }
        return std::string();
    }

    Scanner m_Scanner;
    std::vector<Frame> m_Frames;
    long long m_Work = 0;
    // A 'while' or 'for' was read whose 'do' is still to come.
    bool m_LoopAhead = false;
};

} // namespace

int LuaCompiler::Load(lua_State * state, const char * text, std::size_t size, const char * chunk, long long * work)
{
    if (size > c_SizeLimit) {
        const std::string message = ChunkId(chunk) + ": the script has " + std::to_string(size) +
                                    " bytes, more than the " + std::to_string(c_SizeLimit) + " that a script may have";
        lua_pushlstring(state, message.data(), message.size());
        return LUA_ERRSYNTAX;
    }
    BoundCheck check(text, size);
    const std::string passed = check.Run();
    if (work) {
        *work = static_cast<long long>(size) + check.Work();
    }
    if (!passed.empty()) {
        const std::string message = ChunkId(chunk) + ":" + std::to_string(check.Line()) + ": " + passed;
        lua_pushlstring(state, message.data(), message.size());
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbuffer(state, text, size, chunk);
}

} // namespace zyn
