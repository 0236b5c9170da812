#pragma once

#include "engine/controls/TButtonCore.h"
#include "engine/tobjects/TCheckBoxEventSink.h"
#include "engine/tobjects/TControl.h"
#include "engine/tobjects/TObjectFactory.h"

namespace zyn {

// A two-state toggle: a button core showing the checked look ("_true" keys and images) or
// the unchecked one ("_false"). A left click asks the listeners and then toggles.
class TCheckBox : public TControl, public EventSourceT<TCheckBoxEventSink>, public impl::TButtonCoreEventSink {
public:
    TCheckBox(Screen & screen, SettingsNode & node);
    ~TCheckBox() override;

    // A change, by click or by program, signals OnCheckBoxChange.
    void SetChecked(bool checked);
    bool IsChecked() const { return m_Checked; }
    void SetGrayed(bool grayed);
    bool IsGrayed() const { return m_pCore->IsGrayed(); }
    // Only the mouse-over state, not a highlight or a press.
    bool IsMouseOver() const { return m_pCore->GetAnimation().GetState() == e_TButtonState::MouseOver; }
    impl::TButtonCore & GetCore() const { return *m_pCore; }

    void UpdateLocalizedResources() override;
    RefCounterPtr<TObject> Clone() const override;
    void CalcScene(float dt) override { m_pCore->CalcScene(dt); }
    void Render() override { m_pCore->GetAnimation().Render(); }
    Graphic * GetGraphic() const override { return &m_pCore->GetAnimation(); }

    void OnButtonCoreClickEx(impl::TButtonCore & core, e_MouseButton button) override;

private:
    void LoadThemes();
    void ShowValueTheme();

    bool m_Checked = false;
    RefCounterPtr<impl::TButtonTheme> m_pCheckedTheme;
    RefCounterPtr<impl::TButtonTheme> m_pUncheckedTheme;
    RefCounterPtr<impl::TButtonCore> m_pCore;
};

namespace impl {

class TCheckBoxFactory : public TObjectFactory {
public:
    std::string GetTypeName() const override { return "TCheckBox"; }
    void Create(Screen & screen, SettingsNode & node, ProgressInfo progress,
                RefCounterPtr<TObjectBase> & out) const override;
};

} // namespace impl
} // namespace zyn
