#pragma once

#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/graphics/recording/RecordingWindow.h"
#include "engine/runtime/RefCounter.h"

namespace zyn::test {

// A recording renderer over a window of the given size, both owned by counted references.
struct RecordingSetup {
    explicit RecordingSetup(const PointT<int> & size = PointT<int>(1024, 768))
        : window(new impl::RecordingWindow(size)), renderer(new impl::RecordingRenderer(*window))
    {
    }

    RefCounterPtr<impl::RecordingWindow> window;
    RefCounterPtr<impl::RecordingRenderer> renderer;
};

} // namespace zyn::test
