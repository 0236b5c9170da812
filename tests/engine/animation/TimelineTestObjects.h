#pragma once

#include "engine/animation/TimelineEffect.h"
#include "engine/animation/TimelineSpriteCapableGraphic.h"
#include "support/BoxGraphic.h"

#include <string>
#include <vector>

namespace zyn::test {

// Records every effect it is asked to perform, in order.
class RecordingEffect : public TimelineEffect {
public:
    void ExecuteEffect(const std::vector<TimelineEffectInfo> & effects) override
    {
        for (const TimelineEffectInfo & info : effects) {
            executed.push_back(info.effect);
        }
    }

    std::vector<std::string> executed;
};

// A timeline sprite over a 10 x 10 box graphic.
struct BoxSprite {
    BoxSprite() : box(new BoxGraphic(10, 10)), sprite(new TimelineSpriteCapableGraphic(*box, nullptr)) {}

    RefCounterPtr<BoxGraphic> box;
    RefCounterPtr<TimelineSpriteCapableGraphic> sprite;
};

} // namespace zyn::test
