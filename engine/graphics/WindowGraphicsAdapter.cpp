/*
 * Binds an engine window to the graphics layer. The adapter listens to the window for its whole
 * life and answers the video-mode size. FindEngineWindow recovers the engine window from either
 * kind of graphics window.
 */
#include "engine/graphics/WindowGraphicsAdapter.h"

namespace zyn {

WindowGraphicsAdapter::WindowGraphicsAdapter(Window & window) : m_pWindow(&window)
{
    // Registration here is matched by removal in the destructor, so the window never calls a
    // destroyed sink.
    m_pWindow->AddSink(*this);
}

WindowGraphicsAdapter::~WindowGraphicsAdapter()
{
    m_pWindow->RemoveSink(*this);
}

PointT<int> WindowGraphicsAdapter::GetVideoModeSize() const
{
    const VideoMode mode = m_pWindow->GetVideoMode();
    return PointT<int>(mode.GetWidth(), mode.GetHeight());
}

Window * FindEngineWindow(GraphicsWindow & window)
{
    // A real engine window is tried first, then an adapter; anything else yields null.
    if (auto * engineWindow = dynamic_cast<Window *>(&window)) {
        return engineWindow;
    }
    if (auto * adapter = dynamic_cast<WindowGraphicsAdapter *>(&window)) {
        return &adapter->GetEngineWindow();
    }
    return nullptr;
}

} // namespace zyn
