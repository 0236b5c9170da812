#include "engine/screens/PersistGameSettings.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/XmlValue.h"
#include "engine/sound/Sound.h"

#include <sstream>

namespace zyn::impl {
namespace {

// A writer for the player's document that never throws for the file: a damaged one is moved
// aside and a file that cannot be opened is kept as it is, and defaults stand in for this run
// (PlayerDataStorage::LoadOrRecover).
PlayerDataWriter OpenRecovering(bool * corrupted, Player & player)
{
    e_PlayerDataLoad result = e_PlayerDataLoad::Loaded;
    PlayerDataWriter writer(player.DataStorage(), PersistGameSettings::c_DocumentName, result);
    if (corrupted) {
        *corrupted = result == e_PlayerDataLoad::Damaged;
    }
    return writer;
}

} // namespace

const char * const PersistGameSettings::c_DocumentName = "framework";

PersistGameSettings::PersistGameSettings(Player & player)
    : m_pPlayer(&player), m_Writer(player.DataStorage(), c_DocumentName)
{
}

std::unique_ptr<PersistGameSettings> PersistGameSettings::Create(bool * corrupted, Player & player)
{
    return std::unique_ptr<PersistGameSettings>(new PersistGameSettings(player, OpenRecovering(corrupted, player)));
}

PersistGameSettings::PersistGameSettings(Player & player, const PlayerDataWriter & writer)
    : m_pPlayer(&player), m_Writer(writer)
{
}

void PersistGameSettings::GetMonitor(RefCounterPtr<Monitor> & out, Desktop & desktop) const
{
    out = desktop.FindMonitor(m_Writer.Xml().GetString("MonitorId", std::string()));
}

bool PersistGameSettings::GetFullscreen(bool defaultValue) const
{
    return m_Writer.Xml().GetValue("Fullscreen", defaultValue);
}

bool PersistGameSettings::GetSystemCursor() const
{
    return m_Writer.Xml().GetValue("SystemCursor", false);
}

bool PersistGameSettings::GetEffectsOff() const
{
    return m_Writer.Xml().GetValue("EffectsOff", false);
}

bool PersistGameSettings::GetLeftHanded(bool defaultValue) const
{
    return m_Writer.Xml().GetValue("LeftHanded", defaultValue);
}

float PersistGameSettings::GetSoundVolume(e_SoundType type) const
{
    return m_Writer.Xml().GetValue(XmlPath(GetVolumePath(type)), Sound::c_DefaultVolume);
}

bool PersistGameSettings::GetVideoMode(VideoMode & out) const
{
    std::istringstream text(m_Writer.Xml().GetString("VideoMode", std::string()));
    text.imbue(std::locale::classic());
    int width = 0;
    int height = 0;
    unsigned bits = 0;
    char separator = 0;
    if (!(text >> width >> separator >> height >> separator >> bits) || width == 0 || height == 0 || bits == 0) {
        return false;
    }
    out = VideoMode(width, height, bits);
    return true;
}

std::string PersistGameSettings::GetVolumePath(e_SoundType type)
{
    static const char * const s_Names[c_SoundTypeCount] = {"Effects", "Background", "Music"};
    return std::string("SoundVolume/") + s_Names[static_cast<int>(type)];
}

} // namespace zyn::impl
