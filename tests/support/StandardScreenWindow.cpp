/*
 * Player helpers for the window fixture, both going through the player manager singleton: one
 * creates players by name in the given order and returns them, the other lists the names of all
 * players the manager knows.
 */
#include "support/StandardScreenWindow.h"

#include "engine/resources/players/PlayerManager.h"

namespace zyn::test {

std::vector<RefCounterPtr<Player>> StandardScreenWindow::CreatePlayers(const std::vector<std::string> & names) const
{
    std::vector<RefCounterPtr<Player>> created;
    for (const std::string & name : names) {
        RefCounterPtr<Player> player;
        // The new player comes back through the out parameter and is kept as the manager left it.
        PlayerManager::Instance().CreateNewPlayer(name, player);
        created.push_back(player);
    }
    return created;
}

std::vector<std::string> StandardScreenWindow::PlayerNames() const
{
    std::vector<RefCounterPtr<Player>> players;
    PlayerManager::Instance().GetAllPlayers(false, players);
    std::vector<std::string> names;
    for (const RefCounterPtr<Player> & player : players) {
        names.push_back(player->GetName());
    }
    return names;
}

} // namespace zyn::test
