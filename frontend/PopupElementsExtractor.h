#pragma once

#include "engine/runtime/RefCounter.h"
#include "frontend/PopupElement.h"

#include <vector>

namespace zyn {
class Screen;
}

namespace Brim {

// Splits a popup into the background and the other parts that its transition animates.
class PopupElementsExtractor : public virtual zyn::RefCounter {
public:
    virtual bool CanHandle(zyn::Screen & screen) const = 0;
    virtual zyn::RefCounterPtr<PopupElementsExtractor> CreateFor(zyn::Screen & screen) const = 0;
    // False when the popup has no background to animate.
    virtual bool GetBackground(PopupElement & out) = 0;
    virtual void GetElements(std::vector<PopupElement> & out) = 0;
};

} // namespace Brim
