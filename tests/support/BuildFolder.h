#pragma once

#include <filesystem>

namespace zyn::test {

// The build folder of the running test program: the tests live in build/<flavour>/tests, the
// game in build/<flavour>/frontend and its data in build/<flavour>/brimdata.
std::filesystem::path BuildFolder();

} // namespace zyn::test
