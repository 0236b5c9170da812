#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TarnelCore {

// The int32 at the start of the text (leading blanks skipped, anything after it ignored),
// or defaultValue when none can be read there.
std::int32_t ParseInt(const std::string & text, std::int32_t defaultValue);

// Appends ParseInt of every ","-separated item, trimmed of blanks. An empty item, and the
// place after a final ",", give defaultValue; an empty text gives nothing.
void ParseIntList(const std::string & text, std::vector<std::int32_t> & out, std::int32_t defaultValue);

} // namespace TarnelCore
