#pragma once

#include "engine/graphics/sprites/Sprite.h"
#include "engine/tobjects/TSpriteBase.h"

namespace zyn {

// A sprite object whose picture is a plain Sprite.
class TSprite : public TSpriteBase {
public:
    using TSpriteBase::TSpriteBase;

    Sprite * GetSprite() const override = 0;
};

} // namespace zyn
