#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/RefCounter.h"
#include "game/tools/GameTool.h"
#include "game/tools/GameToolManagerEventSink.h"
#include "game/tools/GameToolRecord.h"
#include "game/tools/GameToolUI.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

class GameState;
class HOCollector;

// The player's tools: the table of "project/Tools", the amount of each tool held, and the
// tools applied to the running search. Every frame it advances them, the game time, and the
// running level's play time by the step that the tools leave (a time freeze stops it).
class GameToolManager : public virtual zyn::RefCounter, public zyn::EventSourceT<GameToolManagerEventSink> {
public:
    using Tools = std::vector<zyn::RefCounterPtr<GameTool>>;

    // The names of the tools of the table, in document order.
    static std::vector<std::string> ListToolNames();

    // Reads the tool table; no tool is held until Reset or Load.
    explicit GameToolManager(GameState & gameState);
    ~GameToolManager() override;
    GameToolManager(const GameToolManager &) = delete;
    GameToolManager & operator=(const GameToolManager &) = delete;

    // Each active tool hears of a new collector; none drops every active tool.
    void SetCollector(HOCollector * collector);
    HOCollector * GetCollector() const { return m_pCollector.Get(); }
    // In the order applied. Emptying the list ends the tools as a cleared collector does.
    Tools & GetActiveTools() { return m_ActiveTools; }
    const std::vector<GameToolRecord> & GetTools() const { return m_Table; }

    bool CanApplyTool(const std::string & name) const;
    // Spends a unit when the tool finds something to act on.
    void ApplyTool(const std::string & name);
    // Pays the cost from the coin balance; false, and nothing paid, for an unknown tool, a
    // cost of 0, too few coins or an amount at the largest int32.
    bool BuyTool(const std::string & name);
    // 0 for a name without an entry.
    std::int32_t GetToolAmount(const std::string & name) const;
    // Whether the amount held is at the end of its row, where a purchase would add nothing.
    bool IsToolAmountFull(const std::string & name) const;

    void Update(float dt);
    // Every tool at its initial amount.
    void Reset();
    // One child per tool held, with the amount as its text.
    void Save(zyn::XmlNode & node) const;
    // Null: every amount is 0.
    void Load(const zyn::XmlNode * node);

    // The interface that the tools draw on, not owned; null while there is none.
    void SetUserInterface(GameToolUI * ui) { m_pUI = ui; }
    GameToolUI * GetUserInterface() const { return m_pUI; }
    GameState & GetGameState() const { return m_GameState; }

    // The row of the table; null for a name outside it.
    const GameToolRecord * FindRecord(const std::string & name) const;

private:
    bool IsBlocked(const GameToolRecord & record) const;
    void AdvanceTools(float dt, float & levelTimeStep);

    GameState & m_GameState;
    zyn::RefCounterPtr<HOCollector> m_pCollector;
    std::vector<GameToolRecord> m_Table;
    std::map<std::string, std::int32_t> m_Amounts;
    GameToolUI * m_pUI = nullptr;
    Tools m_ActiveTools;
};

} // namespace TarnelCore
