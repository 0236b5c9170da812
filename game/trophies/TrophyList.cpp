#include "game/trophies/TrophyList.h"

#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/SavedList.h"
#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlNode.h"
#include "engine/services/InfoMailCenter.h"

#include <vector>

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
    return m_CollectedSet.count(id) != 0;
}

bool TrophyList::HasRoomFor(const std::string & id) const
{
    return IsCollected(id) ||
           (m_Collected.size() < c_CollectedLimit && m_CollectedBytes + id.size() + 1 <= c_CollectedBytesLimit);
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
    Clear();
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
    zyn::RefCounterPtr<zyn::XmlNode> child = node.GetTiChildNode(c_CollectedTrophies);
    if (!child) {
        child = node.CreateTiChildNode(c_CollectedTrophies);
    }
    zyn::SavedList::Write(*child, m_Collected);
}

void TrophyList::Load(const zyn::XmlNode * node)
{
    Clear();
    AppendNewsjunkie();
    if (!node) {
        return;
    }
    const zyn::RefCounterPtr<zyn::XmlNode> child = node->GetTiChildNode(c_CollectedTrophies);
    // The list as the game saves it: within the limits (an escaped byte takes three), with no
    // room lost to ",," or repeated ids, which a hand-edited save may hold and which are no
    // trophies of their own.
    std::vector<std::string> ids;
    bool full = child && !zyn::SavedList::Read(*child, ids, 3 * c_CollectedBytesLimit + c_CollectedLimit);
    // The escaped form holds every id as it was collected, "" too.
    const bool exact = child && zyn::SavedList::IsEscaped(*child);
    for (const std::string & id : ids) {
        const bool kept = exact || !id.empty();
        full = full || (kept && !HasRoomFor(id));
        if (kept && !full) {
            Append(id);
        }
    }
    if (full) {
        Clear();
        AppendNewsjunkie();
        zyn::ExceptionStream() << "The saved trophies are more than the game keeps." << zyn::ExceptionStreamEnd;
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
    if (IsCollected(id) || !HasRoomFor(id)) {
        return false;
    }
    m_Collected.push_back(id);
    m_CollectedSet.insert(id);
    m_CollectedBytes += id.size() + 1;
    return true;
}

void TrophyList::Clear()
{
    m_Collected.clear();
    m_CollectedSet.clear();
    m_CollectedBytes = 0;
}

} // namespace TarnelCore
