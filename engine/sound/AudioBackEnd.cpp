/*
 * Builds the OpenAL back end and gives it ReadSoundFile, which loads a sound file whole from the
 * resources below "sfx/".
 */
#include "engine/sound/AudioBackEnd.h"

#include "engine/platform/openal/AudioFactoryAL.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/Exception.h"

namespace zyn {

void CreateAudioFactory(RefCounterPtr<AudioFactory> & factory)
{
    factory = new impl::AudioFactoryAL(&ReadSoundFile);
}

bool ReadSoundFile(const std::string & fileName, std::vector<unsigned char> & bytes)
{
    try {
        RefCounterPtr<InputStream> stream;
        if (!ResourceLoader::Instance().Data().OpenDataStream(ResourceLocator("sfx/" + fileName), stream)) {
            return false;
        }
        stream->ReadAll(bytes);
        return true;
    } catch (const Exception &) {
        return false;
    }
}

} // namespace zyn
