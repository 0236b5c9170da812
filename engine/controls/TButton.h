#pragma once

#include "engine/controls/TButtonCaption.h"
#include "engine/controls/TButtonCore.h"
#include "engine/graphics/drawables/CapableGraphicComposition.h"
#include "engine/tobjects/TButtonEventSink.h"
#include "engine/tobjects/TControl.h"
#include "engine/tobjects/TObjectFactory.h"
#include "engine/tobjects/TParentObjectLink.h"

namespace zyn {

// The push button of described screens. Its look, hit area and input come from the button
// core, its optional caption follows the state; a click writes a log line, and a grayed
// button reports only OnButtonClickEx.
class TButton : public TControl,
                public EventSourceT<TButtonEventSink>,
                public TParentObjectLink,
                public impl::TButtonCoreEventSink {
public:
    TButton(Screen & screen, SettingsNode & node);
    ~TButton() override;

    float GetWidth() const;
    float GetHeight() const;
    void SetGrayed(bool grayed);
    bool IsGrayed() const { return m_pCore->IsGrayed(); }
    void SetDepressed(bool depressed);
    bool IsDepressed() const { return m_pCore->IsDepressed(); }
    // Shows the mouse-over look on request.
    void SetMouseOver(bool highlighted);
    e_TButtonState GetButtonState() const { return m_pCore->GetAnimation().GetState(); }
    void Disappear();
    // True once the disappear effect has ended.
    bool IsDisappeared() const { return !m_pCore->GetAnimation().IsVisible(); }
    void SetAlpha(float alpha, e_ValueTerm term);
    float GetAlpha(e_ValueTerm term) const;
    bool HitTest(const PointT<int> & windowPoint) const { return m_pCore->HitTest(windowPoint); }
    // Takes the next draw stamp without drawing, so the button still takes input.
    void RenderInvisible();
    impl::TButtonCore & GetCore() const { return *m_pCore; }
    // Null without a "Caption" child.
    RefCounterPtr<TText> GetCaption() const;
    // Replaces the caption's font of that state; ignored for Disappearing and a null font.
    void SetCaptionFont(e_TButtonState state, BitmapFont * font);

    void UpdateLocalizedResources() override;
    RefCounterPtr<TObject> Clone() const override;
    void CalcScene(float dt) override;
    void Render() override;
    Graphic * GetGraphic() const override;

    bool IsParentEnabled() const override { return IsEnabled(); }
    bool IsParentInteractive() const override { return IsMouseInteractive(); }
    void GetParentObjectRect(RectT<float> & rect) const override;

    void OnButtonCoreStateChanged(impl::TButtonCore & core, e_TButtonState state) override;
    void OnButtonCoreClickEx(impl::TButtonCore & core, e_MouseButton button) override;
    void OnButtonCoreLongPress(impl::TButtonCore & core) override;

private:
    void SetCoreFlag(void (impl::TButtonCore::*setter)(bool), bool (impl::TButtonCore::*getter)() const, bool value);

    void UpdateCaption(bool crossFade);

    RefCounterPtr<impl::TButtonCore> m_pCore;
    RefCounterPtr<impl::TButtonCaption> m_pCaption;
    // The look and the caption as one graphic; only with a caption.
    RefCounterPtr<CapableGraphicComposition> m_pComposition;
};

namespace impl {

class TButtonFactory : public TObjectFactory {
public:
    std::string GetTypeName() const override { return "TButton"; }
    void Create(Screen & screen, SettingsNode & node, ProgressInfo progress,
                RefCounterPtr<TObjectBase> & out) const override;
};

} // namespace impl
} // namespace zyn
