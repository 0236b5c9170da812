/*
 * Implements the base visual object. It reads its flags from its settings and stays subscribed to
 * language changes from construction to destruction. For both relative positions and the enabled
 * state, it defers to the parent link when one is set.
 */
#include "engine/tobjects/TObject.h"

#include "engine/screens/Screen.h"
#include "engine/tobjects/TParentObjectLink.h"

namespace zyn {

TObject::TObject(Screen & screen, SettingsNode & node) : TObjectBase(screen, node)
{
    m_Enabled = node.GetValue<bool>("Enabled", true);
    m_Optional = node.GetValue<bool>("Optional", false);
    Locale::Instance().GetEventSource(false).AddSink(*this);
}

TObject::~TObject()
{
    Locale::Instance().GetEventSource(false).RemoveSink(*this);
}

void TObject::AdjustPosition(e_RelPos xOrigin, e_RelPos yOrigin, PointT<float> & position) const
{
    // With both axes absolute the position is already final, so no reference rectangle is fetched.
    if (xOrigin == e_RelPos::Absolute && yOrigin == e_RelPos::Absolute) {
        return;
    }
    RectT<float> reference;
    if (m_pParent) {
        m_pParent->GetParentObjectRect(reference);
    } else {
        // Without a parent link, the screen's rectangle is the reference.
        GetScreen().GetScreenRect(reference);
    }
    AddRelPosOrigin(xOrigin, yOrigin, reference, position);
}

void TObject::OnLanguageChange(Locale &, bool temporary)
{
    if (!temporary) {
        UpdateLocalizedResources();
    }
}

bool TObject::IsEnabled() const
{
    return m_Enabled && (!m_pParent || m_pParent->IsParentEnabled());
}

} // namespace zyn
