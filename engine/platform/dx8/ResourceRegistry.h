#pragma once

#include "engine/platform/dx8/DeviceTypes.h"
#include "engine/runtime/RefCounter.h"

namespace zyn::impl::dx8 {

// What a device shares with the resources it made: the count of live default-pool
// resources (a reset needs it at 0) and the lock failures that tests can script. Resources
// hold it by counted reference, so they may outlive their device.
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

private:
    int m_DefaultPoolCount = 0;
    bool m_FailLocks = false;
};

} // namespace zyn::impl::dx8
