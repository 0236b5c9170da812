#pragma once

#include "engine/screens/Screen.h"

namespace zyn {

class ScreenManager;

namespace impl {

// The root screen of the screen manager, on which every game loop runs: it calculates and
// draws the layers in order (main, popups, overlays, cursor). An opaque popup keeps the main
// layer from being drawn, an opaque overlay both. It and its manager hold each other until
// the manager releases its screens.
class SuperScreen : public Screen {
public:
    explicit SuperScreen(ScreenManager & manager);
    ~SuperScreen() override;

    void Recreate(ProgressInfo progress) override;
    void CalcScene() override;
    void RenderOffscreen() override;
    void RenderScene() override;

private:
    RefCounterPtr<ScreenManager> m_pManager;
};

} // namespace impl
} // namespace zyn
