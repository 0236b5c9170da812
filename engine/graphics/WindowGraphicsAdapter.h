#pragma once

#include "engine/graphics/GraphicsWindow.h"
#include "engine/shell/Window.h"

namespace zyn {

// Shows an engine window to the graphics layer: its video-mode size, and word of its mode
// changes. Renderers reach the window behind it through FindEngineWindow.
class WindowGraphicsAdapter : public GraphicsWindow, private WindowEventSink {
public:
    explicit WindowGraphicsAdapter(Window & window);
    ~WindowGraphicsAdapter() override;

    PointT<int> GetVideoModeSize() const override;
    Window & GetEngineWindow() const { return *m_pWindow; }

private:
    void OnWindowModeChanged(Window &, int) override { SignalGraphicsModeChanged(); }

    RefCounterPtr<Window> m_pWindow;
};

// The engine window a graphics window stands for: the window itself when it is one, the
// adapted window of an adapter, else null.
Window * FindEngineWindow(GraphicsWindow & window);

} // namespace zyn
