#pragma once

#include <string>
#include <vector>

namespace zyn::test {

// What a player would see wrong in the texts of a frame, read from the ".layout" list that a
// scripted run's "shot" writes beside the picture: a text whose lines leave its box, a text
// cut by the window's edge, and two texts of one screen whose lines run into each other. A
// text seen through a scrolling view may pass the view's edge, since it rolls through it; a
// text wholly outside the window is not seen; a text drawn into a texture, an invisible one
// and an empty one are not judged. Each fault is one line naming the text.
std::vector<std::string> DrawnTextFaults(const std::string & layout);

} // namespace zyn::test
