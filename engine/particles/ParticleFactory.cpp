/*
 * Turns a data resource, a stream or a file-system path into a particle effects file for a
 * renderer. The path entry opens the file and goes through the stream entry, and every entry ends
 * in one private step. That step picks the back end by the lower-cased extension of the stream's
 * own name. It names the file in the log by a separate name: the locator as given for resources,
 * and the stream's name otherwise.
 */
#include "engine/particles/ParticleFactory.h"

#include "engine/particles/magic/MagicParticleEffectsFile.h"
#include "engine/particles/pyro/PyroParticleEffectsFile.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLocator.h"
#include "engine/runtime/CharConv.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FilePath.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/RandomAccessStream.h"

namespace zyn {

ParticleFactory & ParticleFactory::Instance()
{
    static FrameworkSingletonFactory factory;
    return factory.Obtain<ParticleFactory>();
}

void ParticleFactory::CreateParticleEffectsFile(Renderer & renderer, const ResourceLocator & locator,
                                                RefCounterPtr<ParticleEffectsFile> & out)
{
    DataResourceLoader & data = ResourceLoader::Instance().Data();
    // The localised locator is used only to open the stream; the error and the log name keep the
    // locator the caller gave.
    const ResourceLocator localized = locator.Localize(data.GetLanguageId());
    RefCounterPtr<InputStream> stream;
    if (!data.OpenDataStream(localized, stream)) {
        Exception::ThrowResourceNotFoundException(locator.GetLocatorString());
    }
    CreateParticleEffectsFileImpl(renderer, *stream, locator.GetLocatorString(), out);
}

void ParticleFactory::CreateParticleEffectsFile(Renderer & renderer, InputStream & stream,
                                                RefCounterPtr<ParticleEffectsFile> & out)
{
    // The stream's own name is all that names such a file in the log.
    CreateParticleEffectsFileImpl(renderer, stream, stream.GetName(), out);
}

void ParticleFactory::CreateParticleEffectsFile(Renderer & renderer, const std::string & path,
                                                RefCounterPtr<ParticleEffectsFile> & out)
{
    RefCounterPtr<InputRandomAccessStream> stream;
    FileSystem::Instance().OpenInputStream(path, stream);
    CreateParticleEffectsFile(renderer, *stream, out);
}

void ParticleFactory::CreateParticleEffectsFileImpl(Renderer & renderer, InputStream & stream, const std::string & name,
                                                    RefCounterPtr<ParticleEffectsFile> & out)
{
    const std::string streamName = stream.GetName();
    std::string extension;
    // Only the extension is wanted, so the null skips the rest of the split; a name ending in
    // ".PYRO" gives "pyro" once lowered.
    FilePath::SplitName(streamName, nullptr, &extension);
    extension = CharConv::ToLower(extension);
    if (extension == "pyro") {
        // The kit back end takes a random-access stream, so the plain stream is cast to one here.
        out = new PyroParticleEffectsFile(renderer, InputRandomAccessStream::Cast(stream), name);
        return;
    }
    if (extension == "ptc") {
        out = new MagicParticleEffectsFile(renderer, stream, name);
        return;
    }
    // Any other extension, or none, throws an exception naming the stream, and out keeps what it
    // held.
    ExceptionStream() << "Unsupported particle effects file: '" << streamName << "'." << ExceptionStreamEnd;
}

} // namespace zyn
