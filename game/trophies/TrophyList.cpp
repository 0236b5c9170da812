#include "game/trophies/TrophyList.h"

#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlNode.h"

#include <algorithm>

namespace TarnelCore {
namespace {

const char * const c_CollectedTrophies = "CollectedTrophies";

} // namespace

const char * const TrophyList::c_GearUp = "GearUp";

bool TrophyList::IsCollected(const std::string & id) const
{
    return std::find(m_Collected.begin(), m_Collected.end(), id) != m_Collected.end();
}

bool TrophyList::CollectTrophy(const std::string & id)
{
    if (IsCollected(id)) {
        return false;
    }
    m_Collected.push_back(id);
    Signal(&TrophyListEventSink::OnTrophyListChanged, *this);
    Signal(&TrophyListEventSink::OnTrophyCollected, *this, id);
    return true;
}

void TrophyList::ResetTrophies()
{
    m_Collected.clear();
    Signal(&TrophyListEventSink::OnTrophyListChanged, *this);
}

void TrophyList::CollectAllTrophies()
{
    if (!IsCollected(c_GearUp)) {
        m_Collected.push_back(c_GearUp);
    }
}

void TrophyList::Save(zyn::XmlNode & node) const
{
    std::string text;
    for (const std::string & id : m_Collected) {
        text += text.empty() ? id : "," + id;
    }
    zyn::RefCounterPtr<zyn::XmlNode> child = node.GetTiChildNode(c_CollectedTrophies);
    if (!child) {
        child = node.CreateTiChildNode(c_CollectedTrophies);
    }
    child->SetTiText(text);
}

void TrophyList::Load(const zyn::XmlNode * node)
{
    m_Collected.clear();
    if (!node) {
        return;
    }
    const zyn::RefCounterPtr<zyn::XmlNode> child = node->GetTiChildNode(c_CollectedTrophies);
    std::vector<std::string> ids;
    zyn::SplitString(child ? child->GetString() : std::string(), ids, ',');
    for (const std::string & id : ids) {
        if (!IsCollected(id)) {
            m_Collected.push_back(id);
        }
    }
    Signal(&TrophyListEventSink::OnTrophyListChanged, *this);
}

} // namespace TarnelCore
