#pragma once

#include "engine/runtime/Color.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zyn::test {

// A "pyro" effect file: "PYRO", the version as 32 bits little-endian, then the body.
std::string PyroFile(const std::string & body, std::uint32_t version = 0x24000);
// A "ptc" effect file: "PTC 1" and the body.
std::string PtcFile(const std::string & body);
// A block announced by header (which ends in the byte count) and followed by the bytes.
std::string EmbeddedBlock(const std::string & header, const std::vector<std::uint8_t> & bytes);
// A PNG of one colour.
std::vector<std::uint8_t> SolidPng(int width, int height, const Color & color);

// An emitter block with the given keys (one per line) closed by "end".
std::string EffectEmitter(const std::string & name, const std::vector<std::string> & keys);

} // namespace zyn::test
