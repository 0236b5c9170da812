#pragma once

#include "engine/runtime/RefCounter.h"

#include <cstdint>
#include <vector>

namespace zyn {
class TImage;
class TParticleEmitter;
} // namespace zyn

namespace Brim {

// The sample objects that every thumbnail of the choose-level screen draws with; shared by
// all records and never shown themselves.
struct ThumbSamples {
    zyn::RefCounterPtr<zyn::TImage> frame;
    zyn::RefCounterPtr<zyn::TImage> locked;
    zyn::RefCounterPtr<zyn::TParticleEmitter> goldStar;
    zyn::RefCounterPtr<zyn::TParticleEmitter> greenStar;
    zyn::RefCounterPtr<zyn::TImage> goldActiveTrue;
    zyn::RefCounterPtr<zyn::TImage> goldDisableFalse;
    zyn::RefCounterPtr<zyn::TImage> goldActiveFalse;
    zyn::RefCounterPtr<zyn::TImage> goldDisableTrue;
    zyn::RefCounterPtr<zyn::TImage> greenActiveTrue;
    zyn::RefCounterPtr<zyn::TImage> greenDisableFalse;
    zyn::RefCounterPtr<zyn::TImage> greenActiveFalse;
    zyn::RefCounterPtr<zyn::TImage> greenDisableTrue;
};

// One level's thumbnail on the choose-level screen: its picture, its three gold (word list)
// and three green (picture list) stars and their effects. The stars of the record's mode are
// drawn as "Active" pictures, the others as "Disable" ones; "True" marks an earned star, and
// the effects of the mode sparkle over the earned stars of an unlocked level.
class ThumbRecord {
public:
    static constexpr int c_Stars = 3;

    // The emitters run for the earned stars of the mode; a locked level's are left alone.
    void CalcScene(float dt) const;
    // The picture, then the lock, or the stars from right to left.
    void Render() const;
    // The picture drawn for star j of either colour in the current mode.
    zyn::TImage & GoldPicture(int star) const;
    zyn::TImage & GreenPicture(int star) const;
    // The emitters of the mode: gold for the word list, green for the picture list.
    const std::vector<zyn::RefCounterPtr<zyn::TParticleEmitter>> & ModeEmitters() const;

    bool unlocked = false;
    std::int32_t mode = 0;
    std::int32_t wordStars = 0;
    std::int32_t pictureStars = 0;
    zyn::RefCounterPtr<zyn::TImage> thumbnail;
    const ThumbSamples * samples = nullptr;
    std::vector<zyn::RefCounterPtr<zyn::TParticleEmitter>> goldEmitters;
    std::vector<zyn::RefCounterPtr<zyn::TParticleEmitter>> greenEmitters;
    float starStep = 10.0f;
};

} // namespace Brim
