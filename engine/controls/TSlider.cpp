/*
 * Implements a slider made of a bare track graphic and a themed thumb animation with a hit mask,
 * holding a value between 0 and 1. CalcScene places the thumb's centre along the track from that
 * value. Mouse and touch events both pass through HitTest, StartDrag, Drag and HandleRelease.
 * Dragging moves the value relative to where and at what value the drag began. SetValue signals
 * OnSliderValueChange, and HandleRelease signals OnSliderStopDragging.
 */
#include "engine/controls/TSlider.h"

#include "engine/graphics/drawables/PseudoCapableGraphic.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/screens/Screen.h"
#include "engine/tobjects/TObjectPlacement.h"

#include <algorithm>

namespace zyn {

namespace {

const TouchInfo * FindTouch(const std::vector<TouchInfo> & touches, e_TouchPhase phase)
{
    // Only the first touch in the phase is used; any others in the same batch are ignored.
    const auto found = std::find_if(touches.begin(), touches.end(), TouchInPhase(phase));
    return found == touches.end() ? nullptr : &*found;
}

} // namespace

// The track is a bare graphic given only size and placement; m_pGraphic composes it with the
// thumb.
TSlider::TSlider(Screen & screen, SettingsNode & node) : TControl(screen, node), m_pTrack(new GraphicImpl)
{
    m_pTrack->SetSize(node.GetFloat("Width{os}", 0.0f), node.GetFloat("Height{os}", 0.0f));
    LoadRectPlacement(node, m_pTrack->Placement());
    ChangePlacementCenter(node, *m_pTrack);
    const RefCounterPtr<impl::TButtonTheme> theme = LoadButtonTheme(node, std::string(), screen);
    m_pThumb = new impl::TButtonAnimation(*theme, screen.GetRenderer());
    m_pThumbMask = LoadCoreMask(*theme, node);
    m_pTrack->Placement().SetPositionCensor(GetPositionCensor());
    m_pThumb->Placement().SetPositionCensor(GetPositionCensor());
    // The thumb is centred so that the point CalcScene computes is its middle.
    m_pThumb->Placement().SetCenter(0.5f, 0.5f);
    // Any orientation string other than "horizontal" makes the slider vertical.
    m_Horizontal = node.GetString("Orientation", "horizontal") == "horizontal";
    RefCounterPtr<CapableGraphic> track(new PseudoCapableGraphic(*m_pTrack));
    m_pGraphic = new CapableGraphicComposition(*track, *m_pThumb);
}

TSlider::~TSlider()
{
    m_pTrack->Placement().SetPositionCensor(nullptr);
    m_pThumb->Placement().SetPositionCensor(nullptr);
}

void TSlider::SetValue(float value)
{
    // The negated tests also catch NaN, which ends up as 1. For example, 1.3 becomes 1 and -0.2
    // becomes 0.
    if (!(value < 1.0f)) {
        value = 1.0f;
    }
    if (!(value > 0.0f)) {
        value = 0.0f;
    }
    // An unchanged value is not signalled, so drag moves that change nothing stay quiet.
    if (value == m_Value) {
        return;
    }
    m_Value = value;
    // Holds a reference while sinks run, in case a listener releases the slider.
    const RefCounterPtr<TSlider> self(this);
    Signal(&TSliderEventSink::OnSliderValueChange, *this);
}

void TSlider::SetGrayed(bool grayed)
{
    // Ungraying returns the thumb to the Normal state; a repeated call does nothing.
    if (grayed != IsGrayed()) {
        SetThumbState(grayed ? e_TButtonState::Grayed : e_TButtonState::Normal);
    }
}

RefCounterPtr<TObject> TSlider::Clone() const
{
    return new TSlider(GetScreen(), GetObjectNode());
}

void TSlider::CalcScene(float dt)
{
    const float width = m_pTrack->GetWidth();
    const float height = m_pTrack->GetHeight();
    const PointT<float> topLeft = m_pTrack->Placement().GetTopLeft(width, height, true);
    const Texture & normal = m_pThumb->GetTheme().GetNormalTexture();
    const auto thumbWidth = static_cast<float>(normal.GetUserWidth());
    const auto thumbHeight = static_cast<float>(normal.GetUserHeight());
    PointT<float> centre;
    if (m_Horizontal) {
        // The thumb travels over the track length minus its own size, so at 0 and 1 it touches the
        // track's ends. For example, a track 200 wide and a thumb 20 wide at 0.5 give a centre at
        // left + 100.
        centre = PointT<float>(topLeft.x + (width - thumbWidth) * m_Value + thumbWidth * 0.5f,
                               topLeft.y + height * 0.5f);
    } else {
        centre = PointT<float>(topLeft.x + width * 0.5f,
                               topLeft.y + (height - thumbHeight) * m_Value + thumbHeight * 0.5f);
    }
    m_pThumb->Placement().SetPosition(centre, e_ValueTerm::Term0);
    m_pThumb->Animate(dt);
}

void TSlider::Render()
{
    // Only the thumb is drawn, because the track has no image of its own.
    m_pThumb->Render();
    // Hit tests report the track's stamp, which is so the newer of the two.
    m_pTrack->UpdateZPosition(GetScreen().GetRenderer());
}

PointT<float> TSlider::WindowToWorld(const PointT<int> & windowPoint) const
{
    return GetScreen().GetCoordConv().WindowToWorld(windowPoint);
}

impl::e_TSliderHit TSlider::HitTest(const PointT<int> & windowPoint) const
{
    const PointT<float> world = WindowToWorld(windowPoint);
    // The thumb is tested first through its mask, so where the thumb and track overlap the thumb
    // wins.
    if (m_pThumb->HitTestMask(world, m_pThumbMask.Get())) {
        return impl::e_TSliderHit::Thumb;
    }
    const RectT<float> track = m_pTrack->GetPlacementRect(true);
    const bool onTrack = world.x >= track.left && world.x < track.right && world.y >= track.top && world.y < track.bottom;
    return onTrack ? impl::e_TSliderHit::Track : impl::e_TSliderHit::None;
}

void TSlider::ReportHit(MouseHitTestInfo & info) const
{
    if (HitTest(info.GetMousePosition()) != impl::e_TSliderHit::None) {
        // Reports the track's z position and the slider's name for any hit on the thumb or the
        // track.
        info.SetHitTest(m_pTrack->GetZPosition(), GetObjectName(), "TSlider");
    }
}

void TSlider::ShowHover(const PointT<int> & windowPoint)
{
    SetThumbState(HitTest(windowPoint) == impl::e_TSliderHit::Thumb ? e_TButtonState::MouseOver
                                                                      : e_TButtonState::Normal);
}

// Records the value and point where the drag starts, so grabbing the thumb off-centre does not
// make it jump.
void TSlider::StartDrag(const PointT<int> & windowPoint)
{
    m_DragStartValue = m_Value;
    m_Dragging = true;
    m_DragStart = WindowToWorld(windowPoint);
    SetThumbState(e_TButtonState::Pressed);
}

void TSlider::Drag(const PointT<int> & windowPoint)
{
    const Texture & normal = m_pThumb->GetTheme().GetNormalTexture();
    const PointT<float> world = WindowToWorld(windowPoint);
    // Uses the same travel as CalcScene; for example, a travel of 180 with a move of 45 adds 0.25.
    const float travel = m_Horizontal ? m_pTrack->GetWidth() - static_cast<float>(normal.GetUserWidth())
                                      : m_pTrack->GetHeight() - static_cast<float>(normal.GetUserHeight());
    // A thumb that fills the track cannot move.
    if (!(travel > 0.0f)) {
        return;
    }
    const float moved = m_Horizontal ? world.x - m_DragStart.x : world.y - m_DragStart.y;
    SetValue(m_DragStartValue + moved / travel);
    SetThumbState(e_TButtonState::Pressed);
}

void TSlider::HandleRelease(const PointT<int> & windowPoint)
{
    // After a drag the hover look follows the pointer. Otherwise a release on the track jumps the
    // value in proportion to the full track length, so a click 50 from the left of a 200-wide
    // track gives 0.25. Both paths then signal OnSliderStopDragging.
    if (m_Dragging) {
        m_Dragging = false;
        ShowHover(windowPoint);
    } else {
        if (IsGrayed() || HitTest(windowPoint) != impl::e_TSliderHit::Track) {
            return;
        }
        const PointT<float> world = WindowToWorld(windowPoint);
        const RectT<float> track = m_pTrack->GetPlacementRect(true);
        SetValue(m_Horizontal ? (world.x - track.left) / m_pTrack->GetWidth()
                              : (world.y - track.top) / m_pTrack->GetHeight());
    }
    const RefCounterPtr<TSlider> self(this);
    Signal(&TSliderEventSink::OnSliderStopDragging, *this);
}

void TSlider::OnMouseButtonDown(MouseInput & mouse, const MouseInputButtonEvent & event)
{
    // Only the left button starts a drag, and only on the thumb.
    if (IsGrayed() || event.GetButton() != e_MouseButton::Left) {
        return;
    }
    if (HitTest(mouse.GetMousePosition()) == impl::e_TSliderHit::Thumb) {
        StartDrag(mouse.GetMousePosition());
    }
}

void TSlider::OnMouseButtonUp(MouseInput &, const MouseInputButtonEvent & event)
{
    if (event.GetButton() == e_MouseButton::Left) {
        HandleRelease(event.GetHitTestInfo().GetMousePosition());
    }
}

void TSlider::OnMouseMove(MouseInput & mouse, const MouseHitTestInfo & info)
{
    if (IsGrayed()) {
        return;
    }
    if (m_Dragging) {
        Drag(mouse.GetMousePosition());
    } else {
        ShowHover(info.GetMousePosition());
    }
}

// Changes only the look; a drag in progress goes on.
void TSlider::OnMouseLeave(MouseInput &)
{
    if (!IsGrayed()) {
        SetThumbState(e_TButtonState::Normal);
    }
}

void TSlider::OnMouseHitTest(MouseInput &, MouseHitTestInfo * info)
{
    ReportHit(*info);
}

void TSlider::OnTouchesBegan(TouchInput &, const std::vector<TouchInfo> & touches)
{
    // Only the first touch that began is used to start a drag.
    const TouchInfo * touch = FindTouch(touches, e_TouchPhase::Began);
    if (IsGrayed() || !touch) {
        return;
    }
    const PointT<int> & point = touch->GetHitTestInfo().GetMousePosition();
    if (HitTest(point) == impl::e_TSliderHit::Thumb) {
        StartDrag(point);
    }
}

void TSlider::OnTouchesEnded(TouchInput &, const std::vector<TouchInfo> & touches)
{
    if (const TouchInfo * touch = FindTouch(touches, e_TouchPhase::Ended)) {
        HandleRelease(touch->GetHitTestInfo().GetMousePosition());
    }
}

void TSlider::OnTouchesMoved(TouchInput &, const std::vector<TouchInfo> & touches)
{
    if (IsGrayed()) {
        return;
    }
    // Moved touches are applied in order, each replacing the previous position.
    for (const TouchInfo & touch : touches) {
        if (touch.GetTouchPhase() != e_TouchPhase::Moved) {
            continue;
        }
        const PointT<int> & point = touch.GetHitTestInfo().GetMousePosition();
        if (m_Dragging) {
            Drag(point);
        } else {
            ShowHover(point);
        }
    }
}

void TSlider::OnTouchesCancelled(TouchInput &, const std::vector<TouchInfo> &)
{
    // Restores the thumb's Normal look unless the slider is grayed.
    if (!IsGrayed()) {
        SetThumbState(e_TButtonState::Normal);
    }
}

void TSlider::OnTouchHitTest(TouchInput &, MouseHitTestInfo * info)
{
    ReportHit(*info);
}

namespace impl {

void TSliderFactory::Create(Screen & screen, SettingsNode & node, ProgressInfo, RefCounterPtr<TObjectBase> & out) const
{
    out = new TSlider(screen, node);
}

} // namespace impl
} // namespace zyn
