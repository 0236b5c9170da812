#pragma once

#include <chrono>
#include <string>

namespace zyn::test {

// The tests' wall-clock limits only guard against hangs: each is at least ten times the time
// that what it guards takes alone on a quiet machine, and all of them grow with one factor,
// the environment variable VELMO_TEST_TIME_FACTOR (a number of at least 1, 1 when unset),
// that a slow or crowded machine may raise. A malformed factor fails the test that reads it.
double HangGuardFactor();

// The limit for something that takes far less than the seconds given, times the factor.
double HangGuardSeconds(double seconds);

// The moment, from now, at which a wait of at most the seconds given (times the factor) ends.
std::chrono::steady_clock::time_point HangGuardDeadline(double seconds);

// "timeout OPTIONS LIMIT " to put before a shell command that ends within the seconds given
// (times the factor); the default options add SIGKILL five seconds after the SIGTERM.
std::string TimeoutCommand(double seconds, const std::string & options = "-k 5");

} // namespace zyn::test
