/*
 * Answers questions about the game's boxes by their index, in the order of the location tree
 * root's children. It maps each box and its levels to Location objects of the LocationManager to
 * read or change their game state. An index outside the boxes gives an empty name, no levels, a
 * cost of 0 or "locked". c_AllBoxes has a meaning only in IsBoxUnlocked. Unlocking a box enables
 * the box and its first level; locking disables the box and every level.
 */
#include "game/flow/BoxManager.h"

#include "engine/resources/CheckedXmlLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/XmlValue.h"
#include "game/flow/LevelScript.h"
#include "game/flow/LocationManager.h"
#include "game/flow/LocationTree.h"
#include "game/locations/LevelGameState.h"
#include "game/services/GameDataSchemas.h"

#include <algorithm>

namespace TarnelCore {
namespace {

// The settings loader knows no box or location, so the tables of xml/project.xml by their
// names are checked here, against the catalogue: a price of a box or a time of a location that
// the catalogue does not name is never read.
void CheckTablesByName(const LocationTreeEntry & catalogue)
{
    zyn::RefCounterPtr<zyn::XmlNode> project;
    // Without a main data node of the project settings there is nothing to check.
    if (!zyn::ProjectSettings()->GetMainDataNode(project)) {
        return;
    }
    // Each box name counts as both a box and a location; each level name counts as a location. For
    // example, box "B" with levels "L1" and "L2" gives box {B} and location {B, L1, L2}.
    zyn::XmlSchemaNames names{{"box", {}}, {"location", {}}};
    for (const auto & box : catalogue.GetChildren()) {
        names["box"].push_back(box->GetName());
        names["location"].push_back(box->GetName());
        for (const auto & level : box->GetChildren()) {
            names["location"].push_back(level->GetName());
        }
    }
    zyn::CheckedXmlLoader::CheckPart(*project, GameDataSchemas::ProjectSettings(), "xml/project.xml", names);
}

} // namespace

BoxManager::BoxManager(const zyn::ProgressInfo & progress, const LocationManager & locations)
    : m_Locations(locations)
{
    LocationTree tree;
    tree.Load(std::string());
    m_Boxes = tree.GetRoot().GetChildren();
    // Checked after the boxes are kept, against the same root the boxes came from.
    CheckTablesByName(tree.GetRoot());
    progress.SetProgress(1.0f);
}

std::string BoxManager::GetBoxName(int index) const
{
    const LocationTreeEntry * box = FindBox(index);
    return box ? box->GetName() : std::string();
}

std::string BoxManager::GetBoxImageName(int index) const
{
    const LocationTreeEntry * box = FindBox(index);
    return box ? box->GetSource() : std::string();
}

std::vector<std::string> BoxManager::GetBoxLevels(int index) const
{
    std::vector<std::string> levels;
    if (const LocationTreeEntry * box = FindBox(index)) {
        for (const auto & level : box->GetChildren()) {
            levels.push_back(level->GetName());
        }
    }
    return levels;
}

int BoxManager::FindBoxIndex(const std::string & name) const
{
    // With repeated names the first box wins; an unknown name gives -1.
    const auto found = std::find_if(m_Boxes.begin(), m_Boxes.end(), [&name](const auto & box) {
        return box->GetName() == name;
    });
    return found == m_Boxes.end() ? -1 : static_cast<int>(found - m_Boxes.begin());
}

bool BoxManager::IsBoxUnlocked(int index) const
{
    // Every box must be unlocked. With no boxes at all the answer is true.
    if (index == c_AllBoxes) {
        for (int box = 0; box < GetBoxCount(); ++box) {
            if (!IsBoxUnlocked(box)) {
                return false;
            }
        }
        return true;
    }
    const Location * location = FindBoxLocation(index);
    return location && location->GetGameState().IsEnabled();
}

void BoxManager::SetBoxUnlocked(int index, bool unlocked)
{
    if (Location * box = FindBoxLocation(index)) {
        box->GetGameState().SetEnabled(unlocked);
    }
    const std::vector<std::string> levels = GetBoxLevels(index);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        Location * level = FindLocation(levels[i]);
        // For a box of three levels, unlocking enables only the first level, while locking
        // disables all three. Levels the LocationManager lacks are skipped, and an unknown index
        // changes nothing.
        if (level && (i == 0 || !unlocked)) {
            level->GetGameState().SetEnabled(unlocked);
        }
    }
}

std::int32_t BoxManager::GetBoxUnlockCost(int index) const
{
    // An unknown index costs 0 and never reads the settings.
    if (!FindBox(index)) {
        return 0;
    }
    const zyn::RefCounterPtr<zyn::SettingsNode> costs = zyn::EasySettings("project/GameParameters/BoxUnlockCost");
    // The box's own price, else (missing or not read, which is named) the default one.
    return costs->GetInt(GetBoxName(index), costs->GetInt("Default", 0));
}

void BoxManager::GetBoxLevelCounts(int index, std::int32_t & pictureListTotal, std::int32_t & wordListTotal) const
{
    // Both totals start at 0, so a locked or unknown box reports zero stars. Only enabled levels
    // add their stars.
    pictureListTotal = 0;
    wordListTotal = 0;
    if (!IsBoxUnlocked(index)) {
        return;
    }
    for (const std::string & name : GetBoxLevels(index)) {
        Location * level = FindLocation(name);
        if (!level || !level->GetGameState().IsEnabled()) {
            continue;
        }
        pictureListTotal += level->GetGameState().GetLevelGameState(LevelScript::c_PictureListLevel).numberOfStars;
        wordListTotal += level->GetGameState().GetLevelGameState(LevelScript::c_WordListLevel).numberOfStars;
    }
}

bool BoxManager::HasEveryStar() const
{
    for (int box = 0; box < GetBoxCount(); ++box) {
        std::int32_t pictureStars = 0;
        std::int32_t wordStars = 0;
        GetBoxLevelCounts(box, pictureStars, wordStars);
        // Computed in 64 bits so that c_StarCount times the level count cannot overflow. A locked
        // box that has levels always falls short here.
        const auto most = LevelGameState::c_StarCount * static_cast<std::int64_t>(GetBoxLevels(box).size());
        if (pictureStars < most || wordStars < most) {
            return false;
        }
    }
    return true;
}

std::string BoxManager::GetLastEnabledLevel(int index) const
{
    const std::vector<std::string> levels = GetBoxLevels(index);
    // Scans from the last level back and returns the first enabled one, or an empty name.
    for (auto name = levels.rbegin(); name != levels.rend(); ++name) {
        const Location * level = FindLocation(*name);
        if (level && level->GetGameState().IsEnabled()) {
            return *name;
        }
    }
    return std::string();
}

void BoxManager::ResetBox(int index)
{
    // Read once before the loop: it decides whether the first level is enabled again.
    const bool unlocked = IsBoxUnlocked(index);
    const std::vector<std::string> levels = GetBoxLevels(index);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (Location * level = FindLocation(levels[i])) {
            // Every other level ends disabled, and every level found has its game state reset.
            level->GetGameState().SetEnabled(i == 0 && unlocked);
            level->GetGameState().ResetGameState(true);
        }
    }
}

const LocationTreeEntry * BoxManager::FindBox(int index) const
{
    // Bounds-checked, so negative indices and c_AllBoxes give null.
    return index >= 0 && index < GetBoxCount() ? m_Boxes[index].Get() : nullptr;
}

Location * BoxManager::FindBoxLocation(int index) const
{
    const LocationTreeEntry * box = FindBox(index);
    return box ? FindLocation(box->GetName()) : nullptr;
}

Location * BoxManager::FindLocation(const std::string & name) const
{
    // Callers test for null, since a name the LocationManager does not hold gives no location.
    return m_Locations.FindLocation(name).Get();
}

} // namespace TarnelCore
