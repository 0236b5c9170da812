/*
 * Builds the text and bytes of particle effect files for tests. It covers the headers of the two
 * formats, embedded binary blocks and emitter blocks, plus one-colour PNGs to embed in them.
 */
#include "support/ParticleEffectFiles.h"

#include "support/PngBytes.h"

namespace zyn::test {

std::string PyroFile(const std::string & body, std::uint32_t version)
{
    std::string bytes = "PYRO";
    for (int i = 0; i < 4; ++i) {
        // Little-endian: the default 0x24000 gives the bytes 00 40 02 00 after "PYRO".
        bytes.push_back(static_cast<char>((version >> (8 * i)) & 0xff));
    }
    return bytes + "\n" + body;
}

std::string PtcFile(const std::string & body)
{
    return "PTC 1\n" + body;
}

std::string EmbeddedBlock(const std::string & header, const std::vector<std::uint8_t> & bytes)
{
    // The count is of bytes and follows the header after a space. The raw bytes come on the next
    // line and end with a newline.
    return header + " " + std::to_string(bytes.size()) + "\n" + std::string(bytes.begin(), bytes.end()) + "\n";
}

std::vector<std::uint8_t> SolidPng(int width, int height, const Color & color)
{
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) {
        // Colour type 6 needs four samples per pixel, in r, g, b, a order.
        pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
    }
    return EncodePng(width, height, 6, pixels);
}

std::string EffectEmitter(const std::string & name, const std::vector<std::string> & keys)
{
    std::string text = "emitter " + name + "\n";
    for (const std::string & key : keys) {
        text += "  " + key + "\n";
    }
    return text + "end\n";
}

} // namespace zyn::test
