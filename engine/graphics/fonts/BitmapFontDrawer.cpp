/*
 * Turns UTF-8 or UTF-16 text into pointers to the font data's characters and walks them with a
 * pen, either only measuring or drawing each one through the sprite of its texture. The
 * constructor makes one sprite for each font texture and gives them all the font's colour.
 * SetColor, SetAlpha and SetMaintainIntegerPosition pass their setting on to every sprite, so
 * characters drawn from any texture look alike. Measuring and drawing share RenderStringImpl, so
 * both move the pen the same way.
 */
#include "engine/graphics/fonts/BitmapFontDrawer.h"

#include "engine/runtime/CharConv.h"

namespace zyn {

BitmapFontDrawer::BitmapFontDrawer(BitmapFont & font, const PointT<float> & charOffsets)
    : m_pFont(&font), m_pData(&font.GetFontData()), m_CharOffsets(charOffsets)
{
    for (const RefCounterPtr<Texture> & texture : m_pData->GetTextures()) {
        RefCounterPtr<Sprite> sprite(new Sprite(font.GetRenderer(), *texture));
        m_Sprites.push_back(sprite);
    }
    SetColor(font.GetColor(), e_EnvColorMode::Multiply);
}

BitmapString BitmapFontDrawer::ConvertString(const std::string & utf8) const
{
    return ConvertString(CharConv::U8ToW(utf8));
}

BitmapString BitmapFontDrawer::ConvertString(const std::u16string & text) const
{
    BitmapString chars;
    chars.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); i = CharConv::NextCodePoint(text, i)) {
        chars.push_back(&m_pData->GetDisplayChar(CharConv::CodePointAt(text, i)));
    }
    return chars;
}

void BitmapFontDrawer::MeasureString(const std::string & utf8, PointT<float> & size) const
{
    MeasureString(ConvertString(utf8), size);
}

void BitmapFontDrawer::MeasureString(const BitmapString & chars, PointT<float> & size) const
{
    // The pen starts at (0, 0), so where it ends is the size: advances 5 and 7 with a char offset
    // x of 1 give x = 13, and y is one font height.
    size = PointT<float>();
    RenderStringImpl(chars, true, size);
}

void BitmapFontDrawer::RenderString(const std::string & utf8, const PointT<float> & position) const
{
    RenderString(ConvertString(utf8), position);
}

void BitmapFontDrawer::RenderString(const BitmapString & chars, const PointT<float> & position) const
{
    PointT<float> pen = position;
    RenderStringImpl(chars, false, pen);
}

void BitmapFontDrawer::RenderStringImpl(const BitmapString & chars, bool measureOnly, PointT<float> & pen) const
{
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const impl::BitmapChar & c = *chars[i];
        if (i > 0) {
            pen.x += m_CharOffsets.x;
        }
        // A character whose image index is -1 or beyond the sprites is not drawn, but it still
        // moves the pen by its advance.
        if (!measureOnly && c.imageIndex >= 0 && static_cast<std::size_t>(c.imageIndex) < m_Sprites.size()) {
            Sprite & sprite = *m_Sprites[static_cast<std::size_t>(c.imageIndex)];
            sprite.SetClipRect(c.rect);
            // The sprite shows its whole texture clipped to rect, so subtracting rect's left and
            // top puts the clipped picture's corner at the pen plus the offset.
            sprite.Placement().SetPosition(c.offset.x + pen.x - static_cast<float>(c.rect.left),
                                           c.offset.y + pen.y - static_cast<float>(c.rect.top), e_ValueTerm::Term0);
            sprite.Render();
        }
        pen.x += static_cast<float>(c.advance);
    }
    // The pen moves down one line height plus char offset y after every string, even an empty one.
    pen.y += GetFontHeight();
}

void BitmapFontDrawer::SetColor(const Color & color, e_EnvColorMode mode)
{
    m_Color = color;
    m_ColorMode = mode;
    for (const RefCounterPtr<Sprite> & sprite : m_Sprites) {
        sprite->SetColor(color, mode);
    }
}

void BitmapFontDrawer::SetAlpha(float alpha)
{
    m_Alpha = alpha;
    for (const RefCounterPtr<Sprite> & sprite : m_Sprites) {
        sprite->SetAlpha(alpha, e_ValueTerm::Term0);
    }
}

void BitmapFontDrawer::SetMaintainIntegerPosition(bool maintain)
{
    for (const RefCounterPtr<Sprite> & sprite : m_Sprites) {
        sprite->Placement().SetMaintainIntegerPosition(maintain);
    }
}

} // namespace zyn
