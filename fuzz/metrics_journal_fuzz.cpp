// Reads arbitrary bytes as an analytics journal, as the analytics library does before it sends
// the events. Every event it picks is one whole line of the journal that names an event call;
// an escaped argument never holds a tab or a line break.
#include "engine/platform/metrics/MetricsJournal.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool IsWholeLine(const std::string & text, const std::string & line)
{
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
        const std::size_t end = at + line.size();
        if ((at == 0 || text[at - 1] == '\n') && (end == text.size() || text[end] == '\n')) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    for (const std::string & event : zyn::impl::MetricsJournal::FindUnsentEvents(text)) {
        const std::size_t call = event.find('\t') + 1;
        const bool namesEvent = event.compare(call, 10, "TrackEvent") == 0;
        if (event.find('\n') != std::string::npos || !namesEvent || !IsWholeLine(text, event)) {
            std::abort();
        }
    }
    if (zyn::impl::MetricsJournal::EscapeField(text).find_first_of("\t\n\r") != std::string::npos) {
        std::abort();
    }
    return 0;
}
