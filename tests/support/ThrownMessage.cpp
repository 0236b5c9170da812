/*
 * Runs the action and returns the message of an Exception it throws; other exceptions pass
 * through.
 */
#include "support/ThrownMessage.h"

#include "engine/runtime/Exception.h"

namespace zyn::test {

std::string ThrownMessage(const std::function<void()> & action)
{
    try {
        action();
    } catch (const Exception & e) {
        return e.GetErrorMessage();
    }
    return "(nothing thrown)";
}

} // namespace zyn::test
