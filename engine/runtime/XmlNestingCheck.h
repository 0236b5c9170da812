#pragma once

#include <cstddef>

namespace zyn::impl {

// TinyXML parses nested elements recursively, so a deep enough document overflows the
// stack. This scan follows TinyXML's reading of the text without recursion and returns the
// offset of the first element that would lie deeper than maxDepth, or -1 when none does.
// Where the scan and TinyXML could part ways, the scan errs towards counting too deep.
std::ptrdiff_t FindTooDeepElement(const char * text, unsigned maxDepth);

} // namespace zyn::impl
