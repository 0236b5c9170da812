// Builds a location of the game's kinds with an animation object whose "_settings" document
// is the input up to its first NUL byte; the rest is loaded as the saved state of the
// particles and of the animation. Particle samples and the animation's settings must write,
// read and write again to the same text; the times of waiting starts must be finite and
// within the pre-run limit.
#include "FuzzDataFolder.h"
#include "FuzzRoundTrip.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/XmlNode.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"
#include "game/locations/LocationParticles.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

const char * const c_Description =
    "<Location><Group><Type>Folder</Type><Name>den</Name>"
    "<Group><Type>Folder</Type><Name>level</Name>"
    "<Group><Type>Background</Type><Name>wall</Name><ExtractId>1</ExtractId></Group>"
    "<Group><Type>Animation</Type><Name>fire</Name><ExtractId>2</ExtractId>"
    "<Group><Type>Image</Type><Name>a</Name><Source>gfx/a</Source></Group>"
    "<Group><Type>Image</Type><Name>b</Name><Source>gfx/b</Source></Group>"
    "<Group><Type>Mask</Type><Name>m</Name><Source>gfx/m</Source></Group>"
    "</Group></Group></Group></Location>";

void CheckPending(const TarnelCore::LocationParticles & particles)
{
    std::istringstream text(particles.BuildStartedEffects());
    std::string entry;
    while (std::getline(text, entry, ',')) {
        const std::size_t colon = entry.rfind(':');
        const float time = colon == std::string::npos ? 0.0f : std::strtof(entry.c_str() + colon + 1, nullptr);
        if (!std::isfinite(time) || time < 0.0f || time > TarnelCore::LocationParticles::c_MaxPreRun) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    std::string rest(reinterpret_cast<const char *>(data), size);
    fuzz::WriteDataFile("xml/locations/fuzz.xml", c_Description);
    fuzz::WriteDataFile("xml/locations/fuzz_settings.xml", fuzz::TakePart(rest));
    fuzz::WriteDataFile("xml/fuzz_state.xml", rest);
    try {
        const zyn::RefCounterPtr<TarnelCore::LocVocabulary> vocabulary = new TarnelCore::LocVocabulary;
        const zyn::RefCounterPtr<TarnelCore::Location> location = new TarnelCore::Location("fuzz", *vocabulary);
        TarnelCore::LocationParticles & particles = location->GetParticles();
        fuzz::CheckRoundTrip([&](zyn::XmlNode & node) { particles.Write(node); },
                       [&](const zyn::XmlNode & node) { particles.Read(node); });
        for (const auto & object : location->GetLevelFolders().front()->GetObjects()) {
            fuzz::CheckRoundTrip([&](zyn::XmlNode & node) { object->GetSettings().Write(node); },
                           [&](const zyn::XmlNode & node) { object->GetSettings().Read(node); });
        }
        zyn::RefCounterPtr<zyn::XmlNode> state;
        if (!zyn::ResourceLoader::Instance().Xml().LoadXmlFileEx("xml/fuzz_state", state, false)) {
            return 0;
        }
        particles.Load(state.Get());
        CheckPending(particles);
        for (const auto & object : location->GetLevelFolders().front()->GetObjects()) {
            object->GetGameState().Load(*state);
            object->GetGameState().Save(*state);
        }
    } catch (const zyn::Exception &) {
    }
    return 0;
}
