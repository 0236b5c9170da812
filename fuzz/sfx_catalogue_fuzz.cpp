// Reads arbitrary bytes as the sound catalogue "xml/sfx.xml" over a scripted back end that
// plays every file name, then creates, plays, steps and stops a cue of every event: a
// catalogue may fail to load or name missing files, never crash or loop without end. Checked
// against its schema, as the game loads it, each mistake names the document and a line of it,
// and the cues' lookups go through the schema.
#include "engine/resources/EngineDataSchemas.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/sound/CadiSoundFactory.h"

#include "support/ScriptedAudio.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Sound state without a sound card: OpenAL's device that plays nothing.
    setenv("ALSOFT_DRIVERS", "null", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    zyn::RefCounterPtr<zyn::XmlNode> root;
    try {
        zyn::RefCounterPtr<zyn::MemoryInputStream> stream =
            new zyn::MemoryInputStream(data, static_cast<unsigned>(size), "sfx.xml");
        zyn::XmlFactory::LoadFromStream(*stream, root);
    } catch (const zyn::Exception &) {
        return 0;
    }
    for (const std::string & mistake :
         zyn::XmlFactory::ApplySchema(*root, zyn::EngineDataSchemas::SoundCatalogue(), "sfx.xml")) {
        if (mistake.compare(0, 14, "sfx.xml, line ") != 0) {
            std::abort();
        }
    }
    zyn::RefCounterPtr<zyn::test::ScriptedAudioFactory> audio = new zyn::test::ScriptedAudioFactory;
    // Every name the fuzzer can easily spell plays for a second; others are missing.
    for (const char * name : {"a", "b", "c", "a.ogg", "b.ogg", ""}) {
        audio->lengths[name] = 1.0f;
    }
    audio->lengths["u"] = -1.0f;
    zyn::CadiSoundFactory catalogue(*audio, *root);
    catalogue.PrepareSounds();
    for (const auto & entry : catalogue.GetEvents()) {
        zyn::RefCounterPtr<zyn::CadiSound> cue = catalogue.CreateSound(entry.first);
        if (!cue) {
            continue;
        }
        cue->Play(true);
        for (int frame = 0; frame < 40 && cue->OnUpdate(0.1f); ++frame) {
            audio->Advance(0.1f);
        }
        cue->Stop(true);
        cue->OnUpdate(0.1f);
        cue->Stop(false);
        if (!cue->IsFinished()) {
            std::abort();
        }
    }
    return 0;
}
