#pragma once

#include "engine/platform/AudioFactory.h"
#include "engine/runtime/RefCounter.h"
#include "engine/runtime/XmlNode.h"
#include "engine/sound/CadiSound.h"

#include <map>
#include <string>

namespace zyn {

// The sound catalogue: every sound event of "xml/sfx.xml" by name, and the back end that
// plays their files.
class CadiSoundFactory {
public:
    // Reads the catalogue resource over a new back end; throws the resource loader's
    // not-found exception when the file is missing.
    CadiSoundFactory();
    // Reads the catalogue resource over the given back end.
    explicit CadiSoundFactory(AudioFactory & backEnd);
    // The events below root, over the given back end.
    CadiSoundFactory(AudioFactory & backEnd, const XmlNode & root);

    // A new cue of the event, not yet referenced; null when the catalogue lacks the event
    // (logged) or its file cannot be played.
    CadiSound * CreateSound(const std::string & event) const;
    // Loads the files of the events marked Prepare.
    void PrepareSounds();

    AudioFactory & GetAudioFactory() const { return *m_pAudio; }
    const std::map<std::string, RefCounterPtr<XmlNode>> & GetEvents() const { return m_Events; }

private:
    void ReadCatalogue();
    // Registers the events below element; true when one of its own children became one.
    bool ReadEvents(const XmlNode & element);

    RefCounterPtr<AudioFactory> m_pAudio;
    std::map<std::string, RefCounterPtr<XmlNode>> m_Events;
};

// "xml/sfx": the catalogue's resource.
std::string GetSfxXmlResourcePath();
// The catalogue's file in the unpacked resource tree, for tools.
std::string GetSfxXmlFilePath();

} // namespace zyn
