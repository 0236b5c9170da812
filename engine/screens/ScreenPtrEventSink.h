#pragma once

namespace zyn {

class Screen;

namespace impl {

// A holder of a screen, told when the screen hands over to its recreated replacement.
class ScreenPtrEventSink {
public:
    virtual ~ScreenPtrEventSink() = default;
    virtual void OnScreenReplaced(Screen & old, Screen * replacement) = 0;
};

} // namespace impl
} // namespace zyn
