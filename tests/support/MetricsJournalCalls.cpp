/*
 * Splits a journal into lines and drops each line's text up to and including its first tab.
 */
#include "support/MetricsJournalCalls.h"

#include "support/TempFolder.h"

namespace zyn::test {

std::vector<std::string> MetricsJournalCalls(const std::string & path)
{
    const std::string text = ReadFileBytes(path);
    std::vector<std::string> calls;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        // Without a tab, npos + 1 wraps to 0 and the whole line is kept; a final newline adds no
        // empty entry.
        calls.push_back(line.substr(line.find('\t') + 1));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return calls;
}

} // namespace zyn::test
