#pragma once

#include <string>
#include <vector>

namespace zyn::test {

// The lines of a screen's texts that no player should read: a text the engine could not find,
// shown as its key between question marks, and an identifier for words, run together
// ("NextLevel") or joined by an underscore ("box_mill"). A "{Macro}" is filled in as the text
// is drawn, and names such as "DejaVu" or "SoX" are words.
std::vector<std::string> UnreadableLines(const std::string & texts);

} // namespace zyn::test
