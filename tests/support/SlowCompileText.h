#pragma once

#include <cstddef>
#include <string>

namespace zyn::test {

// A valid Lua text of about the given bytes on which Lua 5.1's compiler works long (some 20
// processor seconds for 900 KB) without running one instruction: functions nested as deep as
// it lets them, each with as many locals as it lets one have, and innermost a long sum of one
// global name, which the compiler looks for among all those locals at every use.
std::string SlowCompileText(std::size_t bytes);

} // namespace zyn::test
