#pragma once

#include "engine/screens/ScreenRefCounterPtr.h"

namespace zyn {

class GameContext;

namespace impl {

// Makes the slides of one slide node of a slide show.
class SlideScreenLoader {
public:
    virtual ~SlideScreenLoader() = default;

    virtual unsigned GetSlideCount() const = 0;
    // False, with out empty, when the slide cannot be built.
    virtual bool LoadSlide(GameContext & context, unsigned index, ScreenRefCounterPtr<Screen> & out) = 0;
    // Whether the timer may leave the slide.
    virtual bool IsSlideFinished(Screen & slide) const = 0;
};

} // namespace impl
} // namespace zyn
