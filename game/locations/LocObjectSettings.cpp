/*
 * Reads and writes the settings of one object in the location's settings document and gives them
 * to the run-time code. Read sets every field, taking its default for a missing key, and also
 * fills the owner's text id, per-position attributes and motion when the owner has them. Write
 * mirrors Read and writes only what differs from the defaults. For multi-position objects each
 * position's attributes live in "Attributes" entries under "MultiPos", each naming its position by
 * "PositionIndex".
 */
#include "game/locations/LocObjectSettings.h"

#include "engine/runtime/DataLimits.h"
#include "engine/runtime/DataMistakes.h"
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
    // Click-site and mask layers are click sites unless the settings say otherwise.
    return layerType == LocLayerClickSite || layerType == LocLayerMask;
}

const char * const c_PositionsKey = "MultiPos";
const char * const c_PositionEntryKey = "Attributes";
const char * const c_PositionIndexKey = "PositionIndex";

// The place of the object that an "Attributes" entry names, or -1 when the entry is not read:
// its "PositionIndex" is missing, does not read, lies outside its row (which the check of the
// settings names) or names no place of the object, so a broken entry never reaches past the list.
int PositionOf(const zyn::XmlNode & entry, int count)
{
    zyn::RefCounterPtr<zyn::XmlNode> index;
    if (!entry.GetChild(c_PositionIndexKey, index)) {
        zyn::DataMistakes::Report(entry.Where() + ": " + c_PositionEntryKey + " of " + c_PositionsKey + " has no " +
                                  c_PositionIndexKey + "; the entry is not read.");
        return -1;
    }
    const std::string text = index->GetString();
    int position = -1;
    const zyn::DataLimit * limit = zyn::DataLimits::Find("Settings", c_PositionIndexKey);
    // A missing limit also rejects the entry.
    if (!zyn::FromXml(text, position) || !limit || !zyn::DataLimits::Within(*limit, position)) {
        return -1;
    }
    if (position >= count) {
        // With 3 places the message reads "from 0 to 2".
        const std::string kind = count > 0 ? "one of the object's places, from 0 to " + std::to_string(count - 1)
                                           : "a place of the object, which has none";
        zyn::DataMistakes::Report(zyn::ValueMistake(*index, text, kind, "the entry is not read"));
        return -1;
    }
    return position;
}

// Empties the attributes of every position, then reads each "Attributes" entry into the
// position that it names.
void ReadPositionAttributes(LocObjectMultiPos & multiPos, const zyn::XmlNode * positions)
{
    const int count = multiPos.GetPositionCount();
    // Emptying first keeps positions without an entry in the document from holding attributes left
    // from an earlier read.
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
        const int position = PositionOf(*entry, count);
        // A negative result, whether a rejected entry or an index below 0 that the limit let
        // through, is skipped.
        if (position >= 0) {
            LocAttributeManager::Instance().ParseList(multiPos.GetPositionAttributes(position), entry.Get());
        }
    }
}

// One "Attributes" entry for every position that has attributes, in position order.
void WritePositionAttributes(const LocObjectMultiPos & multiPos, zyn::XmlNode & positions)
{
    for (int position = 0; position < multiPos.GetPositionCount(); ++position) {
        const LocAttributeList & attributes = multiPos.GetPositionAttributes(position);
        // Positions without attributes write no entry, so indexes may skip: attributes only on
        // positions 0 and 2 give two entries, indexed 0 and 2.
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
    // A missing key gives the layer's default, not false.
    m_ClickSite = node.GetValue("ClickSite", m_DefaultClickSite);
    m_Optional = node.GetValue("Optional", false);
    LocAttributeManager::Instance().ParseList(m_Attributes, node.GetTiChildNode("Attributes").Get());
    m_EffectsLayer = node.GetString("EffectsLayer", std::string());
    // Only kinds that have a text id give a non-null pointer here.
    if (std::string * textId = m_Owner.GetTextId()) {
        *textId = node.GetString("TextId", std::string());
    }
    if (LocObjectMultiPos * multiPos = m_Owner.GetMultiPos()) {
        ReadPositionAttributes(*multiPos, node.GetTiChildNode(c_PositionsKey).Get());
    }
    // The presence of "Motion" alone decides whether the object has a motion.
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
        // The child is removed again when no position wrote an entry, so no empty "MultiPos" stays
        // behind.
        const zyn::RefCounterPtr<zyn::XmlNode> positions = TakeOrCreateChild(node, c_PositionsKey);
        WritePositionAttributes(*multiPos, *positions);
        if (positions->GetChildrenCount(false) == 0) {
            node.RemoveChild(*positions);
        }
    }
    // Written whenever a motion exists, even at its defaults, because Read treats a missing
    // "Motion" as no motion.
    if (const LocMotion * motion = m_Owner.GetMotion()) {
        motion->Write(*TakeOrCreateChild(node, "Motion"));
    }
}

} // namespace TarnelCore
