#include "game/locations/LocObjectSettings.h"

#include "engine/runtime/XmlValue.h"
#include "game/locations/LocAttributeManager.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocMotion.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocXml.h"

namespace TarnelCore {
namespace {

bool IsClickSiteLayer(int layerType)
{
    return layerType == LocLayerClickSite || layerType == LocLayerMask;
}

// Whether any child of node has content: the positions of a multi-position object may write
// empty elements for positions without attributes.
bool AnyChildHoldsSomething(const zyn::XmlNode & node)
{
    for (auto child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetChildrenCount(false) != 0 || !child->GetString().empty()) {
            return true;
        }
    }
    return false;
}

} // namespace

LocObjectSettings::LocObjectSettings(LocObject & owner, int layerType)
    : m_Owner(owner), m_DefaultClickSite(IsClickSiteLayer(layerType)), m_ClickSite(m_DefaultClickSite)
{
}

void LocObjectSettings::Read(const zyn::XmlNode & node)
{
    m_ScriptName = node.GetString("ScriptName", std::string());
    m_InitiallyExisting = node.GetValue("InitiallyExisting", true);
    m_ClickSite = node.GetValue("ClickSite", m_DefaultClickSite);
    m_Optional = node.GetValue("Optional", false);
    LocAttributeManager::Instance().ParseList(m_Attributes, node.GetTiChildNode("Attributes").Get());
    m_EffectsLayer = node.GetString("EffectsLayer", std::string());
    if (std::string * textId = m_Owner.GetTextId()) {
        *textId = node.GetString("TextId", std::string());
    }
    if (LocObjectMultiPos * multiPos = m_Owner.GetMultiPos()) {
        multiPos->ReadPositionAttributes(node.GetTiChildNode("MultiPos").Get());
    }
    const zyn::RefCounterPtr<zyn::XmlNode> motion = node.GetTiChildNode("Motion");
    if (motion) {
        m_Owner.MakeMotion().Read(*motion);
    } else {
        m_Owner.ReleaseMotion();
    }
}

void LocObjectSettings::Write(zyn::XmlNode & node) const
{
    if (!m_ScriptName.empty()) {
        node.SetString("ScriptName", m_ScriptName);
    }
    if (!m_InitiallyExisting) {
        node.SetValue("InitiallyExisting", false);
    }
    if (m_ClickSite != m_DefaultClickSite) {
        node.SetValue("ClickSite", m_ClickSite);
    }
    if (m_Optional) {
        node.SetValue("Optional", true);
    }
    if (!m_Attributes.empty()) {
        LocAttributeManager::Instance().WriteList(*TakeOrCreateChild(node, "Attributes"), m_Attributes);
    }
    if (!m_EffectsLayer.empty()) {
        node.SetString("EffectsLayer", m_EffectsLayer);
    }
    const std::string * textId = m_Owner.GetTextId();
    if (textId && !textId->empty()) {
        node.SetString("TextId", *textId);
    }
    if (const LocObjectMultiPos * multiPos = m_Owner.GetMultiPos()) {
        const zyn::RefCounterPtr<zyn::XmlNode> positions = TakeOrCreateChild(node, "MultiPos");
        multiPos->WritePositionAttributes(*positions);
        if (!AnyChildHoldsSomething(*positions)) {
            node.RemoveChild(*positions);
        }
    }
    if (const LocMotion * motion = m_Owner.GetMotion()) {
        motion->Write(*TakeOrCreateChild(node, "Motion"));
    }
}

} // namespace TarnelCore
