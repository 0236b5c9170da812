#pragma once

#include <map>
#include <string>

namespace zyn::test {

// The centres of the buttons and objects that the demonstration data's generator placed, as
// "X Y" in a window of 800 x 600, by "Screen/Name": the points an input script clicks.
std::map<std::string, std::string> ReadPositions();

// The rectangle of one of them as left, top, right and bottom in the window.
struct PlacedRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
std::map<std::string, PlacedRect> ReadRectangles();

} // namespace zyn::test
