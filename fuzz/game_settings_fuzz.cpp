// Reads arbitrary bytes as a player's stored game settings (the player document "framework"):
// the document is opened as the game does at start, which replaces an unreadable one, and
// every value is read. Damaged documents and values must give their defaults, never crashes.
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/FileSystem.h"
#include "engine/screens/PersistGameSettings.h"

#include "support/TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace {

zyn::Player & FuzzPlayer()
{
    static zyn::Player & player = [] () -> zyn::Player & {
        static const zyn::test::TempFolder s_Folder;
        zyn::ApplicationDataStorage::Instance().SetCustomLocation(s_Folder.Path());
        zyn::Player & active = zyn::PlayerManager::Instance().GetActivePlayer();
        zyn::FileSystem::Instance().CreateFolder(active.DataStorage().GetDataDirectory());
        return active;
    }();
    return player;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    zyn::Player & player = FuzzPlayer();
    const std::string path = player.DataStorage().GetDataFilePath(zyn::impl::PersistGameSettings::c_DocumentName);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char *>(data),
        static_cast<std::streamsize>(size));
    bool corrupted = false;
    const auto settings = zyn::impl::PersistGameSettings::Create(&corrupted, player);
    settings->GetFullscreen(true);
    settings->GetSystemCursor();
    settings->GetEffectsOff();
    settings->GetLeftHanded(false);
    for (int type = 0; type < zyn::c_SoundTypeCount; ++type) {
        settings->GetSoundVolume(static_cast<zyn::e_SoundType>(type));
    }
    zyn::VideoMode mode;
    if (settings->GetVideoMode(mode) && (mode.GetWidth() == 0 || mode.GetHeight() == 0)) {
        std::abort();
    }
    return 0;
}
