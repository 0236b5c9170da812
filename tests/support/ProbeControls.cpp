/*
 * Registers probe control types with the object registry, so that screens loaded in tests can
 * create ProbeButton and ProbePanel from settings nodes named TProbeButton and TProbePanel.
 * Factory is the link between the two: the registry finds it by its type name, and it builds the
 * probe from the screen and node.
 */
#include "support/ProbeControls.h"

#include "engine/screens/Screen.h"
#include "engine/tobjects/TControlList.h"
#include "engine/tobjects/TObjectFactory.h"
#include "engine/tobjects/TObjectRegistry.h"

namespace zyn::test {

namespace {

template <class Probe>
class Factory : public TObjectFactory {
public:
    explicit Factory(std::string name) : m_Name(std::move(name)) {}
    std::string GetTypeName() const override { return m_Name; }
    void Create(Screen & screen, SettingsNode & node, ProgressInfo, RefCounterPtr<TObjectBase> & out) const override
    {
        // The new object is handed out through out; the factory keeps no reference to it.
        out = new Probe(screen, node);
    }

private:
    std::string m_Name;
};

} // namespace

ProbePanel::ProbePanel(Screen & screen, SettingsNode & node)
    : TControl(screen, node), TControlListEventRelay(screen.GetClock()),
      m_pObjects(new TObjectList(screen, node, false, ProgressInfo::NoProgress()))
{
    // The panel listens to its nested list's controls and relays their events. The sink is removed
    // in the destructor body, which runs before the list member is released.
    m_pObjects->GetControls().AddSink(*this);
}

ProbePanel::~ProbePanel()
{
    m_pObjects->GetControls().RemoveSink(*this);
}

ProbeControlTypes::ProbeControlTypes()
{
    // Registration here and unregistering in the destructor use the same names, so the types exist
    // only while a ProbeControlTypes lives.
    TObjectRegistry::Instance().RegisterFactory(new Factory<ProbeButton>("TProbeButton"));
    TObjectRegistry::Instance().RegisterFactory(new Factory<ProbePanel>("TProbePanel"));
}

ProbeControlTypes::~ProbeControlTypes()
{
    TObjectRegistry::Instance().UnregisterFactory("TProbeButton");
    TObjectRegistry::Instance().UnregisterFactory("TProbePanel");
}

} // namespace zyn::test
