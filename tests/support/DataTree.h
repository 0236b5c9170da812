#pragma once

#include "support/TempFolder.h"

#include <string>

namespace zyn::test {

// Writes a file below the folder, creating the folders on its way, and returns its path.
std::string WriteTreeFile(const TempFolder & folder, const std::string & relative, const std::string & bytes);

} // namespace zyn::test
