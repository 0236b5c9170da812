/*
 * Ties a location loop to an object's lifetime: events are enabled before the begin signal and
 * disabled only after the end signal, so listeners hear both.
 */
#include "game/play/LocationLoopScope.h"

#include "game/locations/Location.h"
#include "game/locations/LocationParticles.h"

namespace TarnelCore {

LocationLoopScope::LocationLoopScope(Location & location) : m_pLocation(&location)
{
    location.SetEventsEnabled(true);
    location.Signal(&LocationEventSink::OnBeginLocationLoop, location);
    location.StartOnEnterAnimations();
}

LocationLoopScope::~LocationLoopScope()
{
    m_pLocation->Signal(&LocationEventSink::OnEndLocationLoop, *m_pLocation);
    m_pLocation->GetParticles().StopFiniteEffects();
    m_pLocation->SetEventsEnabled(false);
}

} // namespace TarnelCore
