/*
 * Reads the sound catalogue once into a map from event name to element, over an audio back end it
 * either creates or is given, and builds cues from those elements on request. PrepareSounds
 * preloads the files of events marked for it.
 */
#include "engine/sound/CadiSoundFactory.h"

#include "engine/resources/CheckedXmlLoader.h"
#include "engine/resources/EngineDataSchemas.h"
#include "engine/resources/LocaleWildcard.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/Exception.h"
#include "engine/sound/AudioBackEnd.h"
#include "engine/sound/SoundLog.h"

namespace zyn {

std::string GetSfxXmlResourcePath()
{
    return "xml/sfx";
}

std::string GetSfxXmlFilePath()
{
    return ResourceLoader::Instance().Data().GetRawDataDirectory() + "/xml/sfx.xml";
}

CadiSoundFactory::CadiSoundFactory()
{
    CreateAudioFactory(m_pAudio);
    ReadCatalogue();
}

CadiSoundFactory::CadiSoundFactory(AudioFactory & backEnd) : m_pAudio(&backEnd)
{
    ReadCatalogue();
}

CadiSoundFactory::CadiSoundFactory(AudioFactory & backEnd, const XmlNode & root) : m_pAudio(&backEnd)
{
    ReadEvents(root);
}

void CadiSoundFactory::ReadCatalogue()
{
    RefCounterPtr<XmlNode> root;
    CheckedXmlLoader::Load(ResourceLocator(GetSfxXmlResourcePath()), root, false, EngineDataSchemas::SoundCatalogue());
    ReadEvents(*root);
}

bool CadiSoundFactory::ReadEvents(const XmlNode & element)
{
    bool registered = false;
    for (RefCounterPtr<XmlNode> child = element.GetFirstChild(); child; child = child->GetNextSibling()) {
        // A leaf is a key of an event; an element with children is an event unless one of its
        // descendants registered as one, making it a group. Example: Music holding Theme holding
        // File1 registers Theme, not Music.
        if (!child->GetFirstChild() || ReadEvents(*child)) {
            continue;
        }
        registered = true;
        const std::string name = child->GetName();
        if (m_Events.count(name) != 0) {
            WriteSoundRecord(e_LogRecord::Error, "Duplicated event name, previous sound ignored: '" + name + "'.");
        }
        // With a duplicate name the later element replaces the earlier.
        m_Events[name] = child;
    }
    return registered;
}

CadiSound * CadiSoundFactory::CreateSound(const std::string & event) const
{
    const auto found = m_Events.find(event);
    if (found == m_Events.end()) {
        WriteSoundRecord(e_LogRecord::Warning, "Missing event: '" + event + "'.");
        return nullptr;
    }
    try {
        return CadiSound::Create(*m_pAudio, event, *found->second);
    } catch (const Exception &) {
        return nullptr;
    }
}

void CadiSoundFactory::PrepareSounds()
{
    for (const auto & [name, element] : m_Events) {
        if (ReadEventFlag(*element, "Prepare") == 0) {
            continue;
        }
        for (RefCounterPtr<XmlNode> key = element->GetFirstChild(); key; key = key->GetNextSibling()) {
            // The prefix alone decides, so every File key is preloaded, numbered in order or not.
            if (key->GetName().compare(0, 4, "File") == 0) {
                m_pAudio->PreloadSound(LocaleWildcard::Replace(key->GetString(), std::string()));
            }
        }
    }
}

} // namespace zyn
