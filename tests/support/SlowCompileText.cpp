#include "support/SlowCompileText.h"

namespace zyn::test {
namespace {

// Below the compiler's bounds: 200 levels of nesting of its C calls, 200 locals a function.
constexpr int c_Depth = 180;
constexpr int c_Locals = 190;

} // namespace

std::string SlowCompileText(std::size_t bytes)
{
    std::string text;
    text.reserve(bytes + 64);
    std::string locals = "local l1";
    for (int local = 2; local <= c_Locals; ++local) {
        locals += ", l" + std::to_string(local);
    }
    for (int depth = 0; depth < c_Depth; ++depth) {
        text += "local function f()\n" + locals + "\n";
    }
    const std::string end = "\nend";
    const std::size_t ends = c_Depth * end.size();
    text += "x = g";
    while (text.size() + 2 + ends <= bytes) {
        text += "+g";
    }
    for (int depth = 0; depth < c_Depth; ++depth) {
        text += end;
    }
    return text;
}

} // namespace zyn::test
