#include "game/ui/UIPanel.h"

#include "engine/tobjects/TObject.h"
#include "engine/tobjects/TObjectList.h"

namespace TarnelCore {

UIPanel::UIPanel(zyn::TObjectList & objects) : m_Objects(&objects) {}

void UIPanel::SetToolActive(const std::string & tool, bool active)
{
    if (active) {
        SetEnabled(tool, true);
    }
}

void UIPanel::SetTimeBarElementVisible(const std::string & element, bool visible)
{
    SetEnabled(element, visible);
}

void UIPanel::SetEnabled(const std::string & name, bool enabled) const
{
    zyn::RefCounterPtr<zyn::TObject> object;
    if (m_Objects->FindTypedObjectDeep(name, object)) {
        object->SetEnabled(enabled);
    }
}

} // namespace TarnelCore
