#pragma once

#include "engine/resources/players/PlayerDataStorage.h"
#include "engine/runtime/Guid.h"
#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {

class PlayerManager;

// One player profile: an identifier, a name and a folder of data documents. Made by the
// player manager only.
class Player : public RefCounter {
public:
    Player(const Player &) = delete;
    Player & operator=(const Player &) = delete;

    const Guid & GetId() const { return m_Id; }
    const std::string & GetName() const { return m_Name; }
    // The built-in player "Default" has the all-zero identifier.
    bool IsDefault() const { return m_Id == Guid(); }

    // Kept in memory only; the persisted value lives in the player's settings document.
    bool IsLeftHanded() const { return m_LeftHanded; }
    void SetLeftHanded(bool leftHanded) { m_LeftHanded = leftHanded; }

    // The name of the player's folder in the user data folder: the id as the game writes it,
    // or the spelling of it that the folder found there has (lower case, in braces).
    std::string GetFolderName() const;

    PlayerDataStorage & DataStorage() { return m_DataStorage; }
    const PlayerDataStorage & DataStorage() const { return m_DataStorage; }

private:
    friend class PlayerManager;
    // The name is stored without leading and trailing blanks; an empty result throws.
    Player(const Guid & id, const std::string & name);

    Guid m_Id;
    std::string m_Name;
    // Empty for the id as the game writes it.
    std::string m_FolderName;
    PlayerDataStorage m_DataStorage;
    bool m_LeftHanded = false;
};

} // namespace zyn
