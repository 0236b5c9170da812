#pragma once

#include "engine/graphics/fonts/BitmapFontDescription.h"

#include <set>
#include <string>
#include <vector>

namespace zyn::test {

// The Debian font from which the build draws every font of the demonstration game.
inline constexpr char c_DemoSourceFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// The code points of the font file's character map, as fontconfig reads it; none when
// fc-query cannot read the file.
std::set<unsigned> FontFileCodePoints(const std::string & fontFile);

// The characters of a bitmap font's description file, in its list's order; none when the
// file is missing or does not read whole.
std::vector<impl::BitmapChar> FontDescriptionChars(const std::string & descriptionFile);

} // namespace zyn::test
