#include "game/play/LocationLoopScope.h"

#include "game/locations/Location.h"
#include "game/locations/LocationParticles.h"

namespace TarnelCore {

LocationLoopScope::LocationLoopScope(Location & location) : m_Location(&location)
{
    location.SetEventsEnabled(true);
    location.Signal(&LocationEventSink::OnBeginLocationLoop, location);
    location.StartOnEnterAnimations();
}

LocationLoopScope::~LocationLoopScope()
{
    m_Location->Signal(&LocationEventSink::OnEndLocationLoop, *m_Location);
    m_Location->GetParticles().StopFiniteEffects();
    m_Location->SetEventsEnabled(false);
}

} // namespace TarnelCore
