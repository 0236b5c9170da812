#pragma once

#include "engine/platform/dx8/DeviceTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zyn::impl::dx8 {

// Version 1.0 pixel programs: the assembler that turns their text into tokens and the
// interpreter that runs the tokens per pixel. The instructions are def, tex, mov, dp3 and
// lrp over the registers c0-c7 (constants), t0-t3 (textures), v0-v1 (colours) and r0-r1
// (temporaries; r0 is the result), with write masks (.rgb, .a), the alpha replicate
// swizzle (.a) and negated sources.
class PixelShaderProgram {
public:
    enum class e_Register : std::uint32_t { Temp = 0, Constant = 1, Texture = 2, Color = 3 };
    enum class e_Op : std::uint32_t { Def = 1, Tex, Mov, Dp3, Lrp };

    struct Operand {
        e_Register type = e_Register::Temp;
        unsigned index = 0;
        // Destinations: bits 0-3 for red, green, blue, alpha.
        unsigned mask = 0xF;
        bool replicateAlpha = false;
        bool negate = false;
    };

    struct Instruction {
        e_Op op = e_Op::Mov;
        Operand dst;
        Operand src[3];
        float value[4] = {};
    };

    // Tokens for the text; on failure the result is a syntax error and errors names the line.
    static Result Assemble(const std::string & source, std::vector<std::uint32_t> & tokens, std::string & errors);
    // Checks and decodes tokens made by Assemble.
    static Result Decode(const std::vector<std::uint32_t> & tokens, PixelShaderProgram & out);

    // Bit n: the program samples texture stage n.
    unsigned GetSampledStages() const { return m_SampledStages; }
    // One pixel: textures[n] and the colours are 0..1 RGBA; the result is r0, saturated.
    void Run(const float textures[c_StageCount][4], const float diffuse[4], float out[4]) const;

private:
    std::vector<Instruction> m_Instructions;
    float m_Constants[8][4] = {};
    unsigned m_SampledStages = 0;
};

} // namespace zyn::impl::dx8
