#pragma once

#include <string>
#include <vector>

namespace zyn::test {

// The lines of an analytics journal without their time: the calls with their arguments.
// Empty when there is no journal.
std::vector<std::string> MetricsJournalCalls(const std::string & path);

} // namespace zyn::test
