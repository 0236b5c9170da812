#include "game/locations/LocObjectEffect.h"

#include "game/locations/LocGraphic.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"

namespace TarnelCore {

LocObjectEffect::LocObjectEffect(LocObject & object) : m_Object(&object), m_Layer(&object.GetDesign().GetLayer()) {}

LocObjectEffect::~LocObjectEffect()
{
    ReleaseObject();
}

void LocObjectEffect::Start()
{
    m_Layer->GetLayerEvents().AddSink(*this);
    m_Registered = true;
}

void LocObjectEffect::ReleaseObject()
{
    if (m_Registered) {
        m_Layer->GetLayerEvents().RemoveSink(*this);
        m_Registered = false;
    }
    m_Object.Reset();
    m_Layer.Reset();
}

void LocObjectEffect::Finish()
{
    const zyn::RefCounterPtr<LocObjectEffect> keep(this);
    ReleaseObject();
    GetEffectEvents().Signal(&LocEffectEventSink::OnEffectOver, *this);
}

LocGraphic & LocObjectEffect::GetImage() const
{
    return m_Object->GetImage();
}

void LocObjectEffect::OnLayerCalc(LocLayer & /*layer*/, float frameTime)
{
    if (m_Object) {
        Step(frameTime);
    }
}

} // namespace TarnelCore
