/*
 * Implements the non-virtual helpers of Desktop: monitor lookup by name over the platform's
 * monitor list, and a process-wide game-title reader that the settings layer installs and the
 * window layer calls.
 */
#include "engine/shell/Desktop.h"

#include <utility>

namespace zyn {
namespace {

Desktop::GameTitleReader & TitleReader()
{
    // A function-local static is built on its first use, so a reader can be installed before any
    // other code has run.
    static Desktop::GameTitleReader s_Reader;
    return s_Reader;
}

} // namespace

RefCounterPtr<Monitor> Desktop::FindMonitor(const std::string & id)
{
    // An empty id skips the search and goes straight to the primary monitor.
    if (!id.empty()) {
        std::vector<RefCounterPtr<Monitor>> monitors;
        GetMonitors(monitors);
        for (const RefCounterPtr<Monitor> & monitor : monitors) {
            if (monitor->GetName() == id) {
                return monitor;
            }
        }
    }
    RefCounterPtr<Monitor> primary;
    GetPrimaryMonitor(primary);
    return primary;
}

void Desktop::SetGameTitleReader(GameTitleReader reader)
{
    TitleReader() = std::move(reader);
}

std::string Desktop::ReadGameTitle()
{
    const GameTitleReader & reader = TitleReader();
    // An unset std::function would throw when called, so an absent reader gives an empty title.
    return reader ? reader() : std::string();
}

} // namespace zyn
