#pragma once

#include "game/locations/LocEffect.h"
#include "game/locations/LocLayerEventSink.h"

namespace TarnelCore {

class LocGraphic;
class LocLayer;
class LocObject;

// An effect that animates one location object's graphic: it writes term 0 of the value it
// animates and steps once per frame as a sink of the layer of the object's design. It holds
// the object until it finishes; then it lets the object and the layer go and signals its
// end, which is when it is over.
class LocObjectEffect : public LocEffect {
public:
    ~LocObjectEffect() override;
    LocObjectEffect(const LocObjectEffect &) = delete;
    LocObjectEffect & operator=(const LocObjectEffect &) = delete;

    bool IsOver() const override { return !m_pObject; }

    void OnLayerCalc(LocLayer & layer, float frameTime) override;
    // Finishes where the object is now.
    void OnMakerStopped() override;

protected:
    explicit LocObjectEffect(LocObject & object);

    // Called by the kinds' constructors once they are set up to run.
    void Start();
    // Unregisters and lets the object and the layer go, without a word.
    void ReleaseObject();
    // Release, then the end signal, the effect kept alive meanwhile.
    void Finish();
    // Once per frame while the object is held.
    virtual void Step(float frameTime) = 0;

    LocObject * GetObject() const { return m_pObject.Get(); }
    LocGraphic & GetImage() const;

private:
    zyn::RefCounterPtr<LocObject> m_pObject;
    zyn::RefCounterPtr<LocLayer> m_pLayer;
    bool m_Registered = false;
};

} // namespace TarnelCore
