// Loads arbitrary bytes as the player list "PlayerManager.xml": with an even first byte as
// the list itself, with an odd one as its last good copy beside a damaged list (one that
// does not load, or, when the byte leaves 3 divided by 4, one with a nameless entry and an
// entry without a usable id, or, when it leaves 5 divided by 8, no list at all, and a folder
// named by the input's first bytes). The list is read as at start-up (a change of the data location
// reloads it). A list may be damaged, never crash; whatever loads holds every player once,
// each with a name.
#include "FuzzSupport.h"

#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/GuidFactory.h"

#include <algorithm>
#include <set>

namespace {

const char c_DamagedEntries[] =
    "<PlayerManager><Players><Player><Id>11111111-2222-3333-4444-555555555555</Id><Name/></Player>"
    "<Player><Id>AAAAAAAA-BBBB</Id><Name>Bob</Name></Player></Players></PlayerManager>";

// Each input goes to the folder the location is not at, so that taking it reloads the list.
std::string NextLocation()
{
    static int s_Turn = 0;
    s_Turn ^= 1;
    return zyn::fuzz::ScratchFolder::Path() + (s_Turn ? "/a" : "/b");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    zyn::fuzz::QuietLog();
    if (size == 0) {
        return 0;
    }
    static zyn::PlayerManager & s_Manager = [] () -> zyn::PlayerManager & {
        zyn::ApplicationDataStorage::Instance().SetCustomLocation(zyn::fuzz::ScratchFolder::Path() + "/start");
        return zyn::PlayerManager::Instance();
    }();
    const std::string location = NextLocation();
    const std::string folder = location + "/UserData";
    zyn::FileSystem::Instance().RemoveFolder(location);
    zyn::FileSystem::Instance().CreateFolder(folder);
    const std::string relative = folder.substr(zyn::fuzz::ScratchFolder::Path().size() + 1);
    if (data[0] % 2 == 0) {
        zyn::fuzz::WriteScratchFile(relative + "/PlayerManager.xml", data + 1, size - 1);
    } else {
        const std::string damaged = data[0] % 4 == 3 ? c_DamagedEntries : "<";
        // With 5 left by 8, the list is missing: the copy and the folders give the players,
        // and the input's first bytes also name a folder, which may spell a player's id.
        if (data[0] % 8 != 5) {
            zyn::fuzz::WriteScratchFile(relative + "/PlayerManager.xml",
                reinterpret_cast<const std::uint8_t *>(damaged.data()), damaged.size());
        } else {
            std::string name(reinterpret_cast<const char *>(data) + 1, std::min<std::size_t>(size - 1, 40));
            std::replace(name.begin(), name.end(), '/', '_');
            std::replace(name.begin(), name.end(), '\0', '_');
            if (!name.empty() && name != "." && name != "..") {
                zyn::FileSystem::Instance().CreateFolder(folder + "/" + name);
            }
        }
        zyn::fuzz::WriteScratchFile(relative + "/PlayerManager.xml.last", data + 1, size - 1);
    }
    try {
        zyn::ApplicationDataStorage::Instance().SetCustomLocation(location);
    } catch (const zyn::Exception &) {
        // Writing a repaired list may fail; the list in memory stands.
    }
    std::vector<zyn::RefCounterPtr<zyn::Player>> players;
    s_Manager.GetAllPlayers(true, players);
    std::set<std::string> ids;
    for (const zyn::RefCounterPtr<zyn::Player> & player : players) {
        if (!ids.insert(zyn::GuidFactory::Instance().GuidToString(player->GetId())).second ||
            player->GetName().empty()) {
            std::abort();
        }
    }
    return 0;
}
