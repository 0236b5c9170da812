#include "engine/shell/Desktop.h"

namespace zyn {

RefCounterPtr<Monitor> Desktop::FindMonitor(const std::string & id)
{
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

} // namespace zyn
