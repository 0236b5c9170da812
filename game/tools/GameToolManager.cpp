/*
 * Keeps the tool table read from "project/Tools", the amounts the player holds and the list of
 * applied tools. ApplyTool checks amount, table row, night mode, interface and blockers, builds
 * the tool with CreateTool, and spends a unit only when the tool reports it found something to act
 * on. Update advances each active tool over a copy of the list and lets them set the level time
 * step. It then adds game time and, while a search runs, level play time, and drops the collector
 * once the search finishes, which ends every tool. Amounts persist through Save and Load.
 */
#include "game/tools/GameToolManager.h"

#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/CountSum.h"
#include "engine/runtime/DataLimits.h"
#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlValue.h"
#include "game/flow/GameState.h"
#include "game/locations/LevelGameState.h"
#include "game/locations/Location.h"
#include "game/locations/LocationSettings.h"
#include "game/search/GameStarSupport.h"
#include "game/search/HOCollector.h"
#include "game/tools/GameTool1.h"
#include "game/tools/GameTool3.h"
#include "game/tools/GameTool4.h"
#include "game/tools/GameTool5.h"
#include "game/tools/GameTool6.h"
#include "game/tools/GameTool7.h"
#include "game/tools/GameTool8.h"

#include <algorithm>

namespace TarnelCore {
namespace {

const char c_ToolsNode[] = "project/Tools";

// Missing keys keep the record's defaults: cost 100, initial amount 0, not night-only. "BlockedBy"
// is split at commas into tool names.
GameToolRecord ReadRecord(const zyn::SettingsNode & node)
{
    GameToolRecord record;
    record.name = node.GetName();
    zyn::SplitString(node.GetString("BlockedBy", std::string()), record.blockedBy, ',');
    record.cost = node.GetInt("Cost", record.cost);
    record.initialAmount = node.GetInt("InitialAmount", record.initialAmount);
    record.nightOnly = node.GetValue("NightOnly", record.nightOnly);
    return record;
}

// Null for a name outside the table of tool kinds.
zyn::RefCounterPtr<GameTool> CreateTool(GameToolManager & manager, const std::string & name)
{
    // "tool_1" and "tool_2" share the hint class; the name alone selects their settings node
    // "project/Tools/" + name.
    if (name == "tool_1" || name == "tool_2") {
        return new GameTool1(manager, name);
    }
    if (name == "tool_3") {
        return new GameTool3(manager);
    }
    if (name == "tool_4") {
        return new GameTool4(manager);
    }
    if (name == "tool_5") {
        return new GameTool5(manager);
    }
    if (name == "tool_6") {
        return new GameTool6(manager);
    }
    if (name == "tool_7") {
        return new GameTool7(manager);
    }
    if (name == "tool_8") {
        return new GameTool8(manager);
    }
    return nullptr;
}

} // namespace

GameToolManager::GameToolManager(GameState & gameState) : m_GameState(gameState)
{
    zyn::RefCounterPtr<zyn::SettingsNodeEnumerator> children;
    // One record per child in document order. A repeated name gives two rows, and FindRecord
    // returns the first.
    zyn::EasySettings(c_ToolsNode)->EnumChildren(children);
    zyn::RefCounterPtr<zyn::SettingsNode> child;
    while (children->Next(child)) {
        m_Table.push_back(ReadRecord(*child));
    }
}

// Static: it reads the settings again on each call, without any manager.
std::vector<std::string> GameToolManager::ListToolNames()
{
    zyn::RefCounterPtr<zyn::SettingsNodeEnumerator> children;
    zyn::EasySettings(c_ToolsNode)->EnumChildren(children);
    std::vector<std::string> names;
    zyn::RefCounterPtr<zyn::SettingsNode> child;
    while (children->Next(child)) {
        names.push_back(child->GetName());
    }
    return names;
}

GameToolManager::~GameToolManager()
{
    // The tools end while the manager they ask is still whole.
    m_ActiveTools.clear();
}

void GameToolManager::SetCollector(HOCollector * collector)
{
    m_pCollector = collector;
    if (!m_pCollector) {
        // Clearing releases the manager's references. A tool's destructor, with its end sounds and
        // button changes, runs when its last reference goes.
        m_ActiveTools.clear();
        return;
    }
    // A tool may end the collector's link to others; each keeps itself alive meanwhile.
    const Tools tools = m_ActiveTools;
    for (const zyn::RefCounterPtr<GameTool> & tool : tools) {
        tool->OnCollectorChanged(*m_pCollector);
    }
}

const GameToolRecord * GameToolManager::FindRecord(const std::string & name) const
{
    const auto record = std::find_if(m_Table.begin(), m_Table.end(),
                                     [&name](const GameToolRecord & row) { return row.name == name; });
    return record == m_Table.end() ? nullptr : &*record;
}

bool GameToolManager::IsBlocked(const GameToolRecord & record) const
{
    // Example: a record with blockedBy {"tool_4", "tool_6"} is blocked while either time shift is
    // in the active list.
    return std::any_of(m_ActiveTools.begin(), m_ActiveTools.end(), [&record](const zyn::RefCounterPtr<GameTool> & tool) {
        return std::find(record.blockedBy.begin(), record.blockedBy.end(), tool->GetName()) != record.blockedBy.end();
    });
}

bool GameToolManager::CanApplyTool(const std::string & name) const
{
    // An unknown name reads as amount 0 and fails here before the table lookup.
    if (GetToolAmount(name) <= 0) {
        return false;
    }
    const GameToolRecord * record = FindRecord(name);
    if (!record) {
        return false;
    }
    if (record->nightOnly) {
        const Location * location = m_GameState.FindCurrentLocation();
        // A night-only tool needs a current location whose settings are in night mode.
        if (!location || !location->GetSettings().IsNightMode()) {
            return false;
        }
    }
    // Tools draw on the interface from their constructors, so without one nothing can be applied.
    return m_pUI && !IsBlocked(*record);
}

void GameToolManager::ApplyTool(const std::string & name)
{
    if (!m_pCollector || !CanApplyTool(name)) {
        return;
    }
    const zyn::RefCounterPtr<GameTool> tool = CreateTool(*this, name);
    // A tool that found nothing is released here without a unit spent, so its destructor still
    // runs.
    if (!tool || !tool->IsApplied()) {
        return;
    }
    // CanApplyTool has made sure the amount is at least 1, so this never goes below 0.
    --m_Amounts[name];
    m_ActiveTools.push_back(tool);
    // Listeners hear of the tool only after it is in the active list.
    Signal(&GameToolManagerEventSink::OnToolApplied, *this, name);
}

bool GameToolManager::BuyTool(const std::string & name)
{
    const GameToolRecord * record = FindRecord(name);
    // A cost of 0 marks a tool that cannot be bought.
    if (!record || record->cost == 0 || m_GameState.GetCoinBalance() < record->cost) {
        return false;
    }
    // A stock at the end of its row takes no more: the coins are not paid for nothing.
    if (IsToolAmountFull(name) || !m_GameState.ChangeCoins(-record->cost)) {
        return false;
    }
    ++m_Amounts[name];
    return true;
}

std::int32_t GameToolManager::GetToolAmount(const std::string & name) const
{
    const auto amount = m_Amounts.find(name);
    // A missing name reads as 0 without adding an entry, unlike the operator[] in ApplyTool and
    // BuyTool.
    return amount == m_Amounts.end() ? 0 : amount->second;
}

bool GameToolManager::IsToolAmountFull(const std::string & name) const
{
    return !zyn::CountTakes(GetToolAmount(name), 1);
}

void GameToolManager::AdvanceTools(float dt, float & levelTimeStep)
{
    // A tool that finds objects can, through the collector's events, change the list.
    const Tools tools = m_ActiveTools;
    // Tools run in applied order. Each time shift writes its step from dt, not from the incoming
    // value, so among several active ones the last sets the step.
    for (const zyn::RefCounterPtr<GameTool> & tool : tools) {
        tool->Update(dt, levelTimeStep);
    }
    // Tools that turned inactive during this frame are removed only after every update. Their
    // destructors run once the copy also goes, at the end of this call.
    m_ActiveTools.erase(std::remove_if(m_ActiveTools.begin(), m_ActiveTools.end(),
                                       [](const zyn::RefCounterPtr<GameTool> & tool) { return !tool->IsActive(); }),
                        m_ActiveTools.end());
}

void GameToolManager::Update(float dt)
{
    float levelTimeStep = dt;
    AdvanceTools(dt, levelTimeStep);
    // Game time always gets the full dt, while play time gets the step the tools left. Example: a
    // time lapse with dt 0.02 adds 0.02 to game time and 0.01 to play time.
    m_GameState.AddGameTime(dt);
    const bool searching = m_pCollector && !m_pCollector->IsFinished();
    // Play time grows only without a level script override and while the search is unfinished.
    if (!m_GameState.HasLevelScriptOverride() && searching) {
        if (LevelGameState * level = FindRunningLevelState(m_GameState)) {
            level->playTime += levelTimeStep;
        }
    }
    if (m_pCollector && m_pCollector->IsFinished()) {
        // A finished search ends every active tool through the cleared collector.
        SetCollector(nullptr);
    }
}

void GameToolManager::Reset()
{
    // Only tools with a positive initial amount get an entry; the rest read as 0.
    m_Amounts.clear();
    for (const GameToolRecord & record : m_Table) {
        if (record.initialAmount > 0) {
            m_Amounts[record.name] = record.initialAmount;
        }
    }
}

void GameToolManager::Save(zyn::XmlNode & node) const
{
    for (const auto & amount : m_Amounts) {
        // Amounts of 0 or less write no child.
        if (amount.second <= 0) {
            continue;
        }
        // An existing child of that name is reused, so saving twice into one node updates it in
        // place.
        zyn::RefCounterPtr<zyn::XmlNode> child = node.GetTiChildNode(amount.first);
        if (!child) {
            child = node.CreateTiChildNode(amount.first);
        }
        child->SetTiText(zyn::ToXml(amount.second));
    }
}

void GameToolManager::Load(const zyn::XmlNode * node)
{
    m_Amounts.clear();
    if (!node) {
        return;
    }
    // Every table tool gets an entry, read with the saved-game limits and 0 as the fallback. Saved
    // names outside the table are not read.
    for (const GameToolRecord & record : m_Table) {
        m_Amounts[record.name] = static_cast<int>(
            zyn::DataLimits::ReadSaved(*node, record.name, zyn::DataLimits::c_SavedGame, "Tool amount", 0));
    }
}

} // namespace TarnelCore
