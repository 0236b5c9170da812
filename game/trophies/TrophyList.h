#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/RefCounter.h"
#include "engine/services/GameSocialCenter.h"
#include "game/trophies/TrophyInfo.h"

#include <cstddef>
#include <string>
#include <typeinfo>
#include <unordered_set>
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

// Every trophy of "project/Trophies" (its children but "Properties", in document order) and
// the ids the player has collected, in the order of collection and without duplicates. The
// game state owns it and keeps the collected ids in the saved game; collecting does not save.
// Achievements that the social centre reports known are taken over.
class TrophyList : public zyn::RefCounter,
                   public zyn::EventSourceT<TrophyListEventSink>,
                   public zyn::GameSocialCenterEventSink {
public:
    using Trophies = std::vector<zyn::RefCounterPtr<TrophyInfo>>;

    // Collected by CollectAllTrophies besides the listed ones.
    static const char * const c_GearUp;
    // Collected from the start once the newsletter info mail has been sent.
    static const char * const c_Newsjunkie;
    // The collected ids that the game does not define which the list keeps (taken over from
    // the social centre or a save), and their bytes together; a saved list past them is
    // damaged. The game's own trophies always fit besides them, so that no award the player
    // earns is lost to a full list.
    static constexpr std::size_t c_CollectedLimit = 1000;
    static constexpr std::size_t c_CollectedBytesLimit = 64 << 10;

    TrophyList();
    ~TrophyList() override;
    TrophyList(const TrophyList &) = delete;
    TrophyList & operator=(const TrophyList &) = delete;

    const Trophies & GetTrophies() const { return m_Trophies; }
    const std::vector<std::string> & GetCollectedTrophies() const { return m_Collected; }
    bool IsCollected(const std::string & id) const;

    // The trophies of exactly that kind (a plain TrophyInfo is none), in list order.
    template <class Kind>
    std::vector<zyn::RefCounterPtr<Kind>> GetTrophiesOfKind() const
    {
        std::vector<zyn::RefCounterPtr<Kind>> kind;
        for (const zyn::RefCounterPtr<TrophyInfo> & trophy : m_Trophies) {
            const TrophyInfo & info = *trophy;
            if (typeid(info) == typeid(Kind)) {
                kind.push_back(static_cast<Kind *>(trophy.Get()));
            }
        }
        return kind;
    }

    // Whether the game defines the id: a listed trophy, "GearUp" or "Newsjunkie".
    bool IsDefined(const std::string & id) const;
    // Whether collecting the id keeps the list within its limits (true when it is collected
    // already or the game defines it).
    bool HasRoomFor(const std::string & id) const;
    // False when the id was collected already or the list is full; otherwise the list changes
    // and the id is announced. The id need not be a listed trophy.
    bool CollectTrophy(const std::string & id);
    // Empties the list and tells the listeners and the social centre; nothing is saved.
    void ResetTrophies();
    // Every listed trophy and "GearUp"; signals nothing.
    void CollectAllTrophies();

    // The child "CollectedTrophies" of the node: the ids joined with ",".
    void Save(zyn::XmlNode & node) const;
    // Empties the list; with a node, reads its "CollectedTrophies" (empty pieces and
    // repeated ids left out) and signals the change. Throws zyn::Exception for a list past
    // the limits, which leaves the list empty but for the newsletter's trophy.
    void Load(const zyn::XmlNode * node);

    void OnAchievementsRead(zyn::GameSocialCenter & centre, const std::vector<std::string> & achievements) override;

private:
    // False when the id is there already or there is no room for it.
    bool Append(const std::string & id);
    void AppendNewsjunkie();
    // The bytes of every id that the game defines, each with a separator.
    std::size_t DefinedBytes() const;
    void Clear();

    Trophies m_Trophies;
    std::vector<std::string> m_Collected;
    // The same ids, so that a long list is read back in linear time.
    std::unordered_set<std::string> m_CollectedSet;
    // The ids that the game does not define among them, and their bytes with a separator each.
    std::size_t m_UndefinedCount = 0;
    std::size_t m_UndefinedBytes = 0;
    // The social centre's sink list, shared, so that leaving it is safe even after the
    // centre itself is gone.
    const zyn::EventSourceT<zyn::GameSocialCenterEventSink> m_SocialCentre;
};

} // namespace TarnelCore
