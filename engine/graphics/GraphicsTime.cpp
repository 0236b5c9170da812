/*
 * Answers graphics time in seconds. It uses an installed source when one is set, and otherwise the
 * steady clock; the source lives in a function-local static, so it exists on first use.
 */
#include "engine/graphics/GraphicsTime.h"

#include <chrono>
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
    // An empty std::function tests false, so a null source falls through to the clock.
    if (TimeSource()) {
        return TimeSource()();
    }
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

namespace impl {

void SetGraphicsTimeSource(std::function<double()> source)
{
    TimeSource() = std::move(source);
}

} // namespace impl
} // namespace zyn
