#pragma once

#include "engine/runtime/Color.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/Rect.h"

#include <cstddef>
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

// A font description read: words separated by white space; everything up to a word "Define"
// is ignored; "Define NAME" opens a section. The first section must be "CharList" ('A' 'B'
// ... up to the first unquoted ")"), then "WidthList" ( n, ... ), "RectList" ( (x,y,w,h),
// ... ) and "OffsetList" ( (dx,dy), ... ) must each follow at least once, in any order (a
// later one replacing an earlier one); other sections are skipped.
//
// A description without that shape does not read (IsRead). One that has it reads, and its
// numbers are held to their rows of the table of limits (DataLimits::c_FontDocument): a
// character whose width, rectangle or offset does not read as its row's numbers, or that
// a list gives none, is left out and named with its line; entries beyond the characters are
// named and not read. The reader logs nothing itself: the font's loader tells the mistakes.
class BitmapFontDescription {
public:
    // The list sections, whose numbers have their rows under these names.
    static const std::vector<std::string> & NumberLists();

    // Reads text, the description's file being file (as the mistakes name it).
    BitmapFontDescription(const std::string & text, const std::string & file);

    bool IsRead() const { return m_FailLine == 0; }
    // Where a description that does not read stops, from 1, and why ("there is no RectList").
    int GetFailLine() const { return m_FailLine; }
    const std::string & GetFailure() const { return m_Failure; }
    // The byte offset in the text where reading stopped; -1 when it stopped at the end.
    long long GetFailPosition() const { return m_FailPosition; }

    // The characters kept, in list order, with image index 0.
    const std::vector<impl::BitmapChar> & GetChars() const { return m_Chars; }
    // The line of each kept character's rectangle.
    const std::vector<int> & GetRectLines() const { return m_RectLines; }
    // The mistake of a kept character whose rectangle reads but that the font cannot show,
    // found once the picture is known: "FILE, line N: RectList of 'A' holds '(0,0,9,99)',
    // which WHY; the character is left out, ...".
    std::string UnfitMistake(std::size_t index, const std::string & why) const;
    // The codes of the characters left out.
    const std::vector<std::uint16_t> & GetLeftOut() const { return m_LeftOut; }
    // Each mistake that cost a character or an entry, "FILE, line N: ...".
    const std::vector<std::string> & GetMistakes() const { return m_Mistakes; }

private:
    // "FILE, line N", as the mistakes begin.
    std::string Where(int line) const;
    // Names a list whose entries are more or fewer than the characters.
    void NameCount(const std::string & list, int line, std::size_t entries, std::size_t chars);

    std::string m_File;
    int m_FailLine = 0;
    long long m_FailPosition = 0;
    std::string m_Failure;
    std::vector<impl::BitmapChar> m_Chars;
    std::vector<int> m_RectLines;
    std::vector<std::string> m_RectTexts;
    std::vector<std::uint16_t> m_LeftOut;
    std::vector<std::string> m_Mistakes;
};

// Splits "Name" or "Name,RRGGBB[AA]" (blanks around the parts are cut) into the name and the
// colour; a colour that does not read, or none, is opaque white.
void ParseFontSpec(const std::string & spec, std::string & name, Color & color);

} // namespace zyn
