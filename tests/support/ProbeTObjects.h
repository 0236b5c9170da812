#pragma once

#include "engine/tobjects/TControl.h"
#include "engine/tobjects/TObject.h"
#include "engine/tobjects/TObjectFactory.h"
#include "engine/tobjects/TParentObjectLink.h"

#include <string>
#include <vector>

namespace zyn::test {

// A visual object that counts what the list and the locale ask of it; when given a log, its
// calculations and drawings write "name:CalcScene" and "name:Render" there.
class ProbeTObject : public TObject {
public:
    ProbeTObject(Screen & screen, SettingsNode & node, std::vector<std::string> * log = nullptr)
        : TObject(screen, node), m_pLog(log)
    {
    }
    void UpdateLocalizedResources() override { ++localeUpdates; }
    RefCounterPtr<TObject> Clone() const override { return new ProbeTObject(GetScreen(), GetObjectNode(), m_pLog); }
    void CalcScene(float) override { Write("CalcScene"); }
    void Render() override { Write("Render"); }
    Graphic * GetGraphic() const override { return nullptr; }

    int localeUpdates = 0;

private:
    void Write(const std::string & what) const
    {
        if (m_pLog) {
            m_pLog->push_back(GetObjectName() + ":" + what);
        }
    }
    std::vector<std::string> * m_pLog;
};

// A control that counts the mouse and touch events that reach it.
class ProbeTControl : public TControl {
public:
    ProbeTControl(Screen & screen, SettingsNode & node) : TControl(screen, node) {}
    void UpdateLocalizedResources() override {}
    RefCounterPtr<TObject> Clone() const override { return new ProbeTControl(GetScreen(), GetObjectNode()); }
    void CalcScene(float) override {}
    void Render() override {}
    Graphic * GetGraphic() const override { return nullptr; }

    void OnMouseButtonDown(MouseInput &, const MouseInputButtonEvent &) override { ++mouseEvents; }
    void OnMouseEnter(MouseInput &, const MouseHitTestInfo &) override { ++mouseEvents; }
    void OnTouchesBegan(TouchInput &, const std::vector<TouchInfo> &) override { ++touchEvents; }

    int mouseEvents = 0;
    int touchEvents = 0;
};

// A stand-in parent with switchable state and a fixed rectangle.
class ProbeParent : public TParentObjectLink {
public:
    bool IsParentEnabled() const override { return enabled; }
    bool IsParentInteractive() const override { return interactive; }
    void GetParentObjectRect(RectT<float> & out) const override { out = rect; }

    bool enabled = true;
    bool interactive = true;
    RectT<float> rect;
};

// The factory of a probe type under a name of the test's choice; the log goes to every
// ProbeTObject it makes.
template <class Probe>
class ProbeFactory : public TObjectFactory {
public:
    explicit ProbeFactory(std::string name, std::vector<std::string> * log = nullptr)
        : m_Name(std::move(name)), m_pLog(log)
    {
    }
    std::string GetTypeName() const override { return m_Name; }
    void Create(Screen & screen, SettingsNode & node, ProgressInfo, RefCounterPtr<TObjectBase> & out) const override;

private:
    std::string m_Name;
    std::vector<std::string> * m_pLog;
};

template <>
inline void ProbeFactory<ProbeTObject>::Create(Screen & screen, SettingsNode & node, ProgressInfo,
                                               RefCounterPtr<TObjectBase> & out) const
{
    out = new ProbeTObject(screen, node, m_pLog);
}

template <>
inline void ProbeFactory<ProbeTControl>::Create(Screen & screen, SettingsNode & node, ProgressInfo,
                                                RefCounterPtr<TObjectBase> & out) const
{
    out = new ProbeTControl(screen, node);
}

// Registers "TProbe" (ProbeTObject) and "TProbeControl" (ProbeTControl) for its lifetime.
class ProbeTypes {
public:
    explicit ProbeTypes(std::vector<std::string> * log = nullptr);
    ~ProbeTypes();
    ProbeTypes(const ProbeTypes &) = delete;
    ProbeTypes & operator=(const ProbeTypes &) = delete;
};

} // namespace zyn::test
