#include "support/HangGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace zyn::test {

double HangGuardFactor()
{
    const char * text = std::getenv("VELMO_TEST_TIME_FACTOR");
    if (!text || !*text) {
        return 1.0;
    }
    char * end = nullptr;
    const double factor = std::strtod(text, &end);
    if (*end != '\0' || !(factor >= 1.0)) {
        ADD_FAILURE() << "VELMO_TEST_TIME_FACTOR is \"" << text << "\", not a number of at least 1";
        return 1.0;
    }
    return factor;
}

double HangGuardSeconds(double seconds)
{
    return seconds * HangGuardFactor();
}

std::chrono::steady_clock::time_point HangGuardDeadline(double seconds)
{
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
               std::chrono::duration<double>(HangGuardSeconds(seconds)));
}

std::string TimeoutCommand(double seconds, const std::string & options)
{
    std::ostringstream command;
    command << "timeout " << options << ' ' << std::fixed << std::setprecision(1) << HangGuardSeconds(seconds) << ' ';
    return command.str();
}

} // namespace zyn::test
