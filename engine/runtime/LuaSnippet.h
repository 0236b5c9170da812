#pragma once

#include <string>

namespace zyn {

// Cuts the named snippet out of a script, where snippets sit in long comments that begin
// "--[[snippet NAME". False, with snippet untouched, when there is no snippet of that name.
bool ExtractLuaSnippet(const std::string & name, const std::string & script, std::string & snippet);

} // namespace zyn
