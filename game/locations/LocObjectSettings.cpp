#include "game/locations/LocObjectSettings.h"

#include "engine/runtime/FrameworkLog.h"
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

const char * const c_PositionsKey = "MultiPos";
const char * const c_PositionEntryKey = "Attributes";
const char * const c_PositionIndexKey = "PositionIndex";

// Empties the attributes of every position, then reads each "Attributes" entry into the
// position that its required "PositionIndex" names. An index that names no position is
// skipped with a warning, so a broken entry can never reach past the list.
void ReadPositionAttributes(const LocObject & owner, LocObjectMultiPos & multiPos, const zyn::XmlNode * positions)
{
    const int count = multiPos.GetPositionCount();
    for (int position = 0; position < count; ++position) {
        ClearLocAttributes(multiPos.GetPositionAttributes(position));
    }
    if (!positions) {
        return;
    }
    for (auto entry = positions->GetFirstChild(); entry; entry = entry->GetNextSibling()) {
        if (entry->GetName() != c_PositionEntryKey) {
            continue;
        }
        const int position = entry->GetExistingValue<int>(c_PositionIndexKey);
        if (position < 0 || position >= count) {
            zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning,
                                      "Object '" + owner.GetDesign().GetMainLayer().GetName(true) + "': " +
                                          c_PositionsKey + " names position " + std::to_string(position) + " of " +
                                          std::to_string(count) + "; the entry is ignored.");
            continue;
        }
        LocAttributeManager::Instance().ParseList(multiPos.GetPositionAttributes(position), entry.Get());
    }
}

// One "Attributes" entry for every position that has attributes, in position order.
void WritePositionAttributes(const LocObjectMultiPos & multiPos, zyn::XmlNode & positions)
{
    for (int position = 0; position < multiPos.GetPositionCount(); ++position) {
        const LocAttributeList & attributes = multiPos.GetPositionAttributes(position);
        if (attributes.empty()) {
            continue;
        }
        const zyn::RefCounterPtr<zyn::XmlNode> entry = positions.CreateTiChildNode(c_PositionEntryKey);
        entry->SetValue(c_PositionIndexKey, position);
        LocAttributeManager::Instance().WriteList(*entry, attributes);
    }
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
        ReadPositionAttributes(m_Owner, *multiPos, node.GetTiChildNode(c_PositionsKey).Get());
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
        const zyn::RefCounterPtr<zyn::XmlNode> positions = TakeOrCreateChild(node, c_PositionsKey);
        WritePositionAttributes(*multiPos, *positions);
        if (positions->GetChildrenCount(false) == 0) {
            node.RemoveChild(*positions);
        }
    }
    if (const LocMotion * motion = m_Owner.GetMotion()) {
        motion->Write(*TakeOrCreateChild(node, "Motion"));
    }
}

} // namespace TarnelCore
