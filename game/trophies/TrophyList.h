#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/RefCounter.h"

#include <string>
#include <vector>

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

class TrophyList;

class TrophyListEventSink {
public:
    virtual ~TrophyListEventSink() = default;
    // The collected set changed.
    virtual void OnTrophyListChanged(TrophyList & /*list*/) {}
    // That trophy has just been collected.
    virtual void OnTrophyCollected(TrophyList & /*list*/, const std::string & /*id*/) {}
};

// The trophies the player has collected, in the order of collection and without
// duplicates. The game state owns it and keeps it in the saved game; collecting does not
// save.
class TrophyList : public zyn::RefCounter, public zyn::EventSourceT<TrophyListEventSink> {
public:
    // Collected by CollectAllTrophies besides the listed ones.
    static const char * const c_GearUp;

    const std::vector<std::string> & GetCollectedTrophies() const { return m_Collected; }
    bool IsCollected(const std::string & id) const;

    // False when the trophy was collected already; otherwise both events are signalled.
    bool CollectTrophy(const std::string & id);
    void ResetTrophies();
    // Signals nothing.
    void CollectAllTrophies();

    // The child "CollectedTrophies" of the node: the ids joined with ",".
    void Save(zyn::XmlNode & node) const;
    // Empties the list; with a node, reads its "CollectedTrophies" and signals the change.
    void Load(const zyn::XmlNode * node);

private:
    std::vector<std::string> m_Collected;
};

} // namespace TarnelCore
