#pragma once

namespace zyn::demo {

// One screen of the demonstration, shown for a while in the demonstration's window.
class DemoScreen {
public:
    virtual ~DemoScreen() = default;
    virtual void Step(float dt) = 0;
    // Draws inside BeginScene / EndScene.
    virtual void Draw() = 0;
};

} // namespace zyn::demo
