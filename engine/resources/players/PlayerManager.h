#pragma once

#include "engine/resources/players/Player.h"
#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/EventSource.h"
#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/Guid.h"
#include "engine/runtime/RefCounter.h"

#include <string>
#include <vector>

namespace zyn {

class PlayerManager;
class XmlNode;

class PlayerManagerEventSink {
public:
    virtual ~PlayerManagerEventSink() = default;
    virtual void OnPlayerManagerReloaded(PlayerManager &) {}
    // previous is the player that was active before the change.
    virtual void OnActivePlayerChanged(PlayerManager &, RefCounterPtr<Player> /*previous*/) {}
    virtual void OnPlayerCreated(PlayerManager &, RefCounterPtr<Player> /*player*/) {}
    virtual void OnPlayerRemoved(PlayerManager &, RefCounterPtr<Player> /*player*/) {}
};

// The player profiles: the built-in player "Default" (all-zero id, never removed), the
// players the user created and the active player. The list lives in "PlayerManager.xml"
// in the user data folder and is written at every change. A broken list file never
// throws: the corrupted flag is set, what could be read stays in use, and a copy of the
// file is kept beside it as "PlayerManager.xml.bad" before anything replaces it. No damage
// strands a player's saves: an entry whose id is sound stays even without a name (it gets
// one), the last good copy of the list gives back what damaged entries lost, so that
// neither file is ever rewritten without a player the copy knew, and a player's folder that
// no entry leads to makes its player again (the list counts as corrupted then). A missing
// list comes back from its last good copy and the players' folders (found also when named by
// the id in lower case or in braces); a list that cannot be opened is kept as it is and
// said to be so, never taken for a damaged or missing one.
class PlayerManager : public FrameworkSingleton,
                      public EventSourceT<PlayerManagerEventSink>,
                      public ApplicationDataStorageEventSink {
public:
    static PlayerManager & Instance();

    // The folder "UserData" of the application data storage.
    std::string GetDataDirectory() const;

    bool GetDataCompression() const { return m_DataCompression; }
    void SetDataCompression(bool compression);

    bool IsCorrupted() const { return m_Corrupted; }
    // For the player, when the list or the user data folder is there but cannot be opened
    // (it is kept as it is), or the list is too long to be read (it is kept beside): which,
    // and why. Empty otherwise.
    const std::string & GetUnopenedText() const { return m_Unopened; }

    Player & GetDefaultPlayer() const { return *m_pDefaultPlayer; }
    Player & GetActivePlayer() const { return *m_pActivePlayer; }
    void SetActivePlayer(Player & player);

    // The created players, followed by the default player when withDefault is set.
    void GetAllPlayers(bool withDefault, std::vector<RefCounterPtr<Player>> & out) const;
    bool GetPlayer(const Guid & id, RefCounterPtr<Player> & out) const;
    // Names compare trimmed and without regard to letter case.
    bool GetPlayer(const std::string & name, RefCounterPtr<Player> & out) const;

    // Throws for an empty name or a name in use (the default player's included). The new
    // player does not become active.
    void CreateNewPlayer(const std::string & name, RefCounterPtr<Player> & out);
    // Deletes the player's folder too. Throws for the default player.
    void RemovePlayer(Player & player);
    void RemovePlayers(const std::vector<RefCounterPtr<Player>> & players);
    // Deletes the whole user data folder. The list file is written again at the next change.
    void RemoveAllPlayers();

private:
    friend class zyn::FrameworkSingletonFactory;
    PlayerManager();
    ~PlayerManager() override;

    void OnApplicationDataLocationChanged(ApplicationDataStorage & storage) override;

    void LoadSettingsFile();
    // Takes the players and the active choice of a list that loaded, and a player for every
    // player's folder the list lacks. With recover set, a list with damaged entries or
    // missing players takes what the last good copy knows of them.
    void ApplyList(const XmlNode & root, bool recover);
    void AddPlayer(const Guid & id, const std::string & name, const std::string & folder);
    // Without a list that loads (the state says why: "is missing", ...), the players of its
    // last good copy, or else a player of every folder named by a player's id.
    void LoadLastGoodOrFolders(const std::string & state);
    void RebuildFromFolders(const std::string & state);
    void SaveSettingsFile();
    void SavePlayer(const Player & player, XmlNode & node);
    bool GetPlayer(const Guid * id, const std::string * name, RefCounterPtr<Player> & out) const;
    std::string GetSettingsFilePath() const;
    // A copy of the list as last written or loaded whole, from which a damaged list recovers.
    std::string GetLastGoodFilePath() const;
    void LogPlayer(const std::string & event, const Player & player) const;

    bool m_DataCompression = false;
    bool m_Corrupted = false;
    std::string m_Unopened;
    RefCounterPtr<Player> m_pDefaultPlayer;
    RefCounterPtr<Player> m_pActivePlayer;
    std::vector<RefCounterPtr<Player>> m_Players;
};

// The data storage of the active player, and of the default player (data shared by all).
PlayerDataStorage & ActivePlayerDataStorage();
PlayerDataStorage & DefaultPlayerDataStorage();

} // namespace zyn
