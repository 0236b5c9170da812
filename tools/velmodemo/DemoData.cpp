/*
 * Generates all of the demonstration's game data at run time. The XML settings, screen and text
 * catalogues come from the string constants below, and the pictures are computed pixel by pixel
 * and written as 32-bit bitmaps. WriteDemoData is the only entry point: it creates the folders
 * first, because the std::ofstream writers below do not create them, and then hands each picture
 * writer the gfx/demo folder. Every picture goes through WriteBitmap, which asks a callable for
 * the colour of each pixel, with y = 0 as the top row.
 */
#include "DemoData.h"

#include "engine/runtime/Color.h"
#include "engine/runtime/FileSystem.h"

#include <cmath>
#include <cstdint>
#include <fstream>

namespace zyn::demo {
namespace {

// In the font pictures a glyph cell is one column wider and two rows taller than these, as
// WriteFont lays it out.
constexpr int c_GlyphWidth = 5;
constexpr int c_GlyphRows = 7;

// 5 x 7 glyphs, one row a byte, the leftmost pixel in bit 4.
struct Glyph {
    char code;
    std::uint8_t rows[c_GlyphRows];
};

// WriteFont gives each glyph, in this order, one cell of the picture, so this order is also the
// order of the character list it writes.
const Glyph c_Glyphs[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}}, {'C', {14, 17, 16, 16, 16, 17, 14}},
    {'D', {30, 17, 17, 17, 17, 17, 30}}, {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
    {'J', {7, 2, 2, 2, 2, 18, 12}},      {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}},
    {'P', {30, 17, 17, 30, 16, 16, 16}}, {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},       {'U', {17, 17, 17, 17, 17, 17, 14}},
    {'V', {17, 17, 17, 17, 17, 10, 4}},  {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 17, 10, 4, 4, 4}},    {'Z', {31, 1, 2, 4, 8, 16, 31}},     {'0', {14, 17, 19, 21, 25, 17, 14}},
    {'1', {4, 12, 4, 4, 4, 4, 14}},      {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},   {'6', {6, 8, 16, 30, 17, 17, 14}},
    {'7', {31, 1, 2, 4, 8, 8, 8}},       {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'.', {0, 0, 0, 0, 0, 12, 12}},      {',', {0, 0, 0, 0, 12, 4, 8}},       {'!', {4, 4, 4, 4, 4, 0, 4}},
    {'?', {14, 17, 1, 2, 4, 0, 4}},      {'-', {0, 0, 0, 31, 0, 0, 0}},       {':', {0, 12, 12, 0, 12, 12, 0}},
};

// Writes the given number of bytes of value, least significant byte first.
void WriteLittleEndian(std::ofstream & out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A 32-bit bitmap file with an alpha channel (bit fields in a 56-byte header); pixel(x, y)
// gives RGBA.
template <class Pixel>
void WriteBitmap(const std::string & path, int width, int height, Pixel pixel)
{
    std::ofstream out(path, std::ios::binary);
    out << "BM";
    // File size: the 14-byte file header and the 56-byte info header make 70, plus 4 bytes a
    // pixel. For example, the 140 x 48 button gives 70 + 26880 = 26950.
    WriteLittleEndian(out, 70u + static_cast<std::uint32_t>(width * height * 4), 4);
    WriteLittleEndian(out, 0, 4);
    // The pixels start right after both headers, because no palette follows.
    WriteLittleEndian(out, 70, 4);
    WriteLittleEndian(out, 56, 4);
    WriteLittleEndian(out, static_cast<std::uint32_t>(width), 4);
    WriteLittleEndian(out, static_cast<std::uint32_t>(height), 4);
    WriteLittleEndian(out, 1, 2);
    WriteLittleEndian(out, 32, 2);
    // Compression 3 selects the bit fields given by the masks below.
    WriteLittleEndian(out, 3, 4);
    WriteLittleEndian(out, 0, 20);
    // Masks for red, green, blue and alpha. They match the b, g, r, a bytes written per pixel,
    // which, read as a little-endian 32-bit word, form a<<24 | r<<16 | g<<8 | b.
    for (const std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) {
        WriteLittleEndian(out, mask, 4);
    }
    // A positive height stores rows bottom-up, so row y = height - 1 goes first and y = 0 is the
    // top of the picture. At 4 bytes a pixel, no row padding is needed.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Color c = pixel(x, y);
            out.put(static_cast<char>(c.b)).put(static_cast<char>(c.g)).put(static_cast<char>(c.r));
            out.put(static_cast<char>(c.a));
        }
    }
}

// The glyphs magnified scale times: a description and a picture, white on transparent.
void WriteFont(const std::string & folder, const std::string & name, int scale)
{
    // Each cell holds a glyph's five columns plus one blank column, all magnified. For Small
    // (scale 2) a cell is 12 pixels wide and the picture (7 + 2) * 2 = 18 tall.
    const int cell = (c_GlyphWidth + 1) * scale;
    std::ofstream description(folder + "/" + name + ".txt");
    description << "Define CharList (";
    for (const Glyph & g : c_Glyphs) {
        description << " '" << g.code << "'";
    }
    std::string widths;
    std::string rects;
    std::string offsets;
    int index = 0;
    // Every glyph gets the same width, a rectangle at its cell's left edge spanning the whole
    // picture height, and no offset. The loop variable only counts glyphs, hence the (void).
    for (const Glyph & g : c_Glyphs) {
        (void)g;
        const std::string separator = index == 0 ? " " : ", ";
        widths += separator + std::to_string(cell);
        rects += separator + "(" + std::to_string(index * cell) + ",0," + std::to_string(cell) + "," +
                 std::to_string((c_GlyphRows + 2) * scale) + ")";
        offsets += separator + "(0,0)";
        ++index;
    }
    description << " )\nDefine WidthList (" << widths << " )\nDefine RectList (" << rects
                << " )\nDefine OffsetList (" << offsets << " )\n";
    // The picture is as wide as all cells together: the 42 glyphs give 504 pixels for Small and
    // 1008 for Large.
    WriteBitmap(folder + "/" + name + "_.bmp", index * cell, (c_GlyphRows + 2) * scale, [&](int x, int y) {
        // x / cell picks the glyph and x % cell / scale its column 0 to 5, where 5 is the blank
        // gap. y / scale - 1 leaves one blank magnified row above the glyph and, with 9 rows in
        // all, one below. Column gx reads bit 4 - gx.
        const Glyph & g = c_Glyphs[x / cell];
        const int gx = x % cell / scale;
        const int gy = y / scale - 1;
        const bool on = gx < c_GlyphWidth && gy >= 0 && gy < c_GlyphRows && ((g.rows[gy] >> (4 - gx)) & 1) != 0;
        return on ? Color::White() : Color(0, 0, 0, 0);
    });
}

// A 300 x 200 landscape, cut into an atlas: its left 256 columns on top, the rest below.
void WriteAtlas(const std::string & folder)
{
    // y grows downwards. Below the hill line, which swings between rows 90 and 150 with x, is
    // grass whose green rises to 169 at row 199; above it is sky whose blue reaches 249. A disc of
    // radius 22 centred at (230, 50) is drawn over both.
    const auto landscape = [](int x, int y) {
        const float hill = 120.0f + 30.0f * std::sin(static_cast<float>(x) / 40.0f);
        if (std::hypot(x - 230.0f, y - 50.0f) < 22.0f) {
            return Color(255, 220, 90, 255);
        }
        if (static_cast<float>(y) > hill) {
            return Color(40, static_cast<std::uint8_t>(120 + y / 4), 60, 255);
        }
        return Color(90, 150, static_cast<std::uint8_t>(200 + y / 4), 255);
    };
    // The top half holds landscape columns 0 to 255 unchanged. The bottom half's first 44 columns
    // hold columns 256 to 299, and the rest is NoColor. The disc spans columns 208 to 252, so it
    // lies wholly in the top half.
    WriteBitmap(folder + "/atlas000.bmp", 256, 400,
                [&](int x, int y) { return y < 200 ? landscape(x, y) : x < 44 ? landscape(256 + x, y - 200) : Color::NoColor(); });
}

// USE_GL is a placeholder that WriteDemoData replaces with true or false. The 800 x 600 world is
// the space in which c_Screens places its objects.
const char c_Framework[] = R"(<?xml version="1.0" encoding="utf-8"?>
<framework>
  <DebugLog>true</DebugLog>
  <GameTitle>Velmocore Demo</GameTitle>
  <Company>Velmocore</Company>
  <Project>VelmocoreDemo</Project>
  <Locale><Languages>EN</Languages><StandardLanguage>EN</StandardLanguage></Locale>
  <GameContext>
    <Window>
      <Fullscreen>false</Fullscreen>
      <Resolutions><FixedModes>800x600</FixedModes></Resolutions>
    </Window>
    <Renderer><UseGL>USE_GL</UseGL><LimitFrameRate>true</LimitFrameRate></Renderer>
    <GameWorld><Width>800</Width><Height>600</Height></GameWorld>
  </GameContext>
</framework>
)";

// The demonstration's screen: the scenes are drawn below these objects.
const char c_Screens[] = R"(<?xml version="1.0" encoding="utf-8"?>
<screens>
  <Demo>
    <TImage><Badge><Source>gfx/demo/badge</Source><Position>abs 16, abs 536</Position></Badge></TImage>
    <TText>
      <Title>
        <Source>gfx/demo/Small</Source><Text>VELMOCORE DEMO - ESCAPE OR QUIT</Text>
        <Position>abs 80, abs 552</Position><Width>520</Width>
      </Title>
    </TText>
    <TButton>
      <Quit>
        <Source>gfx/demo/quit</Source><Position>abs 640, abs 536</Position>
        <Caption><Source>gfx/demo/Small</Source><Text>QUIT</Text><Position>left 44, top 6</Position></Caption>
      </Quit>
    </TButton>
  </Demo>
</screens>
)";

// GameTitle carries the same words as the framework's GameTitle.
const char c_Texts[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Texts>
  <GameTitle><EN>Velmocore Demo</EN></GameTitle>
  <AboutText><EN>Velmocore demonstration {GameMajor}.{GameMinor}.{GameBuild}</EN></AboutText>
  <Common><Attention><EN>Attention</EN></Attention></Common>
</Texts>
)";

// The badge and the quit button's normal and mouse-over looks.
void WriteControls(const std::string & folder)
{
    // A disc of radius 22 centred at 23.5, midway between the two central pixels of 48, so it is
    // symmetric; outside it the pixels are transparent.
    WriteBitmap(folder + "/badge.bmp", 48, 48, [](int x, int y) {
        return std::hypot(x - 23.5f, y - 23.5f) < 22.0f ? Color(255, 220, 90, 255) : Color(0, 0, 0, 0);
    });
    // Returns a pixel callable for a 140 x 48 face with a white border two pixels wide: columns 0,
    // 1, 138 and 139, and rows 0, 1, 46 and 47.
    const auto button = [](const Color & face) {
        return [face](int x, int y) { return x < 2 || y < 2 || x > 137 || y > 45 ? Color::White() : face; };
    };
    // The stem quit matches the Quit button's source in c_Screens, placed at 640, 536, so the
    // button covers 640 to 780 by 536 to 584.
    WriteBitmap(folder + "/quit_s.bmp", 140, 48, button(Color(150, 40, 40, 255)));
    WriteBitmap(folder + "/quit_m.bmp", 140, 48, button(Color(210, 70, 70, 255)));
}

void WriteText(const std::string & path, std::string text)
{
    // Binary mode writes the text byte for byte, with no newline translation.
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

void WriteDemoData(const std::string & folder, bool useGL)
{
    const std::string data = folder + "/GameData";
    FileSystem & files = FileSystem::Instance();
    files.CreateFolder(data + "/xml");
    files.CreateFolder(data + "/gfx/demo");
    std::string framework = c_Framework;
    // Replaces the six letters of USE_GL, which occur once in c_Framework.
    framework.replace(framework.find("USE_GL"), 6, useGL ? "true" : "false");
    WriteText(data + "/xml/framework.xml", framework);
    WriteText(data + "/xml/text_framework.xml", c_Texts);
    WriteText(data + "/xml/sfx.xml", "<sfx></sfx>\n");
    WriteText(data + "/xml/screens.xml", c_Screens);
    // Large is magnified 4 times and Small 2 times. The Small stem is the font that c_Screens
    // names for the title and the caption.
    WriteFont(data + "/gfx/demo", "Large", 4);
    WriteFont(data + "/gfx/demo", "Small", 2);
    WriteAtlas(data + "/gfx/demo");
    WriteControls(data + "/gfx/demo");
}

} // namespace zyn::demo
