/*
 * Builds test pictures in memory and writes fonts from them. Little-endian writers feed BmpBytes,
 * which turns an RGBA8 image into a 32-bit bottom-up bitmap with an alpha mask; MakeFilled paints
 * one colour. WriteFont splits a UTF-8 string into characters, writes the font's text of four
 * lists and a picture of side-by-side glyph cells whose pixels a predicate lights. WriteFixedFont
 * lights whole 8-wide cells, WritePatternFont a top row plus columns from the character's bits.
 */
#include "support/TestPictures.h"

#include "engine/runtime/CharConv.h"

#include "support/GameDataFolder.h"

#include <algorithm>
#include <cstdint>

namespace zyn::test {

namespace {

// Writes the low 16 bits least significant byte first; Put32 writes two such halves, low half
// first, so 70 becomes the bytes 0x46 0x00 0x00 0x00.
void Put16(std::string & out, std::uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string & out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

std::string BmpBytes(const Image & image)
{
    // Four bytes a pixel and no row padding, since a 32-bit row is always a multiple of four
    // bytes.
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(image.GetWidth() * image.GetHeight() * 4);
    // Bit fields in a 56-byte header, so that the alpha channel is read.
    std::string out = "BM";
    // 14 bytes of file header plus the 56-byte info header give 70, also the pixel data offset; a
    // 2x2 image makes a file of 70 + 16 = 86 bytes.
    Put32(out, 70 + pixelBytes);
    Put32(out, 0);
    Put32(out, 70);
    Put32(out, 56);
    Put32(out, static_cast<std::uint32_t>(image.GetWidth()));
    // A positive height means rows are stored bottom-up, hence the reversed y loop below.
    Put32(out, static_cast<std::uint32_t>(image.GetHeight()));
    Put16(out, 1);
    Put16(out, 32);
    // Compression 3 means bit fields: after the five zero fields, the four masks say where red,
    // green, blue and alpha lie in each pixel.
    Put32(out, 3);
    for (int i = 0; i < 5; ++i) {
        Put32(out, 0);
    }
    for (const std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) {
        Put32(out, mask);
    }
    for (int y = image.GetHeight() - 1; y >= 0; --y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            const std::uint8_t * p = image.GetPixels(PointT<int>(x, y));
            // Bytes go out as blue, green, red, alpha, which read as a little-endian word match
            // the masks above.
            out += static_cast<char>(p[2]);
            out += static_cast<char>(p[1]);
            out += static_cast<char>(p[0]);
            out += static_cast<char>(p[3]);
        }
    }
    return out;
}

RefCounterPtr<Image> MakeFilled(int width, int height, const Color & color)
{
    RefCounterPtr<Image> image(new Image(width, height, e_PixelType::RGBA8));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t * p = image->GetPixels(PointT<int>(x, y));
            p[0] = color.r;
            p[1] = color.g;
            p[2] = color.b;
            p[3] = color.a;
        }
    }
    return image;
}

namespace {

// Writes the font of WriteFixedFont, a glyph's pixel lit where lit(character, x, y) answers true.
template <class Lit>
void WriteFont(const GameDataFolder & data, const std::string & path, const std::string & chars, Lit lit)
{
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < chars.size();) {
        // The max with 1 makes sure the loop always advances, even when the length comes back 0.
        const std::size_t length = std::max(1u, CharConv::UTF8CharLength(chars[i], chars.size() - i));
        characters.push_back(chars.substr(i, length));
        i += length;
    }
    std::string list = "Define CharList (";
    std::string widths = "Define WidthList (";
    std::string rects = "Define RectList (";
    std::string offsets = "Define OffsetList (";
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const std::string separator = i == 0 ? " " : ", ";
        // Characters are quoted and separated by blanks only, while the other three lists put
        // commas between their entries.
        list += " '" + characters[i] + "'";
        widths += separator + "10";
        // Cell i starts at x = i * 10 and is 8 wide and 20 high; the third character gives
        // (20,0,8,20).
        rects += separator + "(" + std::to_string(i * 10) + ",0,8,20)";
        offsets += separator + "(0,0)";
    }
    data.Write(path + ".txt", list + " )\n" + widths + " )\n" + rects + " )\n" + offsets + " )\n");
    const auto count = static_cast<int>(characters.size());
    // Starts fully transparent, so the two columns between cells and every unlit pixel stay empty.
    RefCounterPtr<Image> picture = MakeFilled(count * 10, 20, Color(0, 0, 0, 0));
    for (int i = 0; i < count; ++i) {
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 8; ++x) {
                if (lit(characters[static_cast<std::size_t>(i)], x, y)) {
                    std::uint8_t * p = picture->GetPixels(PointT<int>(i * 10 + x, y));
                    p[0] = p[1] = p[2] = p[3] = 255;
                }
            }
        }
    }
    data.Write(path + "_.bmp", BmpBytes(*picture));
}

} // namespace

void WriteFixedFont(const GameDataFolder & data, const std::string & path, const std::string & chars)
{
    WriteFont(data, path, chars, [](const std::string &, int, int) { return true; });
}

void WritePatternFont(const GameDataFolder & data, const std::string & path, const std::string & chars)
{
    WriteFont(data, path, chars, [](const std::string & character, int x, int y) {
        // Row 0 is always lit; rows 3 to 17 light column x, for x from 0 to 6, where bit x of the
        // first byte is set, so 'A' (65, bits 0 and 6) lights columns 0 and 6.
        const unsigned code = static_cast<unsigned char>(character[0]);
        return y == 0 || (y > 2 && y < 18 && x < 7 && ((code >> x) & 1u) != 0);
    });
}

std::string PrintableAscii()
{
    std::string chars;
    // Space through tilde, 95 characters in all.
    for (char c = ' '; c <= '~'; ++c) {
        chars += c;
    }
    return chars;
}

} // namespace zyn::test
