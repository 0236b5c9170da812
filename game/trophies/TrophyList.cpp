/*
 * Builds the trophy list from the project settings and keeps the ids the player has collected,
 * moving them to and from the saved game and the social centre. The constructor checks the
 * settings, skips "Properties" and repeated names, and makes each kind through CreateTrophyInfo.
 * Every path that adds an id goes through Append, which keeps m_Collected, m_CollectedSet and the
 * undefined-id counters in step. Construction, ResetTrophies and Load all start from the state
 * that holds only the newsletter's trophy. Changes are announced with OnTrophyListChanged, except
 * in CollectAllTrophies.
 */
#include "game/trophies/TrophyList.h"

#include "engine/resources/CheckedXmlLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/SavedList.h"
#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlNode.h"
#include "engine/services/InfoMailCenter.h"
#include "game/flow/LocationTree.h"
#include "game/services/GameDataSchemas.h"
#include "game/services/TextByPath.h"
#include "game/tools/GameToolManager.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

namespace TarnelCore {
namespace {

const char * const c_TrophiesNode = "project/Trophies";
const char * const c_PropertiesNode = "Properties";
const char * const c_CollectedTrophies = "CollectedTrophies";
const char * const c_NewsLetterMail = "NewsLetter";

void WarnOfTrophy(const std::string & name, const std::string & text)
{
    zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning,
                              "xml/project.xml: the trophy " + std::string(c_TrophiesNode) + "/" + name + " " + text);
}

// A trophy defined twice counts once, with the first definition; one without its texts shows
// its keys in the trophy room.
bool CheckTrophy(const zyn::SettingsNode & node, const std::set<std::string> & before)
{
    const std::string name = node.GetName();
    // Only accepted names are in the set, so every later copy of a name is warned of and refused.
    if (before.count(name) != 0) {
        WarnOfTrophy(name, "is defined before; only the first definition counts.");
        return false;
    }
    for (const char * key : {"Title", "Text"}) {
        bool found = false;
        // The text itself is dropped; only whether the key exists matters, and a missing text
        // still lets the trophy in.
        TextByPath(std::string(c_TrophiesNode) + "/" + name + "/" + key, &found);
        if (!found) {
            WarnOfTrophy(name,
                         "has no " + std::string(key) + " in xml/text_project.xml; the trophy room shows its key.");
        }
    }
    return true;
}

// What the trophies' schema finds, their boxes and tools named against the catalogue and the
// tool table.
void CheckTrophies(const zyn::SettingsNode & trophies)
{
    zyn::RefCounterPtr<zyn::XmlNode> element;
    if (!trophies.GetMainDataNode(element)) {
        return;
    }
    LocationTree catalogue;
    catalogue.Load(std::string());
    std::vector<std::string> boxes;
    for (const auto & box : catalogue.GetRoot().GetChildren()) {
        boxes.push_back(box->GetName());
    }
    zyn::CheckedXmlLoader::CheckPart(*element, GameDataSchemas::Trophies(), "xml/project.xml",
                                     {{"box", boxes}, {"tool", GameToolManager::ListToolNames()}});
}

} // namespace

const char * const TrophyList::c_GearUp = "GearUp";
const char * const TrophyList::c_Newsjunkie = "Newsjunkie";

TrophyList::TrophyList() : m_SocialCentre(zyn::GameSocialCenter::Instance())
{
    const zyn::RefCounterPtr<zyn::SettingsNode> trophies = zyn::EasySettings(c_TrophiesNode);
    CheckTrophies(*trophies);
    zyn::RefCounterPtr<zyn::SettingsNodeEnumerator> children;
    trophies->EnumChildren(children);
    zyn::RefCounterPtr<zyn::SettingsNode> child;
    std::set<std::string> names;
    while (children->Next(child)) {
        if (child->GetName() != c_PropertiesNode && CheckTrophy(*child, names)) {
            names.insert(child->GetName());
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

bool TrophyList::IsDefined(const std::string & id) const
{
    if (id == c_GearUp || id == c_Newsjunkie) {
        return true;
    }
    // A linear scan; Append runs it for each new id, so loading n ids costs n times the number of
    // trophies.
    return std::any_of(m_Trophies.begin(), m_Trophies.end(),
                       [&id](const zyn::RefCounterPtr<TrophyInfo> & trophy) { return trophy->GetName() == id; });
}

bool TrophyList::HasRoomFor(const std::string & id) const
{
    // The +1 is the separator each id takes in the joined list. With 999 undefined ids using 100
    // bytes, a 10-byte id fits, as 999 < 1000 and 100 + 11 <= 65536; once 1000 are kept, no
    // further undefined id fits.
    return IsCollected(id) || IsDefined(id) ||
           (m_UndefinedCount < c_CollectedLimit && m_UndefinedBytes + id.size() + 1 <= c_CollectedBytesLimit);
}

bool TrophyList::CollectTrophy(const std::string & id)
{
    if (!Append(id)) {
        return false;
    }
    // Both signals come after Append has stored the id, so either handler already sees it
    // collected.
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
        // Append skips ids already collected, so those keep their earlier place in the order.
        Append(trophy->GetName());
    }
    Append(c_GearUp);
}

void TrophyList::Save(zyn::XmlNode & node) const
{
    // An existing child is reused, so saving twice into one node leaves a single
    // "CollectedTrophies".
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
    // The game's own trophies always have room beside the limits of the others.
    const std::size_t textLimit = 3 * (c_CollectedBytesLimit + DefinedBytes()) + c_CollectedLimit;
    // Read returning false marks the list full before any id is seen, so the loop appends nothing.
    bool full = child && !zyn::SavedList::Read(*child, ids, textLimit);
    // The escaped form holds every id as it was collected, "" too.
    const bool exact = child && zyn::SavedList::IsEscaped(*child);
    for (const std::string & id : ids) {
        const bool kept = exact || !id.empty();
        // Once an id finds no room, full stays set and no later id is appended; a repeated id
        // always has room and is then refused by Append.
        full = full || (kept && !HasRoomFor(id));
        if (kept && !full) {
            Append(id);
        }
    }
    // All or nothing: a partly read list is replaced by the starting state before the exception
    // leaves Load, so the change signal below is skipped.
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
        // Append runs for every id because it is on the left of ||; one signal covers the whole
        // batch.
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
    // The collected check comes first because HasRoomFor is true for any collected id.
    if (IsCollected(id) || !HasRoomFor(id)) {
        return false;
    }
    // Only ids the game does not define use up the limits.
    if (!IsDefined(id)) {
        ++m_UndefinedCount;
        m_UndefinedBytes += id.size() + 1;
    }
    m_Collected.push_back(id);
    m_CollectedSet.insert(id);
    return true;
}

std::size_t TrophyList::DefinedBytes() const
{
    // The two fixed ids with a separator each: 6 + 10 + 2 = 18 bytes before any listed trophy.
    std::size_t bytes = std::strlen(c_GearUp) + std::strlen(c_Newsjunkie) + 2;
    for (const zyn::RefCounterPtr<TrophyInfo> & trophy : m_Trophies) {
        bytes += trophy->GetName().size() + 1;
    }
    return bytes;
}

void TrophyList::Clear()
{
    m_Collected.clear();
    m_CollectedSet.clear();
    m_UndefinedCount = 0;
    m_UndefinedBytes = 0;
}

} // namespace TarnelCore
