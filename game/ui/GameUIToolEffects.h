#pragma once

#include "engine/runtime/RefCounter.h"

#include <string>
#include <vector>

namespace zyn {
class TObject;
class TScreen;
} // namespace zyn

namespace TarnelCore {

class LocHintEffect;
class LocObject;

// What the tools show in the interface for a while: their passing objects (emitters, flying
// texts), released as they end, and the hint effects ("project/Effects/HintEffect/" + name).
class GameUIToolEffects {
public:
    explicit GameUIToolEffects(zyn::TScreen & screen);
    ~GameUIToolEffects();
    GameUIToolEffects(const GameUIToolEffects &) = delete;
    GameUIToolEffects & operator=(const GameUIToolEffects &) = delete;

    // Emitters end when their particles are gone, flying texts when their flight is over; any
    // other object lasts until it is released.
    static bool HasEnded(const zyn::TObject & object);

    // Adds the object to the screen until it ends or ReleaseAll.
    void Add(zyn::TObject & object);
    // Takes the ended objects off the screen.
    void ReleaseEnded();
    void ReleaseAll();
    // Null when the object lies in no location or the effect is not defined.
    void CreateHintEffect(LocObject & object, zyn::RefCounterPtr<LocHintEffect> & out, const std::string & name);

private:
    zyn::TScreen & m_Screen;
    std::vector<zyn::RefCounterPtr<zyn::TObject>> m_Objects;
};

} // namespace TarnelCore
