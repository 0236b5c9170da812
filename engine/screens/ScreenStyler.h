#pragma once

#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {

class TScreen;

// A game-supplied object that a described screen keeps and consults; what it does for the
// screen is the game's affair.
class ScreenStyler : public virtual RefCounter {
public:
    // Called each time the screen's size is set, after the new size is stored.
    virtual void OnScreenSizeChanged(TScreen & screen) = 0;
};

// Makes the stylers of one name (the "Styler" key of a screen description).
class ScreenStylerFactory : public virtual RefCounter {
public:
    virtual std::string GetName() const = 0;
    // out may stay null.
    virtual void CreateStyler(TScreen & screen, RefCounterPtr<ScreenStyler> & out) = 0;
};

} // namespace zyn
