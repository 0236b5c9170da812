#pragma once

#include <functional>
#include <string>

namespace zyn::test {

// The message of the Exception that action throws, or "(nothing thrown)".
std::string ThrownMessage(const std::function<void()> & action);

// The system's text for an errno value as the engine's failure texts end with it.
std::string SystemText(int error);

} // namespace zyn::test
