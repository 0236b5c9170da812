#pragma once

#include "engine/graphics/timing/GraphicsTime.h"

namespace zyn::test {

// Drives the graphics time source by hand for the lifetime of a test.
class ManualGraphicsTime {
public:
    ManualGraphicsTime()
    {
        impl::SetGraphicsTimeSource([this] { return m_Now; });
    }
    ~ManualGraphicsTime() { impl::SetGraphicsTimeSource(nullptr); }
    ManualGraphicsTime(const ManualGraphicsTime &) = delete;
    ManualGraphicsTime & operator=(const ManualGraphicsTime &) = delete;

    void Set(double now) { m_Now = now; }
    void Advance(double seconds) { m_Now += seconds; }

private:
    double m_Now = 1000.0;
};

} // namespace zyn::test
