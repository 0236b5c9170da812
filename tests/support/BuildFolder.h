#pragma once

#include <filesystem>

namespace zyn::test {

// The build folder of the running test program: the tests live in build/<flavour>/tests, the
// game in build/<flavour>/frontend and its data in build/<flavour>/brimdata.
std::filesystem::path BuildFolder();
// Copies the game program, what it loads beside it and its data into the folder, as
// "frontend" and "brimdata", where a test may change them; answers the copied program.
std::filesystem::path CopyTheGame(const std::filesystem::path & folder);

} // namespace zyn::test
