#pragma once

#include "engine/runtime/Color.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/Rect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zyn {

namespace impl {

// One character of a bitmap font.
struct BitmapChar {
    // The UTF-16 code unit.
    std::uint16_t code = 0;
    // The font texture holding its picture; -1 for a character without picture.
    std::int32_t imageIndex = -1;
    // Its picture in that texture's image.
    RectT<int> rect;
    // How far the pen moves after it.
    std::int32_t advance = 0;
    // Added to the pen where its picture is drawn.
    PointT<float> offset;
};

} // namespace impl

// Reads a font description: words separated by white space; everything up to a word
// "Define" is ignored; "Define NAME" opens a section. The first section must be "CharList"
// ('A' 'B' ... up to the first unquoted ")"), then "WidthList" ( n, ... ), "RectList"
// ( (x,y,w,h), ... ) and "OffsetList" ( (dx,dy), ... ) must each follow at least once, in any
// order; other sections are skipped. The characters come out in list order with image index
// 0. On a violation the answer is false and failPosition the byte offset reached, or -1 when
// the text ended. rectPositions, when given, receives the offset where each character's
// rectangle is written, for errors found once the picture is known.
bool ParseBitmapFontDescription(const std::string & text, std::vector<impl::BitmapChar> & chars,
                                long long & failPosition, std::vector<long long> * rectPositions = nullptr);

// Splits "Name" or "Name,RRGGBB[AA]" (blanks around the parts are cut) into the name and the
// colour; a colour that does not read, or none, is opaque white.
void ParseFontSpec(const std::string & spec, std::string & name, Color & color);

} // namespace zyn
