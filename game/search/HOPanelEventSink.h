#pragma once

namespace TarnelCore {

class HOPanel;

// Listener of a search panel: the level flow waits for the panel to show everything done.
class HOPanelEventSink {
public:
    virtual ~HOPanelEventSink() = default;

    virtual void OnHOPanelCompleted(HOPanel & /*panel*/) {}
};

} // namespace TarnelCore
