#pragma once

#include "engine/controls/TButtonAnimation.h"
#include "engine/graphics/drawables/CapableGraphicComposition.h"
#include "engine/graphics/drawables/GraphicImpl.h"
#include "engine/tobjects/TControl.h"
#include "engine/tobjects/TObjectFactory.h"
#include "engine/tobjects/TSliderEventSink.h"

namespace zyn {

namespace impl {

enum class e_TSliderHit : int {
    None = 0,
    // On the track, not on the thumb.
    Track = 1,
    Thumb = 2,
};

} // namespace impl

// A value from 0 to 1 shown as a thumb on an invisible track. The thumb is dragged with the
// mouse or a touch; a release on the track outside the thumb jumps the value there. The
// thumb is a button look without a button core: the slider sets its state itself.
class TSlider : public TControl, public EventSourceT<TSliderEventSink> {
public:
    TSlider(Screen & screen, SettingsNode & node);
    ~TSlider() override;

    // Clamped to [0, 1] (NaN gives 1); signals only a change.
    void SetValue(float value);
    float GetValue() const { return m_Value; }
    void SetGrayed(bool grayed);
    bool IsGrayed() const { return m_pThumb->GetState() == e_TButtonState::Grayed; }
    void SetWidth(float width) { m_pTrack->SetSize(width, m_pTrack->GetHeight()); }
    float GetWidth() const { return m_pTrack->GetWidth(); }
    void SetHeight(float height) { m_pTrack->SetSize(m_pTrack->GetWidth(), height); }
    float GetHeight() const { return m_pTrack->GetHeight(); }
    bool IsHorizontal() const { return m_Horizontal; }
    impl::TButtonAnimation & GetThumb() const { return *m_pThumb; }

    void UpdateLocalizedResources() override {}
    RefCounterPtr<TObject> Clone() const override;
    // Places the thumb by the value, then animates it.
    void CalcScene(float dt) override;
    void Render() override;
    Graphic * GetGraphic() const override { return m_pGraphic.Get(); }

    void OnMouseButtonDown(MouseInput & mouse, const MouseInputButtonEvent & event) override;
    void OnMouseButtonUp(MouseInput & mouse, const MouseInputButtonEvent & event) override;
    void OnMouseMove(MouseInput & mouse, const MouseHitTestInfo & info) override;
    void OnMouseLeave(MouseInput & mouse) override;
    void OnMouseHitTest(MouseInput & mouse, MouseHitTestInfo * info) override;
    void OnTouchesBegan(TouchInput & touch, const std::vector<TouchInfo> & touches) override;
    void OnTouchesEnded(TouchInput & touch, const std::vector<TouchInfo> & touches) override;
    void OnTouchesMoved(TouchInput & touch, const std::vector<TouchInfo> & touches) override;
    void OnTouchesCancelled(TouchInput & touch, const std::vector<TouchInfo> & touches) override;
    void OnTouchHitTest(TouchInput & touch, MouseHitTestInfo * info) override;

private:
    impl::e_TSliderHit HitTest(const PointT<int> & windowPoint) const;
    PointT<float> WindowToWorld(const PointT<int> & windowPoint) const;
    void ReportHit(MouseHitTestInfo & info) const;
    void ShowHover(const PointT<int> & windowPoint);
    void StartDrag(const PointT<int> & windowPoint);
    void Drag(const PointT<int> & windowPoint);
    void HandleRelease(const PointT<int> & windowPoint);
    void SetThumbState(e_TButtonState state) { m_pThumb->SetState(state); }

    RefCounterPtr<GraphicImpl> m_pTrack;
    float m_Value = 0.0f;
    bool m_Horizontal = true;
    RefCounterPtr<impl::TButtonAnimation> m_pThumb;
    RefCounterPtr<impl::TControlMask> m_pThumbMask;
    RefCounterPtr<CapableGraphicComposition> m_pGraphic;
    bool m_Dragging = false;
    float m_DragStartValue = 0.0f;
    PointT<float> m_DragStart;
};

namespace impl {

class TSliderFactory : public TObjectFactory {
public:
    std::string GetTypeName() const override { return "TSlider"; }
    void Create(Screen & screen, SettingsNode & node, ProgressInfo progress,
                RefCounterPtr<TObjectBase> & out) const override;
};

} // namespace impl
} // namespace zyn
