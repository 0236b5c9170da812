#include "engine/resources/players/PlayerManager.h"

#include "engine/resources/players/PlayerDataStorage.h"
#include "engine/runtime/CharConv.h"
#include "engine/runtime/DataHomeFolder.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FilePath.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/GuidFactory.h"
#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace zyn {
namespace {

const char c_SettingsFileName[] = "PlayerManager.xml";

std::string IdText(const Guid & id)
{
    return GuidFactory::Instance().GuidToString(id);
}

// Missing or unparsable text gives the all-zero id.
Guid ReadId(const XmlNode & node, const char * path)
{
    Guid id;
    GuidFactory::Instance().StringToGuid(node.GetString(path, std::string()), id);
    return id;
}

// Keeps a copy of a broken list file beside it, so that nothing is lost when the list is
// written again. A failure is already logged by the file system and changes nothing else.
void KeepDamagedCopy(const std::string & path)
{
    try {
        FileSystem::Instance().CopyFile(path, path + ".bad", true);
    } catch (const Exception &) {
    }
}

bool ReadListFile(const std::string & path, RefCounterPtr<XmlNode> & root)
{
    try {
        XmlFactory::LoadFromFile(path, root);
        return true;
    } catch (const Exception &) {
        return false;
    }
}

// A list longer than any the game writes: reading it would take several times its size in
// memory and long seconds of the start.
bool IsTooLong(const std::string & path, std::uint64_t & bytes)
{
    DataHomeFolder::Entry entry;
    if (!DataHomeFolder::Examine(path, entry) || entry.kind != DataHomeFolder::e_Kind::File) {
        return false;
    }
    bytes = entry.size;
    return bytes > XmlFactory::c_MaxBytes;
}

// Moves a list too long to read out of the list's way, so that writing the list again loses
// none of its bytes; answers what the player reads of it.
std::string PutTooLongListAside(const std::string & path, std::uint64_t bytes)
{
    const std::string aside = path + ".bad";
    std::string kept = " It is kept as it is.";
    try {
        FileSystem::Instance().RemoveFile(aside);
        FileSystem::Instance().Move(path, aside);
        kept = " It is kept as \"" + aside + "\".";
    } catch (const Exception &) {
        // Logged by the exception; the list stays where it is.
    }
    return "The player list \"" + path + "\" is not read: it is " + std::to_string(bytes) +
           " bytes long, more than the " + std::to_string(XmlFactory::c_MaxBytes) + " bytes a list may hold." + kept;
}

// Who owns what cannot be opened, and what gives it back: only rights can, so a file or a
// folder of its kind is told how, and anything else (a FIFO, a socket, a link) nothing.
std::string HowToOpen(const std::string & path, DataHomeFolder::e_Kind kind)
{
    DataHomeFolder::Entry entry;
    if (!DataHomeFolder::Examine(path, entry) || entry.kind != kind) {
        return std::string();
    }
    const std::string access = DescribeFileAccess(path);
    return (access.empty() ? "" : " It has " + access + ".") + " To use it again, its owner or an administrator can " +
           "give it to your user \"" + CurrentUserName() + "\" with the rights to read and write it.";
}

// For the player, when the list file, or the folder that holds it, is there but cannot be
// opened (or is no file, no folder); empty when it opens or is missing.
std::string UnopenedText(const std::string & path)
{
    std::string folder;
    FilePath::SplitPath(path, &folder, nullptr);
    std::string reason;
    const std::string blocked = FindBlockedFolder(folder, reason);
    if (!blocked.empty()) {
        return "The folder of the players \"" + blocked + "\" cannot be opened: " + reason + " It is kept as it is." +
               HowToOpen(blocked, DataHomeFolder::e_Kind::Folder);
    }
    // Asked without a record of its own: the start says it once, as the list's.
    const std::string why = WhyUnopenableFile(path);
    return why.empty() ? std::string()
                       : "The player list \"" + path + "\"" + why + HowToOpen(path, DataHomeFolder::e_Kind::File);
}

// One entry of a list file, read before its player is made.
struct ListEntry {
    Guid id;
    std::string name;
    // The player's folder when it is spelled otherwise than the id as the game writes it.
    std::string folder;
};

std::vector<ListEntry>::iterator FindEntry(std::vector<ListEntry> & entries, const Guid & id)
{
    return std::find_if(entries.begin(), entries.end(), [&id](const ListEntry & entry) { return entry.id == id; });
}

// The entries of the list's "Players", in file order and the first of each id only. An
// entry without a usable id (missing, unreadable or the default player's) leads to no
// player's folder and is left out; an entry with a usable id is kept even without a name,
// since its id still leads to the player's saves. False when an entry was left out or had
// no name.
bool ReadEntries(const XmlNode & root, std::vector<ListEntry> & entries)
{
    bool whole = true;
    RefCounterPtr<XmlNode> players;
    if (!root.GetChild("Players", players)) {
        return whole;
    }
    for (RefCounterPtr<XmlNode> node = players->GetFirstChild(); node; node = node->GetNextSibling()) {
        if (node->GetName() != "Player") {
            continue;
        }
        const ListEntry entry{ReadId(*node, "Id"), TrimString(" ", node->GetString("Name", std::string())),
                              std::string()};
        if (entry.id == Guid()) {
            whole = false;
            continue;
        }
        whole = whole && !entry.name.empty();
        if (FindEntry(entries, entry.id) == entries.end()) {
            entries.push_back(entry);
        }
    }
    return whole;
}

// Takes from the last good copy of the list what damaged entries lost: the names of
// entries without one, and the players whose entries were left out.
void RecoverEntries(const XmlNode & lastGood, std::vector<ListEntry> & entries)
{
    std::vector<ListEntry> known;
    ReadEntries(lastGood, known);
    for (const ListEntry & good : known) {
        const auto found = FindEntry(entries, good.id);
        if (found == entries.end()) {
            entries.push_back(good);
        } else if (found->name.empty()) {
            found->name = good.name;
        }
    }
}

// Every player needs a name of its own, as creating one demands. A player whose name is lost,
// or whose name an earlier entry (or the default player) has, as a recovered "Ann" beside the
// list's own "Ann", is called "Player 1", "Player 2", ...: the first number whose name no other
// player has. True when a player was renamed.
bool GiveEveryEntryAFreeName(std::vector<ListEntry> & entries, const std::string & defaultName)
{
    std::set<std::string> taken{CharConv::ToLower(defaultName)};
    for (const ListEntry & entry : entries) {
        taken.insert(CharConv::ToLower(entry.name));
    }
    std::set<std::string> kept{CharConv::ToLower(defaultName)};
    unsigned number = 0;
    bool renamed = false;
    for (ListEntry & entry : entries) {
        if (!entry.name.empty() && kept.insert(CharConv::ToLower(entry.name)).second) {
            continue;
        }
        const std::string lack = entry.name.empty() ? "had no name" : "had the name of another, \"" + entry.name + "\"";
        do {
            entry.name = "Player " + std::to_string(++number);
        } while (!taken.insert(CharConv::ToLower(entry.name)).second);
        kept.insert(CharConv::ToLower(entry.name));
        renamed = true;
        WriteFrameworkRecord(e_LogRecord::Error, "A player of the list " + lack + "; it is now called \"" +
                                                     entry.name + "\". Id: " + IdText(entry.id));
    }
    return renamed;
}

// The id a player's folder is named by: as the game writes it, in lower case or mixed, or in
// braces as other tools write ids. False for any other name and for the default player's.
bool ReadFolderId(const std::string & name, Guid & id)
{
    const bool braced = name.size() > 2 && name.front() == '{' && name.back() == '}';
    const std::string bare = CharConv::ToUpper(braced ? name.substr(1, name.size() - 2) : name);
    return GuidFactory::Instance().StringToGuid(bare, id) && id != Guid() && IdText(id) == bare;
}

// The players whose folders lie in the folder of all players' data: every folder named by a
// player's id, in listing order, without a name. Of two folders of one id, the one named as
// the game writes it is the player's; the other is logged and left alone.
std::vector<ListEntry> EntriesOfFolders(const std::string & folder)
{
    std::vector<ListEntry> entries;
    RefCounterPtr<DirectoryEnumerator> listing;
    FileSystem::Instance().EnumerateFolder(folder, listing);
    RefCounterPtr<DirectoryEntry> entry;
    while (listing->GetNext(entry)) {
        Guid id;
        if (!entry->m_IsDirectory || !ReadFolderId(entry->m_Name, id)) {
            continue;
        }
        const std::string spelling = entry->m_Name == IdText(id) ? std::string() : entry->m_Name;
        const auto found = FindEntry(entries, id);
        if (found == entries.end()) {
            entries.push_back(ListEntry{id, std::string(), spelling});
            continue;
        }
        const std::string other = spelling.empty() ? found->folder : spelling;
        found->folder = spelling.empty() ? std::string() : found->folder;
        WriteFrameworkRecord(e_LogRecord::Error, "Two folders belong to the player " + IdText(id) + "; \"" + folder +
                                                     "/" + other + "\" is left as it is.");
    }
    return entries;
}

// A folder of a player that no entry of the list leads to (the list was written without it,
// or lost it) still holds that player's saves: the player is offered again, under a free name
// unless the last good copy knows its name. True when a player was added.
bool AddUnlistedFolders(const std::string & folder, std::vector<ListEntry> & entries)
{
    std::vector<ListEntry> found;
    try {
        found = EntriesOfFolders(folder);
    } catch (const Exception &) {
        // The exception has logged itself; the list's players stay as they are.
        return false;
    }
    bool added = false;
    for (const ListEntry & entry : found) {
        const auto listed = FindEntry(entries, entry.id);
        if (listed != entries.end()) {
            listed->folder = entry.folder;
            continue;
        }
        WriteFrameworkRecord(e_LogRecord::Error, "The player list has no entry for the player whose folder is \"" +
                                                     folder + "/" + (entry.folder.empty() ? IdText(entry.id) : entry.folder) +
                                                     "\"; the player is offered again.");
        entries.push_back(entry);
        added = true;
    }
    return added;
}

} // namespace

PlayerManager & PlayerManager::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<PlayerManager>();
}

PlayerManager::PlayerManager() : m_pDefaultPlayer(new Player(Guid(), "Default"))
{
    LoadSettingsFile();
    WriteFrameworkRecord(e_LogRecord::Info,
        "Active player: " + m_pActivePlayer->GetName() + " Id: " + IdText(m_pActivePlayer->GetId()));
    ApplicationDataStorage::Instance().Events().AddSink(*this);
}

PlayerManager::~PlayerManager()
{
    ApplicationDataStorage::Instance().Events().RemoveSink(*this);
}

std::string PlayerManager::GetDataDirectory() const
{
    return ApplicationDataStorage::Instance().GetDataDirectory("UserData");
}

void PlayerManager::SetDataCompression(bool compression)
{
    m_DataCompression = compression;
    WriteFrameworkRecord(e_LogRecord::Info, std::string("Player data compression changed: ") + (compression ? "1" : "0"));
}

void PlayerManager::SetActivePlayer(Player & player)
{
    if (&player == m_pActivePlayer.Get()) {
        return;
    }
    RefCounterPtr<Player> previous = m_pActivePlayer;
    m_pActivePlayer = &player;
    LogPlayer("Active player changed.", player);
    SaveSettingsFile();
    Signal(&PlayerManagerEventSink::OnActivePlayerChanged, *this, previous);
}

void PlayerManager::GetAllPlayers(bool withDefault, std::vector<RefCounterPtr<Player>> & out) const
{
    out = m_Players;
    if (withDefault) {
        out.push_back(m_pDefaultPlayer);
    }
}

bool PlayerManager::GetPlayer(const Guid & id, RefCounterPtr<Player> & out) const
{
    return GetPlayer(&id, nullptr, out);
}

bool PlayerManager::GetPlayer(const std::string & name, RefCounterPtr<Player> & out) const
{
    const std::string trimmed = TrimString(" ", name);
    return GetPlayer(nullptr, &trimmed, out);
}

bool PlayerManager::GetPlayer(const Guid * id, const std::string * name, RefCounterPtr<Player> & out) const
{
    const std::string lowerName = name ? CharConv::ToLower(*name) : std::string();
    auto matches = [&](const Player & player) {
        return (id && player.GetId() == *id) || (name && CharConv::ToLower(player.GetName()) == lowerName);
    };
    for (const RefCounterPtr<Player> & player : m_Players) {
        if (matches(*player)) {
            out = player;
            return true;
        }
    }
    if (matches(*m_pDefaultPlayer)) {
        out = m_pDefaultPlayer;
        return true;
    }
    return false;
}

void PlayerManager::CreateNewPlayer(const std::string & name, RefCounterPtr<Player> & out)
{
    RefCounterPtr<Player> existing;
    if (GetPlayer(name, existing)) {
        ExceptionStream() << "Error creating new player. Player with specified name already exist."
                          << " Name = \"" << name << "\"." << ExceptionStreamEnd;
    }
    RefCounterPtr<Player> player(new Player(GuidFactory::Instance().CreateGuid(), name));
    out = player;
    if (m_pActivePlayer == m_pDefaultPlayer) {
        player->SetLeftHanded(m_pDefaultPlayer->IsLeftHanded());
    }
    m_Players.push_back(player);
    LogPlayer("New player created.", *player);
    SaveSettingsFile();
    Signal(&PlayerManagerEventSink::OnPlayerCreated, *this, player);
}

void PlayerManager::RemovePlayer(Player & player)
{
    if (player.IsDefault()) {
        ExceptionStream() << "Error removing player. Default player can not be removed." << ExceptionStreamEnd;
    }
    // The list may hold the last reference.
    RefCounterPtr<Player> held(&player);
    if (held == m_pActivePlayer) {
        SetActivePlayer(*m_pDefaultPlayer);
    }
    m_Players.erase(std::remove(m_Players.begin(), m_Players.end(), held), m_Players.end());
    held->DataStorage().RemoveAll();
    LogPlayer("Player removed.", *held);
    SaveSettingsFile();
    Signal(&PlayerManagerEventSink::OnPlayerRemoved, *this, held);
}

void PlayerManager::RemovePlayers(const std::vector<RefCounterPtr<Player>> & players)
{
    for (const RefCounterPtr<Player> & player : players) {
        RemovePlayer(*player);
    }
}

void PlayerManager::RemoveAllPlayers()
{
    if (m_pActivePlayer != m_pDefaultPlayer) {
        SetActivePlayer(*m_pDefaultPlayer);
    }
    const std::string folder = GetDataDirectory();
    CheckRemovableFolder(folder);
    FileSystem::Instance().RemoveFolder(folder);
    const std::vector<RefCounterPtr<Player>> removed = m_Players;
    for (const RefCounterPtr<Player> & player : removed) {
        Signal(&PlayerManagerEventSink::OnPlayerRemoved, *this, player);
    }
    m_Players.clear();
    WriteFrameworkRecord(e_LogRecord::Info, "All players removed. All settings dropped.");
}

void PlayerManager::OnApplicationDataLocationChanged(ApplicationDataStorage &)
{
    LoadSettingsFile();
    Signal(&PlayerManagerEventSink::OnPlayerManagerReloaded, *this);
}

void PlayerManager::LoadSettingsFile()
{
    m_Corrupted = false;
    m_Unopened.clear();
    m_Players.clear();
    m_pActivePlayer = m_pDefaultPlayer;
    const std::string path = GetSettingsFilePath();
    m_Unopened = UnopenedText(path);
    if (!m_Unopened.empty()) {
        WriteFrameworkRecord(e_LogRecord::Error, m_Unopened);
        LoadLastGoodOrFolders("cannot be opened");
        return;
    }
    if (!FileSystem::Instance().IsExist(path)) {
        // A fresh start has neither a copy nor folders, and nothing is logged then.
        LoadLastGoodOrFolders("is missing");
        return;
    }
    std::uint64_t bytes = 0;
    if (IsTooLong(path, bytes)) {
        m_Unopened = PutTooLongListAside(path, bytes);
        WriteFrameworkRecord(e_LogRecord::Error, m_Unopened);
        LoadLastGoodOrFolders("is too long");
        return;
    }
    RefCounterPtr<XmlNode> root;
    if (!ReadListFile(path, root)) {
        // The file stays untouched until the next change of the list replaces it; the players
        // come from the last list that loaded.
        m_Corrupted = true;
        KeepDamagedCopy(path);
        LoadLastGoodOrFolders("is damaged");
        return;
    }
    ApplyList(*root, true);
    if (m_Corrupted) {
        KeepDamagedCopy(path);
        SaveSettingsFile();
    } else if (!FileSystem::Instance().IsExist(GetLastGoodFilePath())) {
        XmlFactory::SaveToFile(GetLastGoodFilePath(), *root);
    }
}

void PlayerManager::LoadLastGoodOrFolders(const std::string & state)
{
    const std::string lastGood = GetLastGoodFilePath();
    RefCounterPtr<XmlNode> root;
    if (FileSystem::Instance().IsExist(lastGood) && ReadListFile(lastGood, root)) {
        // A list said already, as the player reads it, is not named again.
        WriteFrameworkRecord(e_LogRecord::Error,
            m_Unopened.empty() ? "The player list \"" + GetSettingsFilePath() + "\" " + state + "; the players come from \"" +
                                     lastGood + "\"."
                               : "The players come from \"" + lastGood + "\", the last good copy of the player list.");
        ApplyList(*root, false);
    } else {
        RebuildFromFolders(state);
    }
}

void PlayerManager::ApplyList(const XmlNode & root, bool recover)
{
    std::vector<ListEntry> entries;
    const bool whole = ReadEntries(root, entries);
    if (AddUnlistedFolders(GetDataDirectory(), entries) || !whole) {
        m_Corrupted = true;
        RefCounterPtr<XmlNode> lastGood;
        if (recover && FileSystem::Instance().IsExist(GetLastGoodFilePath()) &&
            ReadListFile(GetLastGoodFilePath(), lastGood)) {
            RecoverEntries(*lastGood, entries);
        }
    }
    m_Corrupted = GiveEveryEntryAFreeName(entries, m_pDefaultPlayer->GetName()) || m_Corrupted;
    for (const ListEntry & entry : entries) {
        AddPlayer(entry.id, entry.name, entry.folder);
    }
    RefCounterPtr<Player> active;
    if (GetPlayer(ReadId(root, "ActivePlayer"), active)) {
        m_pActivePlayer = active;
    }
    if (m_pActivePlayer == m_pDefaultPlayer && !m_Players.empty()) {
        m_pActivePlayer = m_Players.front();
    }
}

void PlayerManager::AddPlayer(const Guid & id, const std::string & name, const std::string & folder)
{
    RefCounterPtr<Player> player(new Player(id, name));
    player->m_FolderName = folder;
    m_Players.push_back(player);
}

// Without a list that loads, the players' folders still lead to their saves; their names are
// lost, and the first of them is active.
void PlayerManager::RebuildFromFolders(const std::string & state)
{
    std::vector<ListEntry> entries;
    try {
        entries = EntriesOfFolders(GetDataDirectory());
    } catch (const Exception &) {
        // The exception has logged itself; only the default player is left.
        return;
    }
    if (entries.empty()) {
        return;
    }
    const std::string list = m_Unopened.empty() ? "The player list \"" + GetSettingsFilePath() + "\" " + state + " and"
                                                : std::string("The player list");
    WriteFrameworkRecord(e_LogRecord::Error, list + " has no last good copy that loads; " + std::to_string(entries.size()) +
                                                 " players are rebuilt from their folders.");
    GiveEveryEntryAFreeName(entries, m_pDefaultPlayer->GetName());
    for (const ListEntry & entry : entries) {
        AddPlayer(entry.id, entry.name, entry.folder);
    }
    m_pActivePlayer = m_Players.front();
}

void PlayerManager::SaveSettingsFile()
{
    RefCounterPtr<XmlNode> root;
    XmlFactory::CreateNewRoot("PlayerManager", root);
    RefCounterPtr<XmlNode> players;
    root->AddChild("Players", players);
    for (const RefCounterPtr<Player> & player : m_Players) {
        RefCounterPtr<XmlNode> node;
        players->AddChild("Player", node);
        SavePlayer(*player, *node);
    }
    root->SetString("ActivePlayer", IdText(m_pActivePlayer->GetId()));
    FileSystem::Instance().CreateFolder(GetDataDirectory());
    // What is no file in the list's place is kept, as it was said at the start.
    CheckRegularFile(GetSettingsFilePath());
    XmlFactory::SaveToFile(GetSettingsFilePath(), *root);
    XmlFactory::SaveToFile(GetLastGoodFilePath(), *root);
}

void PlayerManager::SavePlayer(const Player & player, XmlNode & node)
{
    node.SetString("Id", IdText(player.GetId()));
    node.SetString("Name", player.GetName());
}

std::string PlayerManager::GetSettingsFilePath() const
{
    return GetDataDirectory() + "/" + c_SettingsFileName;
}

std::string PlayerManager::GetLastGoodFilePath() const
{
    return GetSettingsFilePath() + ".last";
}

void PlayerManager::LogPlayer(const std::string & event, const Player & player) const
{
    WriteFrameworkRecord(e_LogRecord::Info, event + " Name: " + player.GetName() + " Id: " + IdText(player.GetId()));
}

PlayerDataStorage & ActivePlayerDataStorage()
{
    return PlayerManager::Instance().GetActivePlayer().DataStorage();
}

PlayerDataStorage & DefaultPlayerDataStorage()
{
    return PlayerManager::Instance().GetDefaultPlayer().DataStorage();
}

} // namespace zyn
