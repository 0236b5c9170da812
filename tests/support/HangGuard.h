#pragma once

#include <chrono>
#include <string>

namespace zyn::test {

// The tests' wall-clock limits only guard against hangs: each is at least ten times the time
// that what it guards takes alone on a quiet machine, and all of them grow with one factor,
// the environment variable VELMO_TEST_TIME_FACTOR (1 when unset), that a slow or crowded
// machine may raise. A factor that is not a number from 1 to c_MaxHangGuardFactor fails the
// test that reads it, which then goes on with the factor 1.
double HangGuardFactor();

// Beyond this a guard no longer ends a hang within a working day: the longest guard of the
// suite is a quarter of an hour.
constexpr double c_MaxHangGuardFactor = 100;

// The limit for something that takes far less than the seconds given, times the factor.
double HangGuardSeconds(double seconds);

// The moment, from now, at which a wait of at most the seconds given (times the factor) ends.
std::chrono::steady_clock::time_point HangGuardDeadline(double seconds);

// "timeout OPTIONS LIMIT " to put before a shell command that ends within the seconds given
// (times the factor); the default options add SIGKILL five seconds after the SIGTERM.
std::string TimeoutCommand(double seconds, const std::string & options = "-k 5");

// A shell command that tries the shell condition every tenth of a second until it holds, for
// at most the seconds given (times the factor); it succeeds once the condition held.
std::string WaitUntilCommand(double seconds, const std::string & condition);

} // namespace zyn::test
