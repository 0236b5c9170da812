#pragma once

namespace TarnelCore {

class HOCollector;

// What a collector tells the search panels, the waited operation of its task, the tools,
// the star goals and the in-game interface. Listeners override what they need.
class HOCollectorEventSink {
public:
    virtual ~HOCollectorEventSink() = default;

    // The objects of the item are marked for the search.
    virtual void OnSearchItemActivated(HOCollector & /*collector*/, int /*item*/) {}
    // A found object of the item has vanished.
    virtual void OnSearchObjectCollected(HOCollector & /*collector*/, int /*item*/) {}
    // The last item became done.
    virtual void OnTaskFinished(HOCollector & /*collector*/) {}
    // The player clicked wrong too often.
    virtual void OnClickPenalty(HOCollector & /*collector*/) {}
};

} // namespace TarnelCore
