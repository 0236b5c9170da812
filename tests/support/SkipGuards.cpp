/*
 * Answers the skip guards: whether the DISPLAY variable is set at all, and which listed program,
 * in the given order, the shell's `command -v` fails to find first.
 */
#include "support/SkipGuards.h"

#include "support/OutsideTools.h"

#include <cstdlib>

namespace zyn::test {

bool HasDisplay()
{
    return std::getenv("DISPLAY") != nullptr;
}

std::string MissingProgram(std::initializer_list<const char *> programs)
{
    for (const char * program : programs) {
        if (RunCommand("command -v " + QuoteForShell(program) + " >/dev/null") != 0) {
            return program;
        }
    }
    return std::string();
}

} // namespace zyn::test
