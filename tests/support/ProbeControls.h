#pragma once

#include "engine/controls/TButton.h"
#include "engine/tobjects/TControlListEventRelay.h"
#include "engine/tobjects/TObjectList.h"

#include <string>
#include <vector>

namespace zyn::test {

// A button that clicks when told to; it draws nothing.
class ProbeButton : public TButton {
public:
    ProbeButton(Screen & screen, SettingsNode & node) : TButton(screen, node) {}
    void UpdateLocalizedResources() override {}
    RefCounterPtr<TObject> Clone() const override { return new ProbeButton(GetScreen(), GetObjectNode()); }
    void CalcScene(float) override {}
    void Render() override {}
    Graphic * GetGraphic() const override { return nullptr; }

    void Click() { Signal(&TButtonEventSink::OnButtonClick, *this); }
    void ChangeState(e_TButtonState state) { Signal(&TButtonEventSink::OnButtonStateChanged, *this, state); }
};

// A panel as the control lists see it: a relay of the controls of its own nested list,
// loaded from the children of its node.
class ProbePanel : public TControl, public TControlListEventRelay {
public:
    ProbePanel(Screen & screen, SettingsNode & node);
    ~ProbePanel() override;
    void UpdateLocalizedResources() override {}
    RefCounterPtr<TObject> Clone() const override { return nullptr; }
    void CalcScene(float) override {}
    void Render() override {}
    Graphic * GetGraphic() const override { return nullptr; }

    TObjectList & GetObjects() const { return *m_pObjects; }

private:
    RefCounterPtr<TObjectList> m_pObjects;
};

// Writes the control events it hears as "Event name" lines.
class ControlEventLog : public TControlListEventSink {
public:
    void OnButtonClick(TButton & button) override { lines.push_back("Click " + button.GetObjectName()); }
    void OnButtonStateChanged(TButton & button, e_TButtonState state) override
    {
        lines.push_back("State " + button.GetObjectName() + " " + std::to_string(static_cast<int>(state)));
    }

    std::vector<std::string> lines;
};

// A framework description that gives probe buttons their defaults: invisible buttons with a
// 10 x 10 hit area, since a button needs a picture or a hit area.
inline constexpr char c_ProbeButtonFramework[] =
    "<framework><TProbeButton><SourceMask>rect:10, 10</SourceMask></TProbeButton></framework>";

// Registers "TProbeButton" (ProbeButton) and "TProbePanel" (ProbePanel) for its lifetime.
class ProbeControlTypes {
public:
    ProbeControlTypes();
    ~ProbeControlTypes();
    ProbeControlTypes(const ProbeControlTypes &) = delete;
    ProbeControlTypes & operator=(const ProbeControlTypes &) = delete;
};

} // namespace zyn::test
