#pragma once

#include "engine/runtime/RefCounter.h"

namespace zyn {

class Image;

namespace impl {

// Which points of a control belong to it, in integer coordinates relative to the top-left
// corner of the control's graphic.
class TControlMask : public virtual RefCounter {
public:
    virtual bool HitTest(int x, int y) const = 0;
};

// Inside when left <= x < right and top <= y < bottom.
class TControlRectMask : public TControlMask {
public:
    TControlRectMask(int left, int top, int right, int bottom)
        : m_Left(left), m_Top(top), m_Right(right), m_Bottom(bottom)
    {
    }

    bool HitTest(int x, int y) const override { return x >= m_Left && x < m_Right && y >= m_Top && y < m_Bottom; }

private:
    int m_Left;
    int m_Top;
    int m_Right;
    int m_Bottom;
};

// A grey picture placed at an offset: a zero byte, not a non-zero one, marks the hit area,
// so artists paint the shape black on white.
class TControlImageMask : public TControlMask {
public:
    // Throws when the picture, once decompressed, is not one byte of grey per pixel.
    TControlImageMask(Image & image, int offsetX, int offsetY);
    ~TControlImageMask() override;

    bool HitTest(int x, int y) const override;

private:
    RefCounterPtr<Image> m_pImage;
    int m_OffsetX;
    int m_OffsetY;
};

} // namespace impl
} // namespace zyn
