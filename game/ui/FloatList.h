#pragma once

#include <string>
#include <vector>

namespace TarnelCore {

// The numbers of a ","-separated list, blanks around them ignored; a piece that is no number
// reads 0, an empty text gives no numbers.
std::vector<float> ReadFloatList(const std::string & text);

} // namespace TarnelCore
