#pragma once

#include "engine/graphics/drawables/Graphic.h"

namespace zyn {

// A graphic that only occupies a rectangle of the given size at its placement; it draws
// nothing, and its owner stamps it.
class GraphicImpl : public Graphic {
public:
    void SetSize(float width, float height)
    {
        m_Width = width;
        m_Height = height;
    }
    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }

    RectT<float> GetPlacementRect(bool full) const override { return Placement().GetRect(m_Width, m_Height, full); }

private:
    float m_Width = 0.0f;
    float m_Height = 0.0f;
};

} // namespace zyn
