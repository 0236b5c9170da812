#pragma once

#include "DemoScreen.h"

#include "engine/graphics/fonts/BitmapFont.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/graphics/sprites/GraphicCache.h"
#include "engine/graphics/sprites/PackedSprite.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/sprites/TiledSprite.h"

#include <string>
#include <vector>

namespace zyn::demo {

// A screen of text and pictures for an 800 x 600 window: a packed picture loaded through the
// graphic cache, a scrolling tiled strip, sprites, and texts in two bitmap fonts with colour
// tags, wrapping and alignment, one typing itself out. Its fonts and atlas come from the
// demonstration's data folder (WriteDemoData).
class TextDemoScene : public DemoScreen {
public:
    TextDemoScene(Renderer & renderer, GraphicCache & cache, BitmapFontManager & fonts);
    TextDemoScene(const TextDemoScene &) = delete;
    TextDemoScene & operator=(const TextDemoScene &) = delete;

    void Step(float dt) override;
    void Draw() override;

private:
    Renderer & m_Renderer;
    GraphicCache * m_pCache;
    BitmapFontManager * m_pFonts;
    RefCounterPtr<PackedImageRects> m_pRects;
    RefCounterPtr<PackedSprite> m_pPacked;
    RefCounterPtr<TiledSprite> m_pStrip;
    std::vector<RefCounterPtr<Sprite>> m_Sprites;
    RefCounterPtr<Text> m_pTitle;
    RefCounterPtr<Text> m_pBody;
    RefCounterPtr<Text> m_pTyping;
    float m_Time = 0.0f;
};

} // namespace zyn::demo
