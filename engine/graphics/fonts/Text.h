#pragma once

#include "engine/graphics/drawables/CapableGraphic.h"
#include "engine/graphics/fonts/BitmapFontDrawer.h"

#include <memory>
#include <string>
#include <vector>

namespace zyn {

// Style bits of a text.
constexpr unsigned c_TextAlignRight = 1;
constexpr unsigned c_TextAlignBottom = 2;
constexpr unsigned c_TextAlignCenter = 4;
constexpr unsigned c_TextAlignMiddle = 8;
constexpr unsigned c_TextSingleLine = 16;
constexpr unsigned c_TextCapitals = 32;
constexpr unsigned c_TextEvenLines = 64;

namespace impl {

// A stretch of one line drawn in one colour, in box coordinates.
struct TextRun {
    BitmapString chars;
    RectT<float> rect;
    // All zero: the text's colour.
    Color color = Color::NoColor();
};

// A stretch of text while lines are broken.
struct TextPiece {
    std::string text;
    bool startsLine = false;
    Color color = Color::NoColor();
};

// One text laid out in a box: wrapped at blanks, aligned, cut into runs of one colour.
class MeasuredText {
public:
    MeasuredText(BitmapFontDrawer & drawer, const std::string & text, bool plain, unsigned style,
                 const PointT<float> & box);

    bool Fits() const { return m_Fits; }
    // The text laid out: its macros filled in, as the player reads it.
    const std::string & GetText() const { return m_Text; }
    const PointT<float> & GetMeasuredSize() const { return m_MeasuredSize; }
    const std::vector<TextRun> & GetRuns() const { return m_Runs; }
    BitmapFontDrawer & GetDrawer() const { return *m_pDrawer; }

private:
    // Lays the text out with the wrap width; answers the mean paragraph line width.
    float Place(const std::string & text, float wrapWidth);
    void Break(const std::string & text, float wrapWidth, std::vector<TextPiece> & pieces, int & lines,
               float & meanWidth) const;
    // The token cut at its colour tags; colour follows the tags.
    void SplitAtTags(const std::string & token, Color & colour, std::vector<TextPiece> & pieces) const;
    float MeasureWidth(const std::string & text) const;

    RefCounterPtr<BitmapFontDrawer> m_pDrawer;
    std::string m_Text;
    bool m_Fits = true;
    PointT<float> m_Box;
    PointT<float> m_MeasuredSize;
    unsigned m_Style;
    bool m_Plain;
    std::vector<TextRun> m_Runs;
};

} // namespace impl

// A text in one bitmap font inside a box: wildcards replaced, wrapped at blanks, aligned,
// coloured by "{color:RRGGBB}" ... "{/color}" tags, optionally in capitals, with even line
// lengths, or cut to its first characters. A plain text is taken literally.
class Text : public CapableGraphic {
public:
    // size: the box; a height of 0 or less makes the box as high as the text.
    Text(BitmapFont & font, const std::string & text, bool plain, const PointT<float> & size, unsigned style,
         const PointT<float> & charOffsets);
    // Shares the drawer; the copy lays itself out when first needed.
    Text(const Text & other);
    Text & operator=(const Text & other);
    ~Text() override;

    const std::string & GetText() const { return m_Text; }
    void SetText(const std::string & text, bool force);
    void SetText(BitmapFont & font, const std::string & text);
    void SetFont(BitmapFont & font);
    BitmapFontDrawer & GetFontDrawer() const { return *m_pDrawer; }
    void SetPlacementSize(float width, float height);
    float GetWidth() const { return m_Width; }
    float GetHeight() const;
    unsigned GetStyle() const { return m_Style; }
    float GetMeasuredWidth() const;
    float GetMeasuredHeight() const;
    bool DoesTextFits() const;
    // The index of the last line: 0 for one line and for an empty text.
    int GetMeasuredLines() const;
    // How many characters Render draws; all bits set for no limit.
    void SetCharCountLimit(unsigned limit) { m_CharCountLimit = limit; }
    bool IsCharCountLimited() const;
    // The box rectangle of count characters from start of a line; false (with the range cut
    // to the line) when the line or the range lies outside the text.
    bool MeasureSubString(int line, int start, int count, RectT<float> & rect) const;
    // Applies the placement's integer positioning to the drawer and lays out when needed.
    void CalcText();
    const impl::MeasuredText & GetMeasuredText() const;

    RectT<float> GetPlacementRect(bool full) const override;
    void SetScaling(float, float, e_ValueTerm) override {}
    PointT<float> GetScaling(e_ValueTerm) const override { return PointT<float>(1.0f, 1.0f); }
    void SetRotationCenter(float, float) override {}
    PointT<float> GetRotationCenter() const override { return PointT<float>(); }
    void SetRotationAngle(float, e_ValueTerm) override {}
    float GetRotationAngle(e_ValueTerm) const override { return 0.0f; }
    void SetAlpha(float alpha, e_ValueTerm term) override;
    float GetAlpha(e_ValueTerm term) const override;
    void SetColor(const Color & color, e_EnvColorMode mode) override;
    Color GetColor() const override { return m_pDrawer->GetColor(); }
    e_EnvColorMode GetColorMode() const override { return m_pDrawer->GetColorMode(); }
    void SetDrawBlendMode(e_BlendOp, e_Blend, e_Blend) override {}
    void GetDrawBlendMode(e_BlendOp * op, e_Blend * source, e_Blend * destination) const override;
    void SetInterpolation(e_Interpolation) override {}
    e_Interpolation GetInterpolation() const override { return e_Interpolation::Linear; }
    void Render() override;

private:
    void UpdateMeasuredText();
    // Lays out the text with its wildcards replaced.
    void Measure(const std::string & prepared);
    void SetDrawerSettings(BitmapFontDrawer & drawer) const;
    void ReplaceDrawer(BitmapFont & font);
    std::string PrepareText(const std::string & text) const;
    float GetBoxHeight() const;
    void NoteDrawn(const PointT<float> & topLeft) const;

    std::string m_Text;
    bool m_Plain;
    unsigned m_Style;
    float m_Width;
    float m_Height;
    Color m_Color = Color::NoColor();
    float m_Alpha[c_ValueTermCount];
    RefCounterPtr<BitmapFontDrawer> m_pDrawer;
    mutable std::unique_ptr<impl::MeasuredText> m_pMeasured;
    unsigned m_CharCountLimit = ~0u;
};

} // namespace zyn
