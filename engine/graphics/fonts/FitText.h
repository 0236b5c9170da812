#pragma once

#include <functional>
#include <string>

namespace zyn {

class Text;

// The text when fits holds for it; else the longest head of it followed by "..." for which
// fits holds, trying heads from three bytes shorter than the text (or one byte) down to one
// byte, whose try stays whether it fits or not. A head never ends inside a UTF-8 character.
// This is the one place where a text that is too long for its box is cut: a text is never
// left to run out of its box, and a player's name, which is as long as its player typed it,
// is cut the same way wherever it shows.
std::string ShortenToFit(const std::string & text, const std::function<bool(const std::string &)> & fits);

// Shows the text in the graphic, shortened as ShortenToFit does until it fits the box.
void FitText(Text & shown, const std::string & text);

} // namespace zyn
