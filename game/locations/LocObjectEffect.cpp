/*
 * Ties an effect's life to its object. Start registers the effect on the design layer, so
 * OnLayerCalc drives Step each frame. Finish or the destructor unregisters it and lets the object
 * go.
 */
#include "game/locations/LocObjectEffect.h"

#include "game/locations/LocGraphic.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"

namespace TarnelCore {

LocObjectEffect::LocObjectEffect(LocObject & object) : m_pObject(&object), m_pLayer(&object.GetDesign().GetLayer()) {}

LocObjectEffect::~LocObjectEffect()
{
    ReleaseObject();
}

void LocObjectEffect::Start()
{
    m_pLayer->GetLayerEvents().AddSink(*this);
    m_Registered = true;
}

void LocObjectEffect::ReleaseObject()
{
    if (m_Registered) {
        m_pLayer->GetLayerEvents().RemoveSink(*this);
        m_Registered = false;
    }
    m_pObject.Reset();
    m_pLayer.Reset();
}

void LocObjectEffect::Finish()
{
    // The end signal's listeners may drop their last reference to the effect; this holds it alive
    // until Signal returns.
    const zyn::RefCounterPtr<LocObjectEffect> keep(this);
    ReleaseObject();
    GetEffectEvents().Signal(&LocEffectEventSink::OnEffectOver, *this);
}

LocGraphic & LocObjectEffect::GetImage() const
{
    return m_pObject->GetImage();
}

void LocObjectEffect::OnMakerStopped()
{
    // A released effect is already over; the check keeps Finish from signalling its end twice.
    if (m_pObject) {
        Finish();
    }
}

void LocObjectEffect::OnLayerCalc(LocLayer & /*layer*/, float frameTime)
{
    if (m_pObject) {
        Step(frameTime);
    }
}

} // namespace TarnelCore
