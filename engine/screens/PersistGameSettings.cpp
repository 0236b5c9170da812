/*
 * Opens one player's settings document through a player data writer, checks it against the player
 * settings schema, and reads each setting with a fallback when absent. Create goes through the
 * recovering open and reports damage; the public constructor opens the writer directly. Save
 * writes the document back unless its file could not be read.
 */
#include "engine/screens/PersistGameSettings.h"

#include "engine/resources/CheckedXmlLoader.h"
#include "engine/resources/EngineDataSchemas.h"
#include "engine/runtime/DataLimits.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/SafeFileSaver.h"
#include "engine/runtime/XmlValue.h"
#include "engine/sound/Sound.h"

#include <algorithm>
#include <vector>

namespace zyn::impl {
namespace {

// A writer for the player's document that never throws for the file: a damaged one is moved
// aside and a file that cannot be opened is kept as it is, and defaults stand in for this run
// (PlayerDataStorage::LoadOrRecover).
PlayerDataWriter OpenRecovering(bool * corrupted, Player & player)
{
    // The writer's constructor reports into this; only Damaged sets *corrupted, so a file that
    // cannot be opened reports false.
    e_PlayerDataLoad result = e_PlayerDataLoad::Loaded;
    PlayerDataWriter writer(player.DataStorage(), PersistGameSettings::c_DocumentName, result);
    if (corrupted) {
        *corrupted = result == e_PlayerDataLoad::Damaged;
    }
    return writer;
}

// The document as the player's own settings are known: each number outside its row is named
// with the file's path and line, once, as the readers below use it.
void CheckSettings(const XmlNode & settings, Player & player)
{
    // Both constructors run this right after opening, so every getter reads a checked document.
    CheckedXmlLoader::CheckPart(settings, EngineDataSchemas::PlayerSettings(),
                                player.DataStorage().GetDataFilePath(PersistGameSettings::c_DocumentName));
}

} // namespace

// Opens the writer and also builds the path named when saving fails.
const char * const PersistGameSettings::c_DocumentName = "framework";

PersistGameSettings::PersistGameSettings(Player & player)
    : m_pPlayer(&player), m_Writer(player.DataStorage(), c_DocumentName)
{
    CheckSettings(m_Writer.Xml(), player);
}

std::unique_ptr<PersistGameSettings> PersistGameSettings::Create(bool * corrupted, Player & player)
{
    return std::unique_ptr<PersistGameSettings>(new PersistGameSettings(player, OpenRecovering(corrupted, player)));
}

PersistGameSettings::PersistGameSettings(Player & player, const PlayerDataWriter & writer)
    : m_pPlayer(&player), m_Writer(writer)
{
    CheckSettings(m_Writer.Xml(), player);
}

void PersistGameSettings::Save()
{
    // Skipping leaves an unreadable file as it is on disk rather than writing this run's defaults
    // over it.
    if (m_Writer.IsUnreadable()) {
        return;
    }
    try {
        m_Writer.Save();
    } catch (const Exception & failure) {
        const std::string path = m_pPlayer->DataStorage().GetDataFilePath(c_DocumentName);
        SafeFileSaver::ThrowSaveFailure("The settings", "the file \"" + path + "\"", failure);
    }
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
    // ReadSaved gets the type's path, the "Volume" row and Sound::c_DefaultVolume as fallback; its
    // result is narrowed to float.
    return static_cast<float>(DataLimits::ReadSaved(m_Writer.Xml(), GetVolumePath(type), DataLimits::c_PlayerSettings,
                                                    "Volume", Sound::c_DefaultVolume));
}

bool PersistGameSettings::GetVideoMode(VideoMode & out) const
{
    const std::vector<double> numbers = VideoMode::NumbersOfDisplayString(m_Writer.Xml().GetString("VideoMode", std::string()));
    const DataLimit * limit = DataLimits::Find(DataLimits::c_PlayerSettings, "VideoMode");
    // all_of holds for an empty list, so the empty check below is what rejects a missing or
    // unparsed VideoMode.
    const bool within = std::all_of(numbers.begin(), numbers.end(),
                                    [limit](double number) { return DataLimits::Within(*limit, number); });
    if (numbers.empty() || !within) {
        return false;
    }
    // The first two numbers become ints and the third an unsigned, with any fraction truncated;
    // for example, 1280.9 becomes 1280.
    out = VideoMode(static_cast<int>(numbers[0]), static_cast<int>(numbers[1]), static_cast<unsigned>(numbers[2]));
    return true;
}

std::string PersistGameSettings::GetVolumePath(e_SoundType type)
{
    static const char * const s_Names[c_SoundTypeCount] = {"Effects", "Background", "Music"};
    // The type's integer value picks the name, so value 2 gives "SoundVolume/Music".
    return std::string("SoundVolume/") + s_Names[static_cast<int>(type)];
}

} // namespace zyn::impl
