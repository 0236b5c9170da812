#pragma once

#include "engine/graphics/fonts/BitmapFont.h"
#include "engine/graphics/sprites/Sprite.h"

#include <string>
#include <vector>

namespace zyn {

// A converted string: one character of the font per code point (a surrogate pair is one
// character; one outside the font shows its replacement).
using BitmapString = std::vector<const impl::BitmapChar *>;

// Measures and draws strings of a font: one sprite per font texture, clipped to each
// character in turn.
class BitmapFontDrawer : public virtual RefCounter {
public:
    // Colour: the font's, in mode 0.
    BitmapFontDrawer(BitmapFont & font, const PointT<float> & charOffsets);
    // Shares the font and the sprites.
    BitmapFontDrawer(const BitmapFontDrawer & other) = default;
    BitmapFontDrawer & operator=(const BitmapFontDrawer &) = delete;

    BitmapString ConvertString(const std::string & utf8) const;
    BitmapString ConvertString(const std::u16string & text) const;
    // The pen movement of the string from (0, 0): the advances plus the char offset x
    // between characters, and the line height plus the char offset y.
    void MeasureString(const std::string & utf8, PointT<float> & size) const;
    void MeasureString(const BitmapString & chars, PointT<float> & size) const;
    // Draws with the pen starting at position.
    void RenderString(const std::string & utf8, const PointT<float> & position) const;
    void RenderString(const BitmapString & chars, const PointT<float> & position) const;
    // Draws (or only measures) the characters, moving the pen.
    void RenderStringImpl(const BitmapString & chars, bool measureOnly, PointT<float> & pen) const;

    float GetFontHeight() const { return m_pFont->GetFontData().GetLineHeight() + m_CharOffsets.y; }
    const PointT<float> & GetCharOffsets() const { return m_CharOffsets; }
    BitmapFont & GetFont() const { return *m_pFont; }
    void SetColor(const Color & color, e_EnvColorMode mode);
    const Color & GetColor() const { return m_Color; }
    e_EnvColorMode GetColorMode() const { return m_ColorMode; }
    void SetAlpha(float alpha);
    float GetAlpha() const { return m_Alpha; }
    void SetMaintainIntegerPosition(bool maintain);
    const std::vector<RefCounterPtr<Sprite>> & GetSprites() const { return m_Sprites; }

private:
    RefCounterPtr<BitmapFont> m_pFont;
    const impl::BitmapFontImpl * m_pData;
    std::vector<RefCounterPtr<Sprite>> m_Sprites;
    PointT<float> m_CharOffsets;
    Color m_Color = Color::White();
    e_EnvColorMode m_ColorMode = e_EnvColorMode::Multiply;
    float m_Alpha = 1.0f;
};

} // namespace zyn
