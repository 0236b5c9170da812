/*
 * Loads its pictures and fonts through the graphic cache and font manager passed in, and keeps
 * both as pointers, so both must outlive the scene. The constructor builds a packed sprite, a
 * scrolling tiled strip cut from atlas000, six small sprites cut from the same picture, and three
 * texts. Step animates scrolling, typing, rotation and fading from the accumulated m_Time. Draw
 * paints pictures first and texts last, so the text lies on top.
 */
#include "TextDemo.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/sprites/ImageTilesLoaderFromCache.h"

#include <cmath>

namespace zyn::demo {

TextDemoScene::TextDemoScene(Renderer & renderer, GraphicCache & cache, BitmapFontManager & fonts)
    : m_Renderer(renderer), m_pCache(&cache), m_pFonts(&fonts)
{
    // The layout string describes how pictures are placed in the packed atlas that the loader
    // below reads.
    m_pRects = new PackedImageRects("300 200 1 (0 2 (0 0 0 256 0 200 1)(256 0 0 44 200 400 1))");
    AtlasLoaderFromCache atlases(*m_pCache, "gfx/demo/atlas");
    m_pPacked = new PackedSprite(renderer, *m_pRects, atlases, 0, false);
    m_pPacked->Placement().SetPosition(470, 110, e_ValueTerm::Term0);

    // The top of the same atlas, tiled in small tiles and scrolled endlessly.
    const ImageTilesLoaderFromCache tiles(*m_pCache, "gfx/demo/atlas000", nullptr);
    m_pStrip = new TiledSprite(renderer, tiles, 0, 16, 64, false);
    // Sets the strip to 256 by 150 pixels; AnimateScroll in Step shifts its tiles within that
    // area.
    m_pStrip->SetSpriteSize(PointT<int>(256, 150));
    m_pStrip->Placement().SetPosition(0, 420, e_ValueTerm::Term0);

    for (int i = 0; i < 6; ++i) {
        RefCounterPtr<Sprite> sprite;
        // All six sprites take the same rectangle of atlas000 and differ only in position and,
        // from Step, rotation.
        CreateSprite(*m_pCache, 0, "gfx/demo/atlas000", RectT<int>(208, 28, 252, 72), sprite);
        sprite->Placement().SetPosition(60.0f + 60.0f * static_cast<float>(i), 360, e_ValueTerm::Term0);
        m_Sprites.push_back(sprite);
    }

    RefCounterPtr<BitmapFont> large;
    RefCounterPtr<BitmapFont> small;
    m_pFonts->GetFont("gfx/demo/Large,FFD060", large);
    m_pFonts->GetFont("gfx/demo/Small", small);
    m_pTitle = new Text(*large, "Velmocore text", false, PointT<float>(720, 0), c_TextAlignCenter | c_TextCapitals,
                        PointT<float>(2, 0));
    m_pTitle->Placement().SetPosition(40, 30, e_ValueTerm::Term0);
    m_pBody = new Text(*small,
                       "Bitmap fonts, {color:80FF80}colour tags{/color}, wrapping and alignment.{br}"
                       "The picture on the right is packed into an atlas. The strip below scrolls "
                       "{color:FF9090}tiles{/color} of the same atlas.",
                       false, PointT<float>(400, 0), c_TextCapitals | c_TextEvenLines, PointT<float>(0, 4));
    m_pBody->Placement().SetPosition(40, 110, e_ValueTerm::Term0);
    m_pTyping = new Text(*small, "This line types itself out...", false, PointT<float>(400, 0),
                         c_TextCapitals | c_TextAlignRight, PointT<float>());
    m_pTyping->Placement().SetPosition(40, 320, e_ValueTerm::Term0);
}

void TextDemoScene::Step(float dt)
{
    m_Time += dt;
    m_pStrip->AnimateScroll(40.0f, 0.0f, dt);
    // Shows fmod(m_Time, 4) · 10 characters: for example 25 at m_Time 2.5. The count falls back to
    // 0 every 4 units, so the line retypes itself.
    m_pTyping->SetCharCountLimit(static_cast<unsigned>(std::fmod(m_Time, 4.0f) * 10.0f));
    for (std::size_t i = 0; i < m_Sprites.size(); ++i) {
        // Each sprite is turned 30 further than the one before it, and all turn at 60 per unit of
        // m_Time.
        m_Sprites[i]->SetRotationAngle(m_Time * 60.0f + static_cast<float>(i) * 30.0f, e_ValueTerm::Term0);
    }
    // The packed picture's alpha swings between 0.5 and 1.
    m_pPacked->SetAlpha(0.75f + 0.25f * std::sin(m_Time), e_ValueTerm::Term0);
}

void TextDemoScene::Draw()
{
    m_Renderer.Clear(Color(24, 28, 40, 255));
    m_pStrip->Render();
    m_pPacked->Render();
    for (const RefCounterPtr<Sprite> & sprite : m_Sprites) {
        sprite->Render();
    }
    m_pTitle->Render();
    m_pBody->Render();
    m_pTyping->Render();
}

} // namespace zyn::demo
