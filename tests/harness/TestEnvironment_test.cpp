// The environment that ctest gives the unit tests and the sanitizer runs of the game: without
// the machine's own display, however the run was started. With a display but no session bus,
// libraries that SDL loads start a bus through the X server and keep memory that the leak
// checker rightly counts; a window there would also take another run's input. The tests'
// registration gives them a display of its making first (VELMO_PLANTED_DISPLAY in
// tests/DisplayTests.cmake), as a ctest started with a display would, so that this test fails
// wherever the display is no longer taken away, also under scripts/test.sh, which unsets the
// machine's before ctest starts.
#include <gtest/gtest.h>

#include <cstdlib>

namespace zyn {
namespace {

TEST(TestEnvironmentTest, NoTestWithoutADisplayOfItsOwnSeesTheMachinesDisplay)
{
    for (const char * name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char * value = std::getenv(name);
        EXPECT_EQ(value, nullptr) << name << "=" << value << " reaches a test without a display of its own; run the tests "
                                  << "through ctest, whose registration takes the display away";
    }
}

} // namespace
} // namespace zyn
