/*
 * Makes a panel whose children roll vertically through its rectangle. The constructor checks the
 * size, reads the speed and gap, optionally stacks the children, computes the content bounds once
 * with CalcScrollParams and registers for screen events so that activation restarts the roll.
 * CalcScene advances m_Offset each frame, and GetPlacementRect shifts the panel's rectangle by it,
 * which carries the children along. Render swaps in a world projection limited to the panel's
 * rectangle and restores the previous one afterwards.
 */
#include "engine/controls/TScrollPanel.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/screens/Screen.h"
#include "engine/tobjects/TSprite.h"
#include "engine/tobjects/TText.h"

#include <algorithm>
#include <cmath>

namespace zyn {

namespace {

// Gaps at or below this keep the configured one.
constexpr float c_KeepGap = -1000.0f;

float HeightOf(const RectT<float> & rect)
{
    return rect.bottom - rect.top;
}

} // namespace

TScrollPanel::TScrollPanel(Screen & screen, SettingsNode & node)
    : TPanel(screen, node, ProgressInfo::NoProgress())
{
    // A zero width or height is rejected, because the bounds and the clipping projection are built
    // from them.
    if (GetWidth() == 0.0f) {
        node.ThrowInvalidChildException("Width{os}");
    }
    if (GetHeight() == 0.0f) {
        node.ThrowInvalidChildException("Height{os}");
    }
    m_ScrollSpeed = node.GetFloat("ScrollSpeed", 0.0f);
    m_ObjectsAutoOffset = node.GetFloat("ObjectsAutoOffset", 10.0f);
    if (node.GetValue<bool>("AutoArrange", false)) {
        // Stacking happens before CalcScrollParams, so the bounds describe the stacked layout.
        ArrangeObjects(*this);
    }
    // The content may stand between whole units while it rolls.
    Placement().SetMaintainIntegerPosition(false);
    CalcScrollParams();
    m_Offset = m_StartOffset;
    // Registered here and removed in the destructor, so the screen's sink list never holds a dead
    // panel.
    screen.GetEvents().AddSink(*this);
}

TScrollPanel::~TScrollPanel()
{
    GetScreen().GetEvents().RemoveSink(*this);
}

void TScrollPanel::ArrangeObjects(float gap)
{
    // A gap of -1000 or below keeps the current m_ObjectsAutoOffset.
    if (gap > c_KeepGap) {
        m_ObjectsAutoOffset = gap;
    }
    ArrangeObjects(*this);
}

// Recursive: a nested panel counts as the stacked height of its own children. Each object's y
// translation, if non-zero, replaces the gap above it and is then reset to 0, so a later
// arrangement uses the auto gap. For example, heights 20 and 30 with a gap of 10 give tops at 0
// and 30, and a return of 60.
float TScrollPanel::ArrangeObjects(TPanel & panel)
{
    float cursor = 0.0f;
    for (const RefCounterPtr<TObjectBase> & base : panel.GetObjects().GetObjectVector()) {
        TObject * object = dynamic_cast<TObject *>(base.Get());
        if (!object || !object->IsEnabled() || !object->GetGraphic()) {
            continue;
        }
        float height = 0.0f;
        if (auto * child = dynamic_cast<TPanel *>(object)) {
            height = ArrangeObjects(*child);
        } else if (auto * text = dynamic_cast<TText *>(object)) {
            height = text->GetText().GetMeasuredHeight();
        } else if (auto * sprite = dynamic_cast<TSprite *>(object)) {
            height = HeightOf(sprite->GetSprite()->GetScaledRect(false));
        } else {
            height = HeightOf(object->GetGraphic()->GetPlacementRect(false));
        }
        // Also skips NaN heights.
        if (!(height > 0.0f)) {
            continue;
        }
        RectPlacement & placement = object->GetGraphic()->Placement();
        if (cursor > 0.0f) {
            const float translation = placement.GetTranslation().y;
            cursor += translation != 0.0f ? translation : m_ObjectsAutoOffset;
        }
        placement.SetPositionY(cursor, e_ValueTerm::Term0);
        placement.SetTranslationY(0.0f, e_ValueTerm::Term0);
        placement.SetMaintainIntegerPosition(false);
        // A top origin with a centre y of 0 makes SetPositionY place the object's top edge at the
        // cursor.
        placement.SetPositionOrigin(RelPosOrigin(placement.GetPositionOrigin().x, e_RelPos::Top));
        placement.SetCenter(placement.GetCenter().x, 0.0f);
        cursor += height;
    }
    return cursor;
}

// Unions the full rectangles of all objects with graphics, including those inside nested panels;
// found marks whether top and bottom are seeded yet.
void TScrollPanel::CalcScrollBounds(const TPanel & panel, float & top, float & bottom, bool & found)
{
    for (const RefCounterPtr<TObjectBase> & base : panel.GetObjects().GetObjectVector()) {
        auto * object = dynamic_cast<TObject *>(base.Get());
        if (!object || !object->GetGraphic()) {
            continue;
        }
        const RectT<float> rect = object->GetGraphic()->GetPlacementRect(true);
        top = found ? std::min(top, rect.top) : rect.top;
        bottom = found ? std::max(bottom, rect.bottom) : rect.bottom;
        found = true;
        if (auto * child = dynamic_cast<const TPanel *>(object)) {
            CalcScrollBounds(*child, top, bottom, found);
        }
    }
}

void TScrollPanel::CalcScrollParams()
{
    if (m_ScrollSpeed == 0.0f) {
        return;
    }
    float top = 0.0f;
    float bottom = 0.0f;
    bool found = false;
    // This runs from the constructor before m_Offset is set, so the bounds are taken at offset 0.
    CalcScrollBounds(*this, top, bottom, found);
    // Without any object there is nothing to roll.
    if (!found) {
        m_ContentHeight = 0.0f;
        m_StartOffset = 0.0f;
        return;
    }
    const float panelTop = Placement().GetTopLeft(GetWidth(), GetHeight(), true).y;
    // The panel top cancels out of the height. With a negative speed the content starts just below
    // the panel, and with a positive one it starts with its bottom at the panel's top. For
    // example, with a panel 100 high, content from 0 to 250 and a speed of -20, the roll starts at
    // 100.
    m_ContentHeight = std::max((bottom - panelTop) - (top - panelTop), 0.0f);
    m_StartOffset = m_ScrollSpeed < 0.0f ? GetHeight() - (top - panelTop) : -(bottom - panelTop);
}

bool TScrollPanel::IsScrollLoopFinished() const
{
    // The loop is finished once the offset has moved more than the content height plus the panel
    // height, 350 in the example above; a speed of 0 always counts as finished.
    return m_ScrollSpeed == 0.0f || m_ContentHeight + GetHeight() < std::fabs(m_Offset - m_StartOffset);
}

RefCounterPtr<TObject> TScrollPanel::Clone() const
{
    return new TScrollPanel(GetScreen(), GetObjectNode());
}

void TScrollPanel::CalcScene(float dt)
{
    if (m_ScrollSpeed != 0.0f) {
        // A finished loop jumps back to the start offset rather than carrying over the overshoot.
        m_Offset = IsScrollLoopFinished() ? m_StartOffset : m_Offset + dt * m_ScrollSpeed;
    }
    TPanel::CalcScene(dt);
}

RectT<float> TScrollPanel::GetPlacementRect(bool full) const
{
    const PointT<float> topLeft = Placement().GetTopLeft(GetWidth(), GetHeight(), full);
    return RectT<float>(topLeft.x, topLeft.y + m_Offset, topLeft.x + GetWidth(), topLeft.y + GetHeight() + m_Offset);
}

WorldProjection & TScrollPanel::GetProjection()
{
    const PointT<float> topLeft = Placement().GetTopLeft(GetWidth(), GetHeight(), true);
    const RectT<float> rect(topLeft.x, topLeft.y, topLeft.x + GetWidth(), topLeft.y + GetHeight());
    // The projection is rebuilt only when the panel's rectangle changes, but its viewport is
    // recomputed against the screen's projection on every call.
    if (!m_pProjection || !(m_pProjection->GetViewRect() == rect)) {
        m_pProjection = new WorldProjection(rect);
    }
    m_pProjection->GetViewport().SetViewport(GetScreen().GetWorldProjection(), rect);
    return *m_pProjection;
}

void TScrollPanel::Render()
{
    if (m_ScrollSpeed == 0.0f) {
        TPanel::Render();
        return;
    }
    Renderer & renderer = GetScreen().GetRenderer();
    // The previous projection is restored afterwards so that siblings render unclipped. With a
    // speed of 0, no clipping is applied at all.
    const RefCounterPtr<WorldProjection> previous = renderer.SetWorldProjection(&GetProjection());
    TPanel::Render();
    renderer.SetWorldProjection(previous.Get());
}

namespace impl {

void TScrollPanelFactory::Create(Screen & screen, SettingsNode & node, ProgressInfo,
                                 RefCounterPtr<TObjectBase> & out) const
{
    out = new TScrollPanel(screen, node);
}

} // namespace impl
} // namespace zyn
