#pragma once

#include <map>
#include <string>

namespace zyn::test {

// The centres of the buttons and objects that the demonstration data's generator placed, as
// "X Y" in a window of 800 x 600, by "Screen/Name": the points an input script clicks.
std::map<std::string, std::string> ReadPositions();

} // namespace zyn::test
