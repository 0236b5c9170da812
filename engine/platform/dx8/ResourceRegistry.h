#pragma once

#include "engine/platform/dx8/DeviceTypes.h"
#include "engine/runtime/RefCounter.h"

#include <functional>

namespace zyn::impl::dx8 {

// What a device shares with the resources it made: the count of live default-pool
// resources (a reset needs it at 0), the lock failures that tests can script and the
// device's queued drawing, which must be done before anyone reads or changes a surface.
// Resources hold it by counted reference, so they may outlive their device.
class ResourceRegistry : public RefCounter {
public:
    void OnCreate(e_Pool pool)
    {
        if (pool == e_Pool::Default) {
            ++m_DefaultPoolCount;
        }
    }
    void OnDestroy(e_Pool pool)
    {
        if (pool == e_Pool::Default) {
            --m_DefaultPoolCount;
        }
    }
    int GetDefaultPoolCount() const { return m_DefaultPoolCount; }

    void SetFailLocks(bool fail) { m_FailLocks = fail; }
    bool GetFailLocks() const { return m_FailLocks; }

    // The device's queued draws: done by FinishPendingWork, which does nothing while they
    // are being done (the drawing reads its textures through the same surfaces).
    void SetPendingWork(std::function<void()> work) { m_PendingWork = std::move(work); }
    void FinishPendingWork()
    {
        if (!m_PendingWork || m_Working) {
            return;
        }
        m_Working = true;
        m_PendingWork();
        m_Working = false;
    }

private:
    std::function<void()> m_PendingWork;
    bool m_Working = false;
    int m_DefaultPoolCount = 0;
    bool m_FailLocks = false;
};

} // namespace zyn::impl::dx8
