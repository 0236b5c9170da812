#include "game/trophies/TrophyList.h"

#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlNode.h"
#include "engine/services/InfoMailCenter.h"

#include <algorithm>

namespace TarnelCore {
namespace {

const char * const c_TrophiesNode = "project/Trophies";
const char * const c_PropertiesNode = "Properties";
const char * const c_CollectedTrophies = "CollectedTrophies";
const char * const c_NewsLetterMail = "NewsLetter";

} // namespace

const char * const TrophyList::c_GearUp = "GearUp";
const char * const TrophyList::c_Newsjunkie = "Newsjunkie";

TrophyList::TrophyList() : m_SocialCentre(zyn::GameSocialCenter::Instance())
{
    zyn::RefCounterPtr<zyn::SettingsNodeEnumerator> children;
    zyn::EasySettings(c_TrophiesNode)->EnumChildren(children);
    zyn::RefCounterPtr<zyn::SettingsNode> child;
    while (children->Next(child)) {
        if (child->GetName() != c_PropertiesNode) {
            m_Trophies.push_back(CreateTrophyInfo(*child));
        }
    }
    AppendNewsjunkie();
    m_SocialCentre.AddSink(*this);
}

TrophyList::~TrophyList()
{
    m_SocialCentre.RemoveSink(*this);
}

bool TrophyList::IsCollected(const std::string & id) const
{
    return std::find(m_Collected.begin(), m_Collected.end(), id) != m_Collected.end();
}

bool TrophyList::CollectTrophy(const std::string & id)
{
    if (!Append(id)) {
        return false;
    }
    Signal(&TrophyListEventSink::OnTrophyListChanged, *this);
    Signal(&TrophyListEventSink::OnTrophyCollected, *this, id);
    return true;
}

void TrophyList::ResetTrophies()
{
    m_Collected.clear();
    AppendNewsjunkie();
    Signal(&TrophyListEventSink::OnTrophyListChanged, *this);
    zyn::GameSocialCenter::Instance().ResetAchievements();
}

void TrophyList::CollectAllTrophies()
{
    for (const zyn::RefCounterPtr<TrophyInfo> & trophy : m_Trophies) {
        Append(trophy->GetName());
    }
    Append(c_GearUp);
}

void TrophyList::Save(zyn::XmlNode & node) const
{
    std::string text;
    for (std::size_t i = 0; i < m_Collected.size(); ++i) {
        text += (i == 0 ? "" : ",") + m_Collected[i];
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
    AppendNewsjunkie();
    if (!node) {
        return;
    }
    const zyn::RefCounterPtr<zyn::XmlNode> child = node->GetTiChildNode(c_CollectedTrophies);
    std::vector<std::string> ids;
    zyn::SplitString(child ? child->GetString() : std::string(), ids, ',');
    // A hand-edited save may hold ",," or an id twice; neither is a trophy of its own.
    for (const std::string & id : ids) {
        if (!id.empty()) {
            Append(id);
        }
    }
    Signal(&TrophyListEventSink::OnTrophyListChanged, *this);
}

void TrophyList::OnAchievementsRead(zyn::GameSocialCenter &, const std::vector<std::string> & achievements)
{
    bool added = false;
    for (const std::string & id : achievements) {
        added = Append(id) || added;
    }
    if (added) {
        Signal(&TrophyListEventSink::OnTrophyListChanged, *this);
    }
}

// The newsletter is the player's, not the game's: a new game or an older save keeps the
// trophy for it, which the game start would otherwise empty right after the list was made.
void TrophyList::AppendNewsjunkie()
{
    if (zyn::InfoMailCenter::Instance().IsInfoMailSent(c_NewsLetterMail)) {
        Append(c_Newsjunkie);
    }
}

bool TrophyList::Append(const std::string & id)
{
    if (IsCollected(id)) {
        return false;
    }
    m_Collected.push_back(id);
    return true;
}

} // namespace TarnelCore
