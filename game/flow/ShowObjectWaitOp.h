#pragma once

#include "game/flow/LocEffectWaitedOp.h"

namespace TarnelCore {

class LocObject;

// A script's faded show or removal of a location object, waited for as the object's name followed
// by "_op_display" or "_op_remove". However it ends (its fade over, cancelled, or dropped with the
// game screen's list) the object is left in its final state: fully opaque and existing when shown,
// absent when removed.
class ShowObjectWaitOp : public LocEffectWaitedOp {
public:
    ShowObjectWaitOp(LocObject & object, bool show);
    ~ShowObjectWaitOp() override;

    void OnEffectOver(LocEffect & effect) override;

    static std::string MakeName(const LocObject & object, bool show);

private:
    // The fade is held while the base takes it, which lets go of one that is over at once.
    ShowObjectWaitOp(LocObject & object, bool show, const zyn::RefCounterPtr<LocEffect> & fade);

    // Opaque, and existing as the operation asks.
    void Complete() const;

    zyn::RefCounterPtr<LocObject> m_pObject;
    bool m_Show;
};

} // namespace TarnelCore
