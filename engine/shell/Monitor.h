#pragma once

#include "engine/runtime/Rect.h"
#include "engine/runtime/RefCounter.h"
#include "engine/shell/VideoMode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zyn {

// One display as the system reports it at the moment of asking. Monitor objects hold only
// the system's handle: compare them by name or handle, never by object.
class Monitor : public RefCounter {
public:
    virtual std::intptr_t GetHandle() const = 0;
    // Empty when the system no longer knows the monitor.
    virtual std::string GetName() const = 0;
    virtual bool IsValid() const = 0;
    // (0, 0, 0) when it cannot be read.
    virtual VideoMode GetCurrentVideoMode() const = 0;
    // Every distinct width-height-bits triple, sorted by VideoModeLessCompare.
    virtual void GetVideoModes(std::vector<VideoMode> & modes) const = 0;
    // The largest area a window's client area can occupy.
    virtual void GetClientWorkArea(RectT<int> & area) const = 0;
    // The whole monitor; (0, 0, 640, 480) when the system does not know it.
    virtual RectT<int> GetBounds() const = 0;
};

} // namespace zyn
