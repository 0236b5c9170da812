#pragma once

#include <string>

namespace TarnelCore {

// Hears every click on a control of the in-game interface, after the interface's own
// handling of it.
class GameUIEventSink {
public:
    virtual ~GameUIEventSink() = default;
    virtual void OnUIElementClicked(const std::string & /*name*/) {}
};

} // namespace TarnelCore
