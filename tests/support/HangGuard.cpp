/*
 * Scales the tests' hang limits by one factor taken from VELMO_TEST_TIME_FACTOR, which is read
 * again on every call. HangGuardSeconds multiplies by it, and HangGuardDeadline turns the result
 * into a steady_clock time point. TimeoutCommand and WaitUntilCommand put the scaled limit into
 * shell commands for timeout.
 */
#include "support/HangGuard.h"

#include "support/OutsideTools.h"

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
    // strtod leaves end where parsing stopped, so trailing text such as "2x" leaves *end nonzero
    // and is rejected.
    char * end = nullptr;
    const double factor = std::strtod(text, &end);
    // Written so that NaN fails too; infinity and huge numbers would overflow the deadlines.
    if (*end != '\0' || !(factor >= 1.0 && factor <= c_MaxHangGuardFactor)) {
        ADD_FAILURE() << "VELMO_TEST_TIME_FACTOR is \"" << text << "\", not a number from 1 to "
                      << c_MaxHangGuardFactor;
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
    // One decimal place is printed; 30 seconds with the factor 1.5 gives "timeout -k 5 45.0 ".
    command << "timeout " << options << ' ' << std::fixed << std::setprecision(1) << HangGuardSeconds(seconds) << ' ';
    return command.str();
}

std::string WaitUntilCommand(double seconds, const std::string & condition)
{
    return TimeoutCommand(seconds) + "sh -c " + QuoteForShell("until " + condition + "; do sleep 0.1; done");
}

} // namespace zyn::test
