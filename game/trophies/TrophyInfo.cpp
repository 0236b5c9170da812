/*
 * Makes the typed view of one trophy element and answers the questions every trophy shares,
 * reading its settings anew on each call. CreateTrophyInfo walks the kind table in order and gives
 * the node to the maker of the first key found as its child. The star getters lower-case and split
 * "Stars" and look for the colour or "both".
 */
#include "game/trophies/TrophyInfo.h"

#include "engine/runtime/CharConv.h"
#include "engine/runtime/StringUtils.h"
#include "game/services/TextByPath.h"

#include <algorithm>
#include <vector>

namespace TarnelCore {
namespace {

// One instance per kind lets the table hold plain function pointers of a single signature.
template <class Kind>
TrophyInfo * MakeKind(const zyn::SettingsNode & node)
{
    return new Kind(node);
}

struct KindEntry {
    const char * key;
    TrophyInfo * (*make)(const zyn::SettingsNode &);
};

// The first key present decides, so the order matters.
const KindEntry c_Kinds[] = {
    {"HOTime", &MakeKind<TrophyInfoHOSpeed>},
    {"HOCount", &MakeKind<TrophyInfoHOPerSecond>},
    {"PlayStartHour", &MakeKind<TrophyInfoPlayTime>},
    {"SolvedBoxName", &MakeKind<TrophyInfoBoxSolved>},
    {"PerfectBoxName", &MakeKind<TrophyInfoBoxStars>},
    {"PerfectLevelsCount", &MakeKind<TrophyInfoLevelStars>},
    {"TrophyCount", &MakeKind<TrophyInfoTrophyCount>},
    {"CoinsBalance", &MakeKind<TrophyInfoCoinsBalance>},
    {"UsedTool", &MakeKind<TrophyInfoUseTool>},
};

bool HasStarsPiece(const zyn::SettingsNode & node, const char * colour)
{
    std::vector<std::string> pieces;
    // "Gold,BOTH" becomes the pieces "gold" and "both", so both star getters return true.
    zyn::SplitString(zyn::CharConv::ToLower(node.GetString("Stars", std::string())), pieces, ',');
    return std::any_of(pieces.begin(), pieces.end(),
                       [colour](const std::string & piece) { return piece == colour || piece == "both"; });
}

} // namespace

bool TrophyInfo::IsWithUI() const
{
    return m_pNode->GetValue<bool>("WithUI", true);
}

bool TrophyInfo::IsModal() const
{
    return m_pNode->GetValue<bool>("IsModal", false);
}

std::string TrophyInfo::GetTitle() const
{
    return TextByPath(m_pNode->GetPath().String() + "/Title");
}

std::string TrophyInfo::GetText() const
{
    return TextByPath(m_pNode->GetPath().String() + "/Text");
}

bool TrophyInfo::NeedsGoldStars() const
{
    return HasStarsPiece(*m_pNode, "gold");
}

bool TrophyInfo::NeedsGreenStars() const
{
    return HasStarsPiece(*m_pNode, "green");
}

zyn::RefCounterPtr<TrophyInfo> CreateTrophyInfo(const zyn::SettingsNode & node)
{
    for (const KindEntry & kind : c_Kinds) {
        zyn::RefCounterPtr<zyn::SettingsNode> child;
        // Only the child's presence counts; the kind is built from the trophy node itself, and a
        // node with both "HOCount" and "UsedTool" becomes TrophyInfoHOPerSecond.
        if (node.GetChild(kind.key, false, child)) {
            return kind.make(node);
        }
    }
    return new TrophyInfo(node);
}

} // namespace TarnelCore
