#include "engine/runtime/LuaCompiler.h"

#include "engine/runtime/LuaMachine.h"
#include "engine/runtime/ScriptClock.h"

#include <lua5.1/lua.hpp>

#include <ctype.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace zyn {
namespace {

// The shortest text that can pass a bound on jumps: each 'and' or 'or' of a chain takes four
// bytes at least with its operand (''or''), each 'elseif' or 'break' more. A shorter text is
// not scanned, nor is one with too few of the bounded words (MayPassABound), and their few
// jumps are not counted as work: most texts that scripts compile are short, and compile in
// about the time that the scan would take.
constexpr std::size_t c_ShortestChain = 4 * (LuaCompiler::c_ChainLimit + 1);
// Deeper nesting than this is left to the compiler, which refuses 200 levels.
constexpr std::size_t c_DepthLimit = 400;
// Bytes of text that the compiler reads between two looks at the clock. Its work on a token
// is bounded but can be large: a name that is no local makes it compare the name with every
// local of each enclosing function, up to 200 functions of 200 locals, some 70 microseconds
// for the two bytes of "+g". A piece this long so takes ten milliseconds at worst, and one
// more call of the reader per piece costs nothing beside the compiler's own work on it.
constexpr std::size_t c_PieceSize = 256;

// A place whose jump lists grow: a block of statements (a function's body, an 'if', a loop,
// a 'do') or a pair of brackets inside an expression.
struct Frame {
    enum class Kind { Function, If, Loop, Block, Bracket };
    Kind kind;
    // A bracket that groups an expression hands its operators on to the expression around it.
    bool grouping;
    // Of a function: whether the 'do' of a 'while' or 'for' was still to come where the
    // function began, in the loop's header, and so is again once the function ends.
    bool loopAhead;
    // 'and' and 'or' of the expression that runs on here; 'elseif' of an 'if', 'break' of a
    // loop.
    long long operators;
    long long jumps;
};

// The tokens as far as the bounds tell them apart. The scan runs over every text that is
// compiled, so that a token is told by its bytes in place, never copied.
enum class Token {
    End,
    Name,
    Number,
    String,
    // '(', and '[' or '{'.
    Parenthesis,
    Bracket,
    // ')', ']' or '}'.
    Closing,
    // '=', ',' or ';', which end an expression.
    Separator,
    // Any other punctuation; '==', '<=', '>=' and '~=' are one.
    Punctuation,
    And,
    Break,
    Do,
    Else,
    Elseif,
    EndWord,
    False,
    For,
    Function,
    If,
    In,
    Local,
    Nil,
    Not,
    Or,
    Repeat,
    Return,
    Then,
    True,
    Until,
    While,
};

// Character classes of the current locale, as the compiler's lexer tests them, read from the
// C library's table: through <cctype> each test would be a call into the library.
class CharClasses {
public:
    bool IsNameStart(char c) const { return Has(c, _ISalpha) || c == '_'; }
    bool IsNameChar(char c) const { return Has(c, _ISalnum) || c == '_'; }
    bool IsDigit(char c) const { return Has(c, _ISdigit); }
    bool IsSpace(char c) const { return Has(c, _ISspace); }

private:
    bool Has(char c, int mask) const { return (m_Table[static_cast<unsigned char>(c)] & mask) != 0; }

    const unsigned short * m_Table = *__ctype_b_loc();
};

// The keyword that the name spells, else Token::Name: told by its first letter, so that a
// name is compared whole with at most three keywords.
Token KeywordOf(const char * name, std::size_t length)
{
    const auto is = [name, length](const char * keyword) {
        return std::strlen(keyword) == length && std::memcmp(keyword, name, length) == 0;
    };
    switch (name[0]) {
    case 'a': return is("and") ? Token::And : Token::Name;
    case 'b': return is("break") ? Token::Break : Token::Name;
    case 'd': return is("do") ? Token::Do : Token::Name;
    case 'e': return is("else") ? Token::Else : is("elseif") ? Token::Elseif : is("end") ? Token::EndWord : Token::Name;
    case 'f': return is("false") ? Token::False : is("for") ? Token::For : is("function") ? Token::Function : Token::Name;
    case 'i': return is("if") ? Token::If : is("in") ? Token::In : Token::Name;
    case 'l': return is("local") ? Token::Local : Token::Name;
    case 'n': return is("nil") ? Token::Nil : is("not") ? Token::Not : Token::Name;
    case 'o': return is("or") ? Token::Or : Token::Name;
    case 'r': return is("repeat") ? Token::Repeat : is("return") ? Token::Return : Token::Name;
    case 't': return is("then") ? Token::Then : is("true") ? Token::True : Token::Name;
    case 'u': return is("until") ? Token::Until : Token::Name;
    case 'w': return is("while") ? Token::While : Token::Name;
    default: return Token::Name;
    }
}

// The text's tokens as far as the bounds need them: names, keywords and punctuation, with
// strings, numbers and comments skipped.
class Scanner {
public:
    Scanner(const char * text, std::size_t size) : m_Start(text), m_At(text), m_End(text + size) {}

    Token Next()
    {
        SkipSpaceAndComments();
        if (m_At >= m_End) {
            return Token::End;
        }
        const char c = *m_At;
        if (m_Classes.IsNameStart(c)) {
            const char * start = m_At;
            while (m_At < m_End && m_Classes.IsNameChar(*m_At)) {
                ++m_At;
            }
            return KeywordOf(start, static_cast<std::size_t>(m_At - start));
        }
        if (m_Classes.IsDigit(c) || (c == '.' && m_Classes.IsDigit(Peek(1)))) {
            SkipNumber();
            return Token::Number;
        }
        if (c == '"' || c == '\'') {
            SkipQuoted(c);
            return Token::String;
        }
        if (c == '[' && LongBracketLevel() >= 0) {
            SkipLong(LongBracketLevel());
            return Token::String;
        }
        ++m_At;
        switch (c) {
        case '(': return Token::Parenthesis;
        case '[':
        case '{': return Token::Bracket;
        case ')':
        case ']':
        case '}': return Token::Closing;
        case ',':
        case ';': return Token::Separator;
        case '=':
        case '<':
        case '>':
        case '~':
            // '==', '<=', '>=' and '~=' are not an assignment.
            if (Peek(0) == '=') {
                ++m_At;
                return Token::Punctuation;
            }
            return c == '=' ? Token::Separator : Token::Punctuation;
        default: return Token::Punctuation;
        }
    }

    // The line that the scan has reached, as the compiler counts them: "\n", "\r", "\n\r" or
    // "\r\n" ends one, wherever it stands. Counted only when asked, for a message: the scan of
    // every text that is compiled skips comments and space without looking at lines.
    int Line() const
    {
        int line = 1;
        for (const char * at = m_Start; at < m_At;) {
            const char c = *at++;
            if (c != '\n' && c != '\r') {
                continue;
            }
            ++line;
            if (at < m_At && (*at == '\n' || *at == '\r') && *at != c) {
                ++at;
            }
        }
        return line;
    }

private:
    char Peek(std::ptrdiff_t offset) const { return offset < m_End - m_At ? m_At[offset] : '\0'; }

    // The first of the byte from here on, or null.
    const char * Find(char c) const
    {
        return static_cast<const char *>(std::memchr(m_At, c, static_cast<std::size_t>(m_End - m_At)));
    }

    // A line end, "\n\r" and "\r\n" as one.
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
        return true;
    }

    void SkipSpaceAndComments()
    {
        while (m_At < m_End) {
            if (m_Classes.IsSpace(*m_At) || *m_At == '\n' || *m_At == '\r') {
                ++m_At;
            } else if (*m_At == '-' && Peek(1) == '-') {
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
        // To the line's end, whichever of the two ends it first.
        const char * newline = Find('\n');
        const std::size_t length = static_cast<std::size_t>((newline ? newline : m_End) - m_At);
        const char * carriage = static_cast<const char *>(std::memchr(m_At, '\r', length));
        m_At = carriage ? carriage : m_At + length;
    }

    // The level of the long bracket "[==[" that begins here, or -1.
    int LongBracketLevel() const
    {
        std::ptrdiff_t at = 1;
        while (Peek(at) == '=') {
            ++at;
        }
        return Peek(at) == '[' ? static_cast<int>(at - 1) : -1;
    }

    void SkipLong(int level)
    {
        m_At += level + 2;
        for (const char * close = Find(']'); close; close = Find(']')) {
            m_At = close + 1;
            std::ptrdiff_t equals = 0;
            while (Peek(equals) == '=') {
                ++equals;
            }
            if (equals == level && Peek(equals) == ']') {
                m_At += equals + 1;
                return;
            }
        }
        m_At = m_End;
    }

    void SkipQuoted(char quote)
    {
        ++m_At;
        while (m_At < m_End && *m_At != quote) {
            if (*m_At == '\n' || *m_At == '\r') {
                return;
            }
            if (*m_At == '\\') {
                ++m_At;
                if (SkipLineEnd()) {
                    continue;
                }
                if (m_At == m_End) {
                    return;
                }
            }
            ++m_At;
        }
        // Past the closing quote, when there is one.
        m_At += m_At < m_End ? 1 : 0;
    }

    // As the compiler's lexer reads a number: digits and points, one exponent mark with its
    // sign, then letters, digits and underscores. Only an exponent right after the digits
    // takes a sign: in "0xE--" the number ends before the comment.
    void SkipNumber()
    {
        while (m_At < m_End && (m_Classes.IsDigit(*m_At) || *m_At == '.')) {
            ++m_At;
        }
        if (Peek(0) == 'e' || Peek(0) == 'E') {
            ++m_At;
            m_At += Peek(0) == '+' || Peek(0) == '-' ? 1 : 0;
        }
        while (m_At < m_End && m_Classes.IsNameChar(*m_At)) {
            ++m_At;
        }
    }

    const CharClasses m_Classes;
    const char * const m_Start;
    const char * m_At;
    const char * m_End;
};

// Whether the text may pass a bound: whether it holds more than c_ChainLimit pairs of bytes
// that the bounded words hold ("nd" of 'and', "or", "if" of 'elseif', "ak" of 'break'). Each
// such word of the text is one of them, so that a text with fewer cannot pass a bound, whatever
// its tokens are; in comments, strings and most names the pairs are rare. Lua compiles a text
// full of comments in a few nanoseconds a byte, so the count must cost far less: the loop is
// one that the compiler turns into vector instructions, built for processors with AVX2 too and
// chosen as the program loads, counting in bytes over runs too short to overflow them.
__attribute__((target_clones("avx2", "default"))) bool MayPassABound(const char * text, std::size_t size)
{
    // Positions in a run: a multiple of a vector's bytes, below 256.
    constexpr std::size_t c_Run = 224;
    const auto * bytes = reinterpret_cast<const unsigned char *>(text);
    long long count = 0;
    for (std::size_t run = 0; run + 1 < size; run += c_Run) {
        const std::size_t end = std::min(size - 1, run + c_Run);
        unsigned char inRun = 0;
        for (std::size_t at = run; at < end; ++at) {
            const unsigned char first = bytes[at];
            const unsigned char second = bytes[at + 1];
            // The pairs exclude each other: their first bytes differ.
            inRun += ((first == 'n') & (second == 'd')) | ((first == 'o') & (second == 'r')) |
                     ((first == 'i') & (second == 'f')) | ((first == 'a') & (second == 'k'));
        }
        count += inRun;
        if (count > LuaCompiler::c_ChainLimit) {
            return true;
        }
    }
    return false;
}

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

// Walks the text's tokens in one pass, keeping the frames; answers the first bound passed,
// else empty.
class BoundCheck {
public:
    BoundCheck(const char * text, std::size_t size) : m_Scanner(text, size), m_Frames(KeptFrames())
    {
        m_Frames.clear();
        m_Frames.push_back({Frame::Kind::Function, false, false, 0, 0});
    }

    std::string Run()
    {
        // Before the first token an opening bracket groups.
        Token previous = Token::Punctuation;
        for (Token token = m_Scanner.Next(); token != Token::End; token = m_Scanner.Next()) {
            std::string passed = Take(token, previous);
            if (!passed.empty() || m_Frames.size() > c_DepthLimit) {
                return passed;
            }
            previous = token;
        }
        return std::string();
    }

    long long Work() const { return m_Work; }
    int Line() const { return m_Scanner.Line(); }

private:
    // The frames of the thread's last check, kept for its next one, so that a check makes no
    // allocation once the thread has checked a text as deep: a check calls nothing that
    // checks another text meanwhile.
    static std::vector<Frame> & KeptFrames()
    {
        thread_local std::vector<Frame> t_Frames;
        return t_Frames;
    }

    Frame & Top() { return m_Frames.back(); }

    // A bracket that follows a name or the end of another expression calls or indexes; its
    // contents are finished before the expression goes on.
    static bool IsGrouping(Token previous)
    {
        return previous != Token::Name && previous != Token::Closing && previous != Token::String;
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

    void Push(Frame::Kind kind, bool grouping = false) { m_Frames.push_back({kind, grouping, false, 0, 0}); }

    // The statements of a function's body are its own: a loop there takes no 'do' of a loop
    // whose header holds the function, nor leaves that loop's 'do' to a block.
    void PushFunction()
    {
        Push(Frame::Kind::Function);
        Top().loopAhead = m_LoopAhead;
        m_LoopAhead = false;
    }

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
        if (inner.kind == Frame::Kind::Function) {
            m_LoopAhead = inner.loopAhead;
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

    std::string Take(Token token, Token previous)
    {
        switch (token) {
        case Token::And:
        case Token::Or: return Grow(Top().operators, "'and' and 'or' in one expression");
        case Token::Parenthesis: Push(Frame::Kind::Bracket, IsGrouping(previous)); break;
        case Token::Bracket: Push(Frame::Kind::Bracket); break;
        case Token::Closing:
        case Token::EndWord: Pop(); break;
        case Token::Separator:
        case Token::Local:
        case Token::Return:
        case Token::Then:
        case Token::Else:
        case Token::In: Top().operators = 0; break;
        case Token::Until:
            // The condition is an expression of its own, after the loop's body.
            Pop();
            Top().operators = 0;
            break;
        case Token::While:
        case Token::For:
            Top().operators = 0;
            m_LoopAhead = true;
            break;
        case Token::Do:
            Push(m_LoopAhead ? Frame::Kind::Loop : Frame::Kind::Block);
            m_LoopAhead = false;
            break;
        case Token::Repeat: Push(Frame::Kind::Loop); break;
        case Token::If: Push(Frame::Kind::If); break;
        case Token::Function: PushFunction(); break;
        case Token::Elseif:
            Top().operators = 0;
            return Grow(Top().jumps, "'elseif' in one 'if'");
        case Token::Break: {
            Frame * loop = Loop();
            return loop ? Grow(loop->jumps, "'break' in one loop") : std::string();
        }
        default: break;
        }
        return std::string();
    }

    Scanner m_Scanner;
    std::vector<Frame> & m_Frames;
    long long m_Work = 0;
    // A 'while' or 'for' was read whose 'do' is still to come.
    bool m_LoopAhead = false;
};

// The text as lua_load reads it, a piece at a time. The compiler is one C call in which no
// instruction of the script runs, so the count hook that takes the clock's interrupt never
// fires there: the reader takes it between two pieces instead. A passed limit or the end of
// the game raises its error from here, which unwinds to lua_load's own protected call; only
// Lua's frames and this one, which holds nothing to destroy, lie between.
struct Feed {
    const char * at;
    const char * end;
    const ScriptClock * clock;
};

const char * ReadPiece(lua_State * state, void * data, std::size_t * size)
{
    Feed & feed = *static_cast<Feed *>(data);
    if (feed.clock->IsInterrupted()) {
        LuaMachine::CheckLimits(state);
    }
    const char * piece = feed.at;
    *size = std::min(c_PieceSize, static_cast<std::size_t>(feed.end - feed.at));
    feed.at += *size;
    return piece;
}

} // namespace

int LuaCompiler::Load(lua_State * state, const char * text, std::size_t size, const char * chunk, long long * work)
{
    if (size > c_SizeLimit) {
        const std::string message = ChunkId(chunk) + ": the script has " + std::to_string(size) +
                                    " bytes, more than the " + std::to_string(c_SizeLimit) + " that a script may have";
        lua_pushlstring(state, message.data(), message.size());
        return LUA_ERRSYNTAX;
    }
    if (work) {
        *work = static_cast<long long>(size);
    }
    if (size >= c_ShortestChain && MayPassABound(text, size)) {
        BoundCheck check(text, size);
        const std::string passed = check.Run();
        if (work) {
            *work += check.Work();
        }
        if (!passed.empty()) {
            const std::string message = ChunkId(chunk) + ":" + std::to_string(check.Line()) + ": " + passed;
            lua_pushlstring(state, message.data(), message.size());
            return LUA_ERRSYNTAX;
        }
    }
    static const ScriptClock & clock = ScriptClock::Instance();
    Feed feed{text, text + size, &clock};
    return lua_load(state, &ReadPiece, &feed, chunk);
}

} // namespace zyn
