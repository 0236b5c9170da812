#pragma once

#include <functional>
#include <string>

namespace zyn::test {

// The message of the Exception that action throws, or "(nothing thrown)".
std::string ThrownMessage(const std::function<void()> & action);

} // namespace zyn::test
