// The environment that ctest gives the unit tests and the sanitizer runs of the game: without
// the machine's own display, however the run was started. With a display but no session bus,
// libraries that SDL loads start a bus through the X server and keep memory that the leak
// checker rightly counts; a window there would also take another run's input.
#include <gtest/gtest.h>

#include <cstdlib>

namespace zyn {
namespace {

TEST(TestEnvironmentTest, NoTestWithoutADisplayOfItsOwnSeesTheMachinesDisplay)
{
    for (const char * name : { "DISPLAY", "WAYLAND_DISPLAY" })
        EXPECT_EQ(std::getenv(name), nullptr) << name << " reaches the tests; run them through ctest";
}

} // namespace
} // namespace zyn
