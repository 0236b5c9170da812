// Reads arbitrary bytes both as pixel-program text for the assembler and as the program
// tokens a caller hands to the device (32-bit little-endian words); whatever decodes runs
// once. Programs may be refused, never index past a register file.
#include "engine/platform/dx8/PixelShaderProgram.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using zyn::impl::dx8::PixelShaderProgram;

void DecodeAndRun(const std::vector<std::uint32_t> & tokens)
{
    PixelShaderProgram program;
    if (zyn::impl::dx8::Failed(PixelShaderProgram::Decode(tokens, program))) {
        return;
    }
    const float textures[zyn::impl::dx8::c_StageCount][4] = {
        {0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.6f, 0.7f, 0.8f}, {1, 1, 1, 1}, {0, 0, 0, 0}};
    const float diffuse[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    float out[4] = {};
    program.Run(textures, diffuse, out);
    for (float value : out) {
        if (!(value >= 0.0f && value <= 1.0f)) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    std::vector<std::uint32_t> tokens;
    std::string errors;
    if (!zyn::impl::dx8::Failed(
            PixelShaderProgram::Assemble(std::string(reinterpret_cast<const char *>(data), size), tokens, errors))) {
        DecodeAndRun(tokens);
    }
    tokens.assign(size / 4, 0);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        tokens[i] = data[4 * i] | data[4 * i + 1] << 8 | data[4 * i + 2] << 16 |
                    static_cast<std::uint32_t>(data[4 * i + 3]) << 24;
    }
    DecodeAndRun(tokens);
    return 0;
}
