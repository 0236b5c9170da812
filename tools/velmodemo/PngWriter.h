#pragma once

#include <string>

namespace zyn {
class Image;
}

namespace zyn::demo {

// Writes an RGB, RGBX or RGBA picture as an opaque RGB PNG file; throws an Exception naming the file on failure.
void WritePng(const std::string & path, const Image & image);

} // namespace zyn::demo
