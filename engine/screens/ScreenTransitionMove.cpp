/*
 * Shifts the drawn screen through the renderer offset, against the direction, by the part of the
 * slide not yet covered. ComputeStart runs once at construction and finds the progress at which
 * the screen's own rectangle first reaches the projected view, so the first frame starts there.
 * Only the four unit axis directions get such a start; any other direction starts at 0.
 */
#include "engine/screens/ScreenTransitionMove.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/screens/Screen.h"

namespace zyn {
namespace {

// 1 − inside / extent; 0 when the visible extent is empty, which would give no finite start.
float StartFromOverlap(float inside, float extent)
{
    if (!(extent > 0.0f)) {
        return 0.0f;
    }
    return 1.0f - inside / extent;
}

} // namespace

ScreenTransitionMove::ScreenTransitionMove(Screen & screen, bool open, PointT<float> direction, float duration)
    : ScreenTransitionImpl(screen, open, duration), m_Direction(direction), m_Start(ComputeStart(screen, direction))
{
}

float ScreenTransitionMove::ComputeStart(const Screen & screen, const PointT<float> & direction)
{
    RectT<float> own;
    screen.GetScreenRect(own);
    RectT<float> view;
    screen.GetProjectedRect(view);
    const float width = view.right - view.left;
    const float height = view.bottom - view.top;
    if (direction.x == -1.0f && direction.y == 0.0f) {
        // For example, a slide with direction (-1, 0), a view from 0 to 100 and the screen's right
        // edge at 40 gives 1 - 40 / 100 = 0.6.
        return StartFromOverlap(own.right - view.left, width);
    }
    if (direction.x == 1.0f && direction.y == 0.0f) {
        return StartFromOverlap(view.right - own.left, width);
    }
    if (direction.x == 0.0f && direction.y == -1.0f) {
        return StartFromOverlap(own.bottom - view.top, height);
    }
    if (direction.x == 0.0f && direction.y == 1.0f) {
        return StartFromOverlap(view.bottom - own.top, height);
    }
    return 0.0f;
}

void ScreenTransitionMove::RenderScene()
{
    if (GetProgress() >= 1.0f) {
        ScreenTransition::RenderScene();
        return;
    }
    // Covered runs from m_Start at progress 0 to 1. For example, a start of 0.6, progress 0.5 and
    // direction (-1, 0) give covered 0.8 and an offset of (0.2, 0).
    const float covered = m_Start + (1.0f - m_Start) * GetProgress();
    const PointT<float> offset(-(1.0f - covered) * m_Direction.x, -(1.0f - covered) * m_Direction.y);
    Renderer & renderer = GetRenderer();
    const PointT<float> previous = renderer.SetOffset(offset);
    ScreenTransition::RenderScene();
    renderer.SetOffset(previous);
}

} // namespace zyn
