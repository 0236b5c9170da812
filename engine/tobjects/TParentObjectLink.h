#pragma once

#include "engine/runtime/Rect.h"
#include "engine/runtime/RefCounter.h"

namespace zyn {

// How an object that adopts children (a panel, a button with its caption) is seen by them.
class TParentObjectLink : public virtual RefCounter {
public:
    virtual bool IsParentEnabled() const = 0;
    virtual bool IsParentInteractive() const = 0;
    // The rectangle the children's position keywords are measured in.
    virtual void GetParentObjectRect(RectT<float> & rect) const = 0;
};

} // namespace zyn
