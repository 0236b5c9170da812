#pragma once

#include <string>

namespace TarnelCore {

// "a / b", as the search panel's counter shows its found and total objects.
std::string FormatFraction(int a, int b);

} // namespace TarnelCore
