#pragma once

#include <initializer_list>
#include <string>

namespace zyn::test {

// Whether the environment names an X display that windows may open on.
bool HasDisplay();
// The first of the programs that the shell cannot find; empty when it finds them all.
std::string MissingProgram(std::initializer_list<const char *> programs);

} // namespace zyn::test

// Skips the test, from its body or its SetUp, where there is no X display.
#define VELMO_REQUIRE_DISPLAY()                                                                    \
    if (!::zyn::test::HasDisplay()) {                                                              \
        GTEST_SKIP() << "no X display";                                                            \
    }

// Skips the test, from its body or its SetUp, where an outside program it runs is not
// installed, naming the program.
#define VELMO_REQUIRE_PROGRAMS(...)                                                                \
    if (const std::string absent = ::zyn::test::MissingProgram({__VA_ARGS__}); !absent.empty()) {  \
        GTEST_SKIP() << absent << " is not installed";                                             \
    }
