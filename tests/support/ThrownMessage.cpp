#include "support/ThrownMessage.h"

#include "engine/runtime/Exception.h"

#include <cstring>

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

std::string SystemText(int error)
{
    return std::string(std::strerror(error)) + ".";
}

} // namespace zyn::test
