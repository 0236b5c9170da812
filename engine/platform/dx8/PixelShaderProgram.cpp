/*
 * Assembles version 1.0 pixel program text into a flat token stream, decodes that stream back into
 * a program, and interprets the program for one pixel. Assemble strips comments, splits lines into
 * statements and checks each operand against the register file the instruction may use. It then
 * emits the version token, an opcode and encoded operands per instruction (raw float bits for
 * def), and the end token. Decode walks the same layout: it stores def constants in the program,
 * records the stages tex samples, and keeps the rest for Run, which evaluates them over zeroed
 * registers and returns saturated r0.
 */
#include "engine/platform/dx8/PixelShaderProgram.h"

#include "engine/runtime/StringUtils.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

namespace zyn::impl::dx8 {
namespace {

// First token of every assembled stream; Decode rejects streams that do not start with it.
constexpr std::uint32_t c_VersionToken = 0xFFFF0100u;
// Last token of every stream; Decode's walk stops one token before it.
constexpr std::uint32_t c_EndToken = 0x0000FFFFu;
// Registers per file, indexed by e_Register: 2 temporaries, 8 constants, 4 texture registers, 2
// colours.
constexpr unsigned c_RegisterCounts[] = {2, 8, 4, 2};

// One row per instruction: its text name, opcode and number of sources; def's four numbers are
// counted apart from sources.
struct OpInfo {
    const char * name;
    PixelShaderProgram::e_Op op;
    int sources;
};

constexpr OpInfo c_Ops[] = {
    {"def", PixelShaderProgram::e_Op::Def, 0}, {"tex", PixelShaderProgram::e_Op::Tex, 0},
    {"mov", PixelShaderProgram::e_Op::Mov, 1}, {"dp3", PixelShaderProgram::e_Op::Dp3, 2},
    {"lrp", PixelShaderProgram::e_Op::Lrp, 3},
};

// Packs an operand into one token: index in bits 0-15, type in 16-23, mask in 24-27, alpha
// replicate in bit 28, negation in bit 29. The source "-t1.a" (type 2, index 1, default mask 0xF)
// gives 0x3F020001.
std::uint32_t EncodeOperand(const PixelShaderProgram::Operand & o)
{
    return static_cast<std::uint32_t>(o.type) << 16 | o.index | o.mask << 24 |
           (o.replicateAlpha ? 1u << 28 : 0u) | (o.negate ? 1u << 29 : 0u);
}

// Reverses EncodeOperand and fails when the type is past the four files or the index past that
// file's count, so Decode and Run can index registers with it.
bool DecodeOperand(std::uint32_t token, PixelShaderProgram::Operand & o)
{
    const std::uint32_t type = (token >> 16) & 0xFF;
    o.index = token & 0xFFFF;
    o.mask = (token >> 24) & 0xF;
    o.replicateAlpha = (token >> 28) & 1;
    o.negate = (token >> 29) & 1;
    if (type > 3 || o.index >= c_RegisterCounts[type]) {
        return false;
    }
    o.type = static_cast<PixelShaderProgram::e_Register>(type);
    return true;
}

std::string Trim(const std::string & text)
{
    return TrimString(" \t\r", text);
}

// Goes through unsigned char so bytes above 127 never reach tolower as negative values.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// "r0", "-t1.a", "c2", "r0.rgb": false when the text is no register the instruction may use.
bool ParseOperand(std::string text, bool destination, PixelShaderProgram::Operand & o)
{
    text = Lower(Trim(text));
    // Only sources take a leading minus; a destination such as "-r0" keeps it and fails the
    // two-character check below.
    if (!destination && !text.empty() && text[0] == '-') {
        o.negate = true;
        text = Trim(text.substr(1));
    }
    std::string suffix;
    const std::size_t dot = text.find('.');
    if (dot != std::string::npos) {
        suffix = text.substr(dot + 1);
        text = text.substr(0, dot);
    }
    // Exactly one letter and one digit, so "r10" or "r" fail here.
    if (text.size() != 2 || !std::isdigit(static_cast<unsigned char>(text[1]))) {
        return false;
    }
    // The position in this string is the e_Register value: r 0, c 1, t 2, v 3.
    static const std::string c_Letters = "rctv";
    const std::size_t type = c_Letters.find(text[0]);
    if (type == std::string::npos) {
        return false;
    }
    o.type = static_cast<PixelShaderProgram::e_Register>(type);
    o.index = static_cast<unsigned>(text[1] - '0');
    // For example "c8" fails here, since constants stop at index 7.
    if (o.index >= c_RegisterCounts[type]) {
        return false;
    }
    // Destinations take a write mask: none or .rgba writes all channels (0xF), .rgb gives 0x7, .a
    // gives 0x8.
    if (destination) {
        if (suffix.empty() || suffix == "rgba") {
            o.mask = 0xF;
        } else if (suffix == "rgb") {
            o.mask = 0x7;
        } else if (suffix == "a") {
            o.mask = 0x8;
        } else {
            return false;
        }
        return true;
    }
    // Sources take only .a, making every channel read alpha, or the identity .rgba.
    if (suffix == "a") {
        o.replicateAlpha = true;
    } else if (!suffix.empty() && suffix != "rgba") {
        return false;
    }
    return true;
}

std::string StripComment(const std::string & line)
{
    // Both ';' and '//' start a comment and the earlier wins; when neither appears both finds give
    // npos and the whole line is kept.
    std::size_t end = line.find(';');
    const std::size_t slashes = line.find("//");
    end = std::min(end, slashes);
    return end == std::string::npos ? line : line.substr(0, end);
}

bool IsStatementStart(const std::string & word)
{
    // Any word starting with "ps." opens a statement, so a wrong version such as "ps.2.0" still
    // stands alone and fails Assemble's version check.
    if (word.compare(0, 3, "ps.") == 0) {
        return true;
    }
    return std::any_of(std::begin(c_Ops), std::end(c_Ops), [&word](const OpInfo & op) { return word == op.name; });
}

// The assembler takes several instructions on one line, separated by blanks alone: a new
// one begins at every word that names an instruction or the version.
std::vector<std::string> SplitStatements(const std::string & line)
{
    // For "ps.1.0 tex t0 mov r0, t0" this gives "ps.1.0", "tex t0" and "mov r0, t0"; other words
    // join with one space, and a first word naming nothing still opens a statement.
    std::vector<std::string> statements;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        if (statements.empty() || IsStatementStart(word)) {
            statements.push_back(word);
        } else {
            statements.back() += " " + word;
        }
    }
    return statements;
}

// Which register file an instruction may write: constants for "def", texture registers for
// "tex", temporaries for the rest. Run indexes each file by the destination's own index.
bool IsWritableBy(PixelShaderProgram::e_Op op, PixelShaderProgram::e_Register type)
{
    switch (op) {
    case PixelShaderProgram::e_Op::Def:
        return type == PixelShaderProgram::e_Register::Constant;
    case PixelShaderProgram::e_Op::Tex:
        return type == PixelShaderProgram::e_Register::Texture;
    default:
        return type == PixelShaderProgram::e_Register::Temp;
    }
}

// A NaN compares false in both calls and comes out as low.
float Clamp(float v, float low, float high)
{
    return std::min(high, std::max(low, v));
}

} // namespace

Result PixelShaderProgram::Assemble(const std::string & source, std::vector<std::uint32_t> & tokens,
                                    std::string & errors)
{
    tokens.clear();
    errors.clear();
    std::istringstream lines(source);
    std::string line;
    int number = 0;
    bool versionSeen = false;
    // Every failure reports the statement's line, as "(3): ...", and leaves no partial tokens.
    auto fail = [&](const std::string & why) {
        errors = "(" + ToString(number) + "): " + why;
        tokens.clear();
        return c_ShaderSyntaxError;
    };
    std::vector<std::pair<int, std::string>> statements;
    // First pass: each statement keeps its source line so the second pass can name it in errors.
    while (std::getline(lines, line)) {
        ++number;
        for (const std::string & statement : SplitStatements(Lower(StripComment(line)))) {
            statements.emplace_back(number, statement);
        }
    }
    for (const auto & statement : statements) {
        number = statement.first;
        const std::string & text = statement.second;
        // The first statement must be exactly the version; an instruction before it fails.
        if (!versionSeen) {
            if (text != "ps.1.0") {
                return fail("expected the version ps.1.0");
            }
            versionSeen = true;
            tokens.push_back(c_VersionToken);
            continue;
        }
        const std::size_t space = text.find_first_of(" \t");
        const std::string name = text.substr(0, space);
        const OpInfo * info = nullptr;
        for (const OpInfo & candidate : c_Ops) {
            if (name == candidate.name) {
                info = &candidate;
            }
        }
        if (!info) {
            return fail("unknown instruction '" + name + "'");
        }
        std::vector<std::string> args;
        if (space != std::string::npos) {
            SplitString(text.substr(space + 1), args, ',');
        }
        Instruction instruction;
        instruction.op = info->op;
        // def takes its destination and four numbers, the others a destination plus their sources:
        // "lrp r0, t0, t1, v0" needs 4.
        const std::size_t expected = info->op == e_Op::Def ? 5u : static_cast<std::size_t>(1 + info->sources);
        if (args.size() != expected || !ParseOperand(args[0], true, instruction.dst)) {
            return fail("bad operands of '" + name + "'");
        }
        if (!IsWritableBy(info->op, instruction.dst.type)) {
            return fail("'" + name + "' cannot write " + Trim(args[0]));
        }
        // Per instruction: opcode token, destination token, then four float tokens for def or one
        // token per source; Decode reads this layout.
        tokens.push_back(static_cast<std::uint32_t>(info->op));
        tokens.push_back(EncodeOperand(instruction.dst));
        if (info->op == e_Op::Def) {
            for (int i = 0; i < 4; ++i) {
                // This stream shadows the line counter only inside the loop; fail still captures
                // the outer counter.
                std::istringstream number(Trim(args[1 + i]));
                float value = 0.0f;
                if (!(number >> value)) {
                    return fail("bad constant '" + Trim(args[1 + i]) + "'");
                }
                std::uint32_t bits = 0;
                // The float's bits go in unchanged, so Decode can copy them straight into a
                // constant.
                std::memcpy(&bits, &value, sizeof(bits));
                tokens.push_back(bits);
            }
            continue;
        }
        for (int i = 0; i < info->sources; ++i) {
            Operand source;
            if (!ParseOperand(args[1 + i], false, source)) {
                return fail("bad source '" + Trim(args[1 + i]) + "'");
            }
            tokens.push_back(EncodeOperand(source));
        }
    }
    // Reached for empty or comment-only text; number is then the count of lines read.
    if (!versionSeen) {
        return fail("no version");
    }
    tokens.push_back(c_EndToken);
    return c_Ok;
}

Result PixelShaderProgram::Decode(const std::vector<std::uint32_t> & tokens, PixelShaderProgram & out)
{
    // Reset first, so on failure out is an empty program with no constants or sampled stages.
    out = PixelShaderProgram();
    // A stream needs at least the version and end tokens; only the tokens between them are walked.
    if (tokens.size() < 2 || tokens.front() != c_VersionToken || tokens.back() != c_EndToken) {
        return c_InvalidCall;
    }
    std::size_t at = 1;
    const std::size_t end = tokens.size() - 1;
    while (at < end) {
        Instruction instruction;
        const std::uint32_t op = tokens[at++];
        const OpInfo * info = nullptr;
        for (const OpInfo & candidate : c_Ops) {
            if (static_cast<std::uint32_t>(candidate.op) == op) {
                info = &candidate;
            }
        }
        // Tokens after the opcode: 5 for def (destination and four floats), else one plus the
        // sources; an unknown opcode gets 0 and is rejected next.
        const std::size_t operands = info && info->op == e_Op::Def ? 5u : (info ? 1u + info->sources : 0u);
        if (!info || at + operands > end || !DecodeOperand(tokens[at], instruction.dst) ||
            !IsWritableBy(info->op, instruction.dst.type)) {
            return c_InvalidCall;
        }
        instruction.op = info->op;
        if (info->op == e_Op::Def) {
            // def is not kept as an instruction: its floats fill the constant at decode time, so a
            // later def of the same register replaces an earlier one.
            std::memcpy(out.m_Constants[instruction.dst.index], &tokens[at + 1], sizeof(float) * 4);
        } else if (info->op == e_Op::Tex) {
            // "tex t1" sets bit 1; the destination index is also the stage Run copies from.
            out.m_SampledStages |= 1u << instruction.dst.index;
            out.m_Instructions.push_back(instruction);
        } else {
            for (int i = 0; i < info->sources; ++i) {
                if (!DecodeOperand(tokens[at + 1 + i], instruction.src[i])) {
                    return c_InvalidCall;
                }
            }
            out.m_Instructions.push_back(instruction);
        }
        at += operands;
    }
    return c_Ok;
}

void PixelShaderProgram::Run(const float textures[c_StageCount][4], const float diffuse[4], float out[4]) const
{
    // Temporaries and texture registers start at zero for each pixel, so reading one before it is
    // written gives 0.
    float temps[2][4] = {};
    float texRegs[4][4] = {};
    const float black[4] = {0, 0, 0, 0};
    auto registerOf = [&](const Operand & o) -> const float * {
        switch (o.type) {
        case e_Register::Temp:
            return temps[o.index];
        case e_Register::Constant:
            return m_Constants[o.index];
        case e_Register::Texture:
            return texRegs[o.index];
        default:
            // Colour registers: v0 reads diffuse, v1 reads zero.
            return o.index == 0 ? diffuse : black;
        }
    };
    auto read = [&](const Operand & o, float value[4]) {
        const float * r = registerOf(o);
        for (int c = 0; c < 4; ++c) {
            // With replicateAlpha every channel takes r[3]; negation applies after.
            const float v = o.replicateAlpha ? r[3] : r[c];
            value[c] = o.negate ? -v : v;
        }
    };
    for (const Instruction & instruction : m_Instructions) {
        float result[4] = {};
        float a[4];
        float b[4];
        float c[4];
        switch (instruction.op) {
        case e_Op::Tex:
            // tex copies the stage's texel unclamped and skips the masked write below, which
            // targets only temporaries.
            std::copy(textures[instruction.dst.index], textures[instruction.dst.index] + 4, texRegs[instruction.dst.index]);
            continue;
        case e_Op::Mov:
            read(instruction.src[0], result);
            break;
        case e_Op::Dp3: {
            read(instruction.src[0], a);
            read(instruction.src[1], b);
            // Only red, green and blue enter the product; the sum fills all four channels.
            const float dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
            std::fill(result, result + 4, dot);
            break;
        }
        case e_Op::Lrp:
            read(instruction.src[0], a);
            read(instruction.src[1], b);
            read(instruction.src[2], c);
            for (int i = 0; i < 4; ++i) {
                // Per channel a blends b and c: a = 0.25, b = 1, c = 0 gives 0.25.
                result[i] = a[i] * b[i] + (1.0f - a[i]) * c[i];
            }
            break;
        default:
            continue;
        }
        // Decode keeps mov, dp3 and lrp only with a temporary destination, so dst.index is 0 or 1
        // here.
        float * target = temps[instruction.dst.index];
        for (int i = 0; i < 4; ++i) {
            if (instruction.dst.mask & (1u << i)) {
                // Version 1 registers hold values in [-1, 1].
                target[i] = Clamp(result[i], -1.0f, 1.0f);
            }
        }
    }
    for (int i = 0; i < 4; ++i) {
        // The output is r0 saturated: a dp3 result of -1 in r0 comes out as 0.
        out[i] = Clamp(temps[0][i], 0.0f, 1.0f);
    }
}

} // namespace zyn::impl::dx8
