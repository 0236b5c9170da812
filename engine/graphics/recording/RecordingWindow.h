#pragma once

#include "engine/graphics/view/GraphicsWindow.h"

namespace zyn::impl {

// A window of a given video-mode size, for the recording back end and its tests.
class RecordingWindow : public GraphicsWindow {
public:
    explicit RecordingWindow(const PointT<int> & size) : m_Size(size) {}

    PointT<int> GetVideoModeSize() const override { return m_Size; }
    // Changes the mode and tells the listeners.
    void SetVideoModeSize(const PointT<int> & size)
    {
        m_Size = size;
        SignalGraphicsModeChanged();
    }

private:
    PointT<int> m_Size;
};

} // namespace zyn::impl
