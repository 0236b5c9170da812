#pragma once

#include <string>

namespace zyn::test {

// A picture's 8-bit grey levels, or its opacity, as ImageMagick reads them: for holding drawn
// letters against a font's pictures of them.
class GreyPicture {
public:
    // The picture's grey levels with its alpha dropped, or with opacity its alpha channel; an
    // empty picture when ImageMagick cannot read it.
    static GreyPicture Read(const std::string & picture, bool opacity);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    // The level at the point; 0 outside the picture.
    int At(int x, int y) const;

    // How many pixels of the w x h area at (left, top) differ by more than a quarter of the
    // levels from those of the other picture's area at (otherLeft, otherTop).
    int CountUnlike(int left, int top, const GreyPicture & other, int otherLeft, int otherTop, int w, int h) const;
    // How many pixels of the w x h area at (left, top), where a letter was drawn in one colour
    // over a plain ground, fall on the other side than the letter's opacity picture says, the
    // shape's area at (shapeLeft, shapeTop): the ground's level is taken where the shape is
    // clear and the letter's where it is opaque, and a pixel counts as drawn nearer the
    // letter's. So the blends at the letter's edges count as the opacity says, over any
    // ground and in any colour. A shape without an opaque pixel (a blank) counts the pixels
    // unlike the ground.
    int CountDifferentShape(int left, int top, const GreyPicture & shape, int shapeLeft, int shapeTop, int w,
                            int h) const;

private:
    int m_Width = 0;
    int m_Height = 0;
    std::string m_Levels;
};

} // namespace zyn::test
