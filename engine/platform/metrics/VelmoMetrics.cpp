/*
 * Exports the C entry points over one process-wide MetricsSession. Each entry point converts its
 * UTF-16 arguments to UTF-8 and runs the matching session call through Run, which holds one mutex
 * for the whole call and turns the result, or any exception, into 1 or 0. The plain Track calls
 * pass an empty level, so their lines get no level field.
 */
#include "engine/platform/metrics/VelmoMetrics.h"

#include "engine/platform/metrics/MetricsSession.h"
#include "engine/runtime/CharConv.h"

#include <mutex>
#include <string>

namespace zyn::impl {
namespace {

std::mutex & SessionMutex()
{
    // Function-local statics are built on first use with thread-safe initialisation, so no call
    // depends on the order in which statics are constructed.
    static std::mutex s_Mutex;
    return s_Mutex;
}

MetricsSession & Session()
{
    static MetricsSession s_Session;
    return s_Session;
}

// The journal is UTF-8.
std::string ToUtf8(const char16_t * text)
{
    // A null pointer becomes an empty string, so a null appId makes Start fail.
    return text ? CharConv::WToU8(text) : std::string();
}

// No exception may leave the library: its callers are C.
template <class Call>
int Run(Call call)
{
    try {
        // The lock also covers the argument conversions inside call, and it serialises every
        // journal write and upload in the process, including a SendData that waits on the network.
        std::lock_guard<std::mutex> lock(SessionMutex());
        return call(Session()) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

} // namespace
} // namespace zyn::impl

using zyn::impl::MetricsSession;
using zyn::impl::Run;
using zyn::impl::ToUtf8;

int DeskMetricsStart(const char16_t * appId, const char16_t * version)
{
    return Run([&](MetricsSession & session) { return session.Start(ToUtf8(appId), ToUtf8(version)); });
}

int DeskMetricsTrackEvent(const char16_t * category, const char16_t * name)
{
    return Run([&](MetricsSession & session) {
        return session.TrackEvent(ToUtf8(category), ToUtf8(name), std::string());
    });
}

int DeskMetricsTrackEventValue(const char16_t * category, const char16_t * name, const char16_t * value)
{
    return Run([&](MetricsSession & session) {
        return session.TrackEventValue(ToUtf8(category), ToUtf8(name), ToUtf8(value), std::string());
    });
}

int DeskMetricsTrackLevelEvent(const char16_t * category, const char16_t * name, const char16_t * level)
{
    return Run([&](MetricsSession & session) {
        return session.TrackEvent(ToUtf8(category), ToUtf8(name), ToUtf8(level));
    });
}

int DeskMetricsTrackLevelEventValue(
    const char16_t * category, const char16_t * name, const char16_t * value, const char16_t * level)
{
    return Run([&](MetricsSession & session) {
        return session.TrackEventValue(ToUtf8(category), ToUtf8(name), ToUtf8(value), ToUtf8(level));
    });
}

int DeskMetricsSendData()
{
    return Run([](MetricsSession & session) { return session.SendData(); });
}

int DeskMetricsStop()
{
    return Run([](MetricsSession & session) { return session.Stop(); });
}
