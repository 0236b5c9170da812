#include "engine/graphics/timing/GraphicsTime.h"

#include "engine/platform/RunHook.h"
#include "engine/runtime/SystemInfo.h"

#include <utility>

namespace zyn {
namespace {

std::function<double()> & TimeSource()
{
    static std::function<double()> s_Source;
    return s_Source;
}

} // namespace

double GetGraphicsTime()
{
    if (TimeSource()) {
        return TimeSource()();
    }
    // A scripted run's frames last a fixed time, whatever the machine takes to make them.
    if (const impl::RunHook * hook = impl::RunHook::Get(); hook && hook->HasFixedFrameTime()) {
        return hook->GetClock();
    }
    return SystemInfo::Instance().GetTime();
}

namespace impl {

void SetGraphicsTimeSource(std::function<double()> source)
{
    TimeSource() = std::move(source);
}

} // namespace impl
} // namespace zyn
