#pragma once

#include "engine/resources/players/Player.h"
#include "engine/resources/players/PlayerDataWriter.h"
#include "engine/runtime/RefCounter.h"
#include "engine/shell/Desktop.h"
#include "engine/shell/Monitor.h"
#include "engine/shell/VideoMode.h"
#include "engine/sound/Sound.h"

#include <memory>
#include <string>

namespace zyn {

namespace impl {

// The game settings of one player, in the player's "framework" document: window or full
// screen, resolution, monitor, cursor, effects, sound volumes and left-handed play. Short
// lived: opened for one apply or store. It saves nothing by itself.
class PersistGameSettings {
public:
    static const char * const c_DocumentName;

    // Throws when the document exists but cannot be read.
    explicit PersistGameSettings(Player & player);
    // Opens the player's settings; a damaged document is moved aside to its file name followed
    // by ".bad" and *corrupted (when given) tells so; one that cannot be opened is kept as it
    // is. Either gets defaults for this run.
    static std::unique_ptr<PersistGameSettings> Create(bool * corrupted, Player & player);

    Player & GetPlayer() const { return *m_pPlayer; }
    XmlNode & Xml() { return m_Writer.Xml(); }
    // Writes the document. One whose file could not be read when it was opened stays as it is
    // and is not written: that was said then. A failure names the file and the system's reason.
    void Save();

    // The stored monitor when the desktop has it, else the primary one.
    void GetMonitor(RefCounterPtr<Monitor> & out, Desktop & desktop = Desktop::Instance()) const;
    bool GetFullscreen(bool defaultValue) const;
    bool GetSystemCursor() const;
    bool GetEffectsOff() const;
    bool GetLeftHanded(bool defaultValue) const;
    float GetSoundVolume(e_SoundType type) const;
    // False, with out unchanged, unless three numbers within their row are stored.
    bool GetVideoMode(VideoMode & out) const;

    // The element name of a sound type's volume, below "SoundVolume".
    static std::string GetVolumePath(e_SoundType type);

private:
    PersistGameSettings(Player & player, const PlayerDataWriter & writer);

    Player * m_pPlayer;
    PlayerDataWriter m_Writer;
};

} // namespace impl
} // namespace zyn
