#pragma once

#include <string>

namespace zyn::demo {

// Writes the demonstration's game data into folder/GameData: the framework settings (an
// 800 x 600 window, the chosen renderer, the frame-rate limit and the debug log on), the
// framework texts, an empty sound catalogue, two bitmap fonts and a packed landscape.
void WriteDemoData(const std::string & folder, bool useGL);

} // namespace zyn::demo
