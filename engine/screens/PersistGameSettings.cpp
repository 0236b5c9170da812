#include "engine/screens/PersistGameSettings.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/XmlValue.h"
#include "engine/sound/Sound.h"

#include <sstream>

namespace zyn::impl {
namespace {

// A writer for the player's document; one that cannot be read is deleted first, so that the
// new writer starts empty.
PlayerDataWriter OpenRecovering(bool * corrupted, Player & player)
{
    bool broken = false;
    try {
        PlayerDataWriter writer(player.DataStorage(), PersistGameSettings::c_DocumentName);
        if (corrupted) {
            *corrupted = false;
        }
        return writer;
    } catch (const Exception &) {
        broken = true;
    }
    if (corrupted) {
        *corrupted = broken;
    }
    player.DataStorage().Remove(PersistGameSettings::c_DocumentName);
    return PlayerDataWriter(player.DataStorage(), PersistGameSettings::c_DocumentName);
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
