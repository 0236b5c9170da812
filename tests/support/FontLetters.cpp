/*
 * Reads which characters a font holds, in two ways. For a font file, it runs fontconfig's fc-query
 * and expands the charset range list into a set of code points. For a bitmap font, it returns the
 * characters listed in the description file, but only when that file reads without mistakes.
 */
#include "support/FontLetters.h"

#include "support/OutsideTools.h"
#include "support/TempFolder.h"

#include <sstream>

namespace zyn::test {

std::set<unsigned> FontFileCodePoints(const std::string & fontFile)
{
    std::string ranges;
    std::set<unsigned> codes;
    if (RunCommand("fc-query --format='%{charset}' " + QuoteForShell(fontFile), ranges) != 0) {
        return codes;
    }
    // Blank-separated hexadecimal code points and ranges: "20-7e a0-1c3 ee".
    std::istringstream words(ranges);
    for (std::string word; words >> word;) {
        const std::size_t dash = word.find('-');
        const unsigned first = std::stoul(word.substr(0, dash), nullptr, 16);
        // A word without a dash is a single code point. "a0-1c3" inserts 0xa0 to 0x1c3, which is
        // 292 codes.
        const unsigned last = dash == std::string::npos ? first : std::stoul(word.substr(dash + 1), nullptr, 16);
        for (unsigned code = first; code <= last; ++code) {
            codes.insert(code);
        }
    }
    return codes;
}

std::vector<impl::BitmapChar> FontDescriptionChars(const std::string & descriptionFile)
{
    const BitmapFontDescription description(ReadFileBytes(descriptionFile), descriptionFile);
    if (!description.IsRead() || !description.GetMistakes().empty()) {
        return {};
    }
    return description.GetChars();
}

} // namespace zyn::test
