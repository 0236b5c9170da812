/*
 * Holds one location's progress for the saved game. Resets reach every object through a visitor
 * and also drop the disclosures. Level records are kept by name and made on first request. Save
 * and Load turn the current level, the records and the enabled flag into XML children of the
 * location's node and back.
 */
#include "game/locations/LocationGameState.h"

#include "engine/runtime/XmlValue.h"
#include "game/locations/LocDisclosure.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocObjectOperation.h"
#include "game/locations/Location.h"
#include "game/locations/LocationParticles.h"

#include <algorithm>

namespace TarnelCore {
namespace {

// Handed to the location's Accept to reset each object's own game state.
class ResetObjectsOperation : public LocObjectOperation {
public:
    void Visit(LocObject & object) override { object.GetGameState().Reset(); }
};

} // namespace

LocationGameState::LocationGameState(Location & owner) : m_Owner(owner) {}

LocationGameState::~LocationGameState() = default;

void LocationGameState::ResetGameState(bool full)
{
    ResetObjectsOperation reset;
    m_Owner.Accept(reset, false);
    m_SearchInProgress = false;
    RemoveExitBlock();
    if (full) {
        // A partial reset keeps the current level and the level records.
        m_CurrentLevel.clear();
        m_LevelStates.clear();
    }
    m_Disclosures.clear();
    m_Owner.GetParticles().Reset();
}

LocDisclosure & LocationGameState::CreateDisclosure(const std::string & name, int kind)
{
    // Only the first entry of that name is removed. The new disclosure is appended, so it ends
    // last while the others keep their order.
    const auto same = FindDisclosureEntry(name);
    if (same != m_Disclosures.end()) {
        m_Disclosures.erase(same);
    }
    m_Disclosures.emplace_back(new LocDisclosure(m_Owner, name, kind));
    return *m_Disclosures.back();
}

LocDisclosure * LocationGameState::FindDisclosure(const std::string & name) const
{
    const auto found = FindDisclosureEntry(name);
    return found == m_Disclosures.end() ? nullptr : found->Get();
}

LocationGameState::Disclosures::const_iterator LocationGameState::FindDisclosureEntry(const std::string & name) const
{
    return std::find_if(m_Disclosures.begin(), m_Disclosures.end(),
                        [&name](const zyn::RefCounterPtr<LocDisclosure> & disclosure) {
                            return disclosure->GetName() == name;
                        });
}

LevelGameState & LocationGameState::GetLevelGameState(const std::string & level)
{
    // For an unknown name, operator[] inserts a null pointer that is filled here; from then on
    // Save writes that level, even if it stays empty.
    zyn::RefCounterPtr<LevelGameState> & state = m_LevelStates[level];
    if (!state) {
        state = new LevelGameState;
    }
    return *state;
}

void LocationGameState::Save(zyn::XmlNode & node) const
{
    node.SetString("CurrentLevel", m_CurrentLevel);
    zyn::RefCounterPtr<zyn::XmlNode> levels;
    node.AddChild("LevelStates", levels);
    // The map walks in name order, so the "Level" children come out sorted by name.
    for (const auto & entry : m_LevelStates) {
        zyn::RefCounterPtr<zyn::XmlNode> level;
        levels->AddChild("Level", level);
        level->SetString("LevelName", entry.first);
        entry.second->Save(*level);
    }
    // The flag is written only when true; Load's default of false restores the rest.
    if (m_Enabled) {
        node.SetValue("IsEnabled", true);
    }
}

void LocationGameState::Load(const zyn::XmlNode & node)
{
    m_CurrentLevel = node.GetString("CurrentLevel", std::string());
    // Records made before the load do not survive it.
    m_LevelStates.clear();
    zyn::RefCounterPtr<zyn::XmlNode> levels;
    if (node.GetChild("LevelStates", levels)) {
        for (zyn::RefCounterPtr<zyn::XmlNode> level = levels->GetFirstChild(); level; level = level->GetNextSibling()) {
            // Other children are skipped. A later "Level" with an earlier one's name replaces its
            // record.
            if (level->GetName() != "Level") {
                continue;
            }
            const zyn::RefCounterPtr<LevelGameState> state = new LevelGameState;
            state->Load(*level);
            m_LevelStates[level->GetExistingString("LevelName")] = state;
        }
    }
    m_Enabled = node.GetValue("IsEnabled", false);
    // The exit block is not saved, so it is always lifted. The search flag and the disclosures are
    // left as they were.
    RemoveExitBlock();
}

} // namespace TarnelCore
