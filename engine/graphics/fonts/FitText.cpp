/*
 * Cuts a text to the longest head plus "..." that a test accepts, one UTF-8 character at a time,
 * and applies it to a Text graphic, using the graphic's measured fit as the test.
 */
#include "engine/graphics/fonts/FitText.h"

#include "engine/graphics/fonts/Text.h"

namespace zyn {

namespace {

const char c_Ellipsis[] = "...";

// The start of the UTF-8 character that holds the byte at index.
std::size_t StartOfCharacter(const std::string & text, std::size_t index)
{
    // Continuation bytes have the form 10xxxxxx; an index at or past the end is returned as it is.
    while (index > 0 && index < text.size() && (static_cast<unsigned char>(text[index]) & 0xC0) == 0x80) {
        --index;
    }
    return index;
}

} // namespace

std::string ShortenToFit(const std::string & text, const std::function<bool(const std::string &)> & fits)
{
    std::string shown = text;
    // Example: "abcdefgh" first tries "abcde...", then "abcd..." and so on down to "a...",
    // stopping at the first that fits.
    long n = text.size() > 4 ? static_cast<long>(text.size()) - 3 : 1;
    while (!fits(shown) && n >= 1) {
        const std::size_t head = StartOfCharacter(text, static_cast<std::size_t>(n));
        shown = text.substr(0, head) + c_Ellipsis;
        n = static_cast<long>(head) - 1;
    }
    return shown;
}

void FitText(Text & shown, const std::string & text)
{
    // Each try is set without force, so the final SetText, which receives the last try, returns
    // without measuring again.
    shown.SetText(ShortenToFit(text, [&shown](const std::string & tried) {
                      shown.SetText(tried, false);
                      return shown.DoesTextFits();
                  }),
                  false);
}

} // namespace zyn
