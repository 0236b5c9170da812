#pragma once

#include "engine/shell/Monitor.h"

namespace zyn::impl {

// A display of SDL's video subsystem, named by its index.
class MonitorSDL : public Monitor {
public:
    explicit MonitorSDL(int displayIndex) : m_Index(displayIndex) {}

    std::intptr_t GetHandle() const override { return m_Index; }
    std::string GetName() const override;
    bool IsValid() const override;
    VideoMode GetCurrentVideoMode() const override;
    void GetVideoModes(std::vector<VideoMode> & modes) const override;
    void GetClientWorkArea(RectT<int> & area) const override;
    RectT<int> GetBounds() const override;

    // 24-bit visuals count as 32 bits, as the rest of the engine expects.
    static unsigned BitsOfFormat(unsigned pixelFormat);

private:
    int m_Index;
};

} // namespace zyn::impl
