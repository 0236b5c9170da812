#pragma once

#include "engine/graphics/pictures/Image.h"
#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn::test {

class GameDataFolder;

// The bytes of a 32-bit bitmap file of an RGBA8 image, alpha included.
std::string BmpBytes(const Image & image);

// An RGBA8 image of one colour.
RefCounterPtr<Image> MakeFilled(int width, int height, const Color & color);

// Writes a font into the data folder as NAME.txt and NAME_.bmp: the characters of chars
// (UTF-8), each advancing 10 pixels, 20 pixels high, standing side by side in the picture as
// white blocks 8 pixels wide.
void WriteFixedFont(const GameDataFolder & data, const std::string & path, const std::string & chars);
// The same font, each glyph a bar along its top over columns that show the bits of its first
// byte: texts of one length look different on screen.
void WritePatternFont(const GameDataFolder & data, const std::string & path, const std::string & chars);

// The printable ASCII characters and the blank.
std::string PrintableAscii();

} // namespace zyn::test
