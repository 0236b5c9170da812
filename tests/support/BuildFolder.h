#pragma once

#include <filesystem>
#include <string>

namespace zyn::test {

// The build folder of the running test program: the tests live in build/<flavour>/tests, the
// game in build/<flavour>/frontend and its data in build/<flavour>/brimdata.
std::filesystem::path BuildFolder();
// Copies the game program, what it loads beside it and its data into the folder, as
// "frontend" and "brimdata", where a test may change them; answers the copied program.
std::filesystem::path CopyTheGame(const std::filesystem::path & folder);
// What such a copy plays: every file that CopyTheGame copies, one a line with its size and time
// of change, so that what was made by a run of one build is told from that of another.
std::string WhatTheGamePlays();

} // namespace zyn::test
