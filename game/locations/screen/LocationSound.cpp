/*
 * Keeps a location screen's ambient sound in step with its location: the object is registered with
 * the location for its whole lifetime, and at the start of each location loop it stops and
 * restarts the tagged environment sound in one batch that runs on the sound engine.
 */
#include "game/locations/screen/LocationSound.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/screens/GameContext.h"
#include "engine/sound/CadiSoundExec.h"
#include "engine/sound/GameSound.h"
#include "game/locations/Location.h"
#include "game/locations/LocationSettings.h"
#include "game/locations/screen/LocationScreen.h"

namespace TarnelCore {

const char * const LocationSound::c_Tag = "locenv";

LocationSound::LocationSound(LocationScreen & screen) : m_Screen(screen)
{
    m_Screen.GetLocation().AddSink(*this);
}

LocationSound::~LocationSound()
{
    m_Screen.GetLocation().RemoveSink(*this);
}

void LocationSound::OnBeginLocationLoop(Location & location)
{
    const zyn::GameContext & context = m_Screen.GetContext();
    // Without sound nothing is stopped and no sink is asked for a name.
    if (!context.HasSound()) {
        return;
    }
    zyn::CadiSoundExec batch(context.GetSound().CadiEngine());
    batch.BatchStopSoundsWithTag(c_Tag, true);
    std::string environment;
    m_Screen.GetScreenEvents().Signal(&LocationScreenEventSink::OnLocationWantEnvironment, m_Screen, environment);
    // A sink that leaves the name empty falls back to the location settings.
    if (environment.empty()) {
        environment = location.GetSettings().GetCadiEnvironment();
    }
    batch.BatchStartSound(environment, c_Tag, true);
    batch.Run();
}

} // namespace TarnelCore
