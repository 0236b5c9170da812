/*
 * A location object shown by one of several layers that share a type and a base name. Only the
 * selected position's layer is visible, and it answers hits, image and rectangle queries. The
 * factory makes each member. The first member, made in the constructor, is the main layer that
 * gives the name, the group key and the test for new positions. Existence and hiding are stored
 * here and turned into per-position visibility.
 */
#include "game/locations/LocMultiPosObject.h"

#include "engine/runtime/Random.h"
#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlValue.h"
#include "game/locations/LocAttributePivot.h"
#include "game/locations/LocImage.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObjectDesignPart.h"

#include <algorithm>

namespace TarnelCore {
namespace {

const char * const c_SelectedKey = "SelectedMultiPosition";

// "cup 2 left" gives the tail "2 left".
std::string TailOf(const LocLayer & layer)
{
    std::string baseName;
    std::string tail;
    LocLayer::SplitName(layer.GetRawName(), baseName, tail);
    return tail;
}

} // namespace

LocMultiPosObject::LocMultiPosObject(LocLayer & layer, std::unique_ptr<LocMultiPosMemberFactory> factory)
    : m_pFactory(std::move(factory))
{
    // Position 0 is always made here, so m_Positions is never empty when front() is used later.
    m_Positions.emplace_back();
    m_pFactory->CreateMember(layer, 0, m_Positions.back());
}

LocMultiPosObject::~LocMultiPosObject() = default;

bool LocMultiPosObject::HitTest(const zyn::PointT<float> & point, e_HitTestReason /*reason*/) const
{
    // A hit needs the object to exist, not be hidden and have a combined alpha above zero. The
    // negated comparison also rejects NaN.
    if (!m_Existing || m_Hidden || !(GetImage().GetAlpha(zyn::e_ValueTerm::Combined) > 0.0f)) {
        return false;
    }
    return Selected().HitTest(point);
}

void LocMultiPosObject::AttachLayer(Location & location)
{
    LocObject::AttachLayer(location);
    for (const auto & member : m_Positions) {
        member->AttachLayer();
    }
}

void LocMultiPosObject::Activate(LocationInfoScreen & screen)
{
    LocObject::Activate(screen);
    for (const auto & member : m_Positions) {
        // Each position is activated with the pivot that FindPivotOrCentre derives from that
        // position's own attributes and rectangle.
        member->Activate(screen, FindPivotOrCentre(member->GetAttributes(), member->GetRect()));
    }
}

void LocMultiPosObject::Deactivate()
{
    // Members are deactivated before the base, the reverse of Activate.
    for (const auto & member : m_Positions) {
        member->Deactivate();
    }
    LocObject::Deactivate();
}

LocImage & LocMultiPosObject::GetImage() const
{
    return Selected().GetImage();
}

bool LocMultiPosObject::AddPosition(LocLayer & layer)
{
    // Both layers must be marked multi-position, with the same type and the same object name. "cup
    // left" and "cup right" share "cup".
    const LocLayer & first = m_Positions.front()->GetLayer();
    if (!first.IsMultiPosition() || !layer.IsMultiPosition() || first.GetType() != layer.GetType() ||
        first.GetObjectName() != layer.GetObjectName()) {
        return false;
    }
    m_Positions.emplace_back();
    // The new position's number is its index.
    m_pFactory->CreateMember(layer, static_cast<int>(m_Positions.size()) - 1, m_Positions.back());
    // Every accepted position re-draws the shown position at random among all of them.
    m_Selected = static_cast<unsigned>(zyn::Random::Next()) % m_Positions.size();
    UpdateVisibility();
    return true;
}

LocLayer & LocMultiPosObject::GetPositionLayer(int position) const
{
    return m_Positions.at(position)->GetLayer();
}

const LocAttributeList & LocMultiPosObject::GetPositionAttributes(int position) const
{
    return m_Positions.at(position)->GetAttributes();
}

void LocMultiPosObject::SelectPosition(int position)
{
    // Out-of-range input falls back to 0: 5 with three positions selects 0.
    m_Selected = position >= 0 && position < GetPositionCount() ? static_cast<unsigned>(position) : 0u;
    // The stored existence is re-applied through the game state after the selection changes.
    GetGameState().SetExisting(m_Existing);
}

void LocMultiPosObject::ShowAllPositions()
{
    for (const auto & member : m_Positions) {
        member->SetVisible(true);
    }
}

void LocMultiPosObject::StoreExisting(bool existing)
{
    m_Existing = existing;
    UpdateVisibility();
}

void LocMultiPosObject::StoreHidden(bool hidden)
{
    m_Hidden = hidden;
    GetGameState().SetExisting(m_Existing);
}

void LocMultiPosObject::DrawPosition()
{
    SelectPosition(static_cast<int>(static_cast<unsigned>(zyn::Random::Next()) % m_Positions.size()));
}

void LocMultiPosObject::SaveSelection(zyn::XmlNode & node) const
{
    // Position 0 is not written, since LoadSelection's default 0 restores it.
    if (m_Selected != 0) {
        node.SetValue(c_SelectedKey, static_cast<int>(m_Selected));
    }
}

void LocMultiPosObject::LoadSelection(const zyn::XmlNode & node)
{
    SelectPosition(node.GetValue(c_SelectedKey, 0));
}

void LocMultiPosObject::UpdateVisibility()
{
    for (std::size_t i = 0; i < m_Positions.size(); ++i) {
        // At most one position is visible: the selected one, and only while the object exists and
        // is not hidden.
        m_Positions[i]->SetVisible(m_Existing && !m_Hidden && i == m_Selected);
    }
}

LocLayer & LocMultiPosObject::GetLayer() const
{
    return Selected().GetLayer();
}

void LocMultiPosObject::GetName(std::string & name, bool withPath) const
{
    // The name always comes from the main layer, whichever position is selected.
    name = GetMainLayer().GetName(withPath);
}

LocLayer & LocMultiPosObject::GetMainLayer() const
{
    return m_Positions.front()->GetLayer();
}

void LocMultiPosObject::CollectLayers(LocLayerList & layers) const
{
    for (const auto & member : m_Positions) {
        // Every position's layer is collected, not only the selected one.
        layers.push_back(&member->GetLayer());
    }
}

void LocMultiPosObject::GetShortName(std::string & name) const
{
    // With several positions, the name lists the distinct tails in order. "cup left", "cup right",
    // "cup left" give "(left, right)".
    if (m_Positions.size() < 2) {
        LocObjectDesign::GetShortName(name);
        return;
    }
    std::vector<std::string> tails;
    for (const auto & member : m_Positions) {
        const std::string tail = TailOf(member->GetLayer());
        if (std::find(tails.begin(), tails.end(), tail) == tails.end()) {
            tails.push_back(tail);
        }
    }
    name = "(";
    for (std::size_t i = 0; i < tails.size(); ++i) {
        name += (i == 0 ? "" : ", ") + tails[i];
    }
    name += ")";
}

zyn::RectT<float> LocMultiPosObject::GetRect() const
{
    return GetLayer().GetRect();
}

int LocMultiPosObject::GetExtractId() const
{
    for (const auto & member : m_Positions) {
        // Returns the first nonzero id in position order, or 0 when none has one.
        if (const int extractId = member->GetLayer().GetExtractId()) {
            return extractId;
        }
    }
    return 0;
}

void LocMultiPosObject::SetExtractId(int extractId)
{
    // The id goes onto every position's layer, so any position answers to it.
    for (const auto & member : m_Positions) {
        member->GetLayer().SetExtractId(extractId);
    }
}

void LocMultiPosObject::GetGroupKey(std::string & key) const
{
    // A single position has no group key. Otherwise the key is the object name followed by the
    // type word.
    if (m_Positions.size() < 2) {
        key.clear();
        return;
    }
    const LocLayer & first = GetMainLayer();
    key = first.GetObjectName() + LocLayer::MakeTypeWord(first.GetType());
}

void LocMultiPosObject::GetDesignParts(LocObjectDesignParts & parts) const
{
    for (const auto & member : m_Positions) {
        // The const_cast exists because the parts take a non-const object.
        member->CreateDesignParts(const_cast<LocMultiPosObject &>(*this), parts);
    }
}

void LocMultiPosObject::Describe(std::string & text, LocLayer & layer, const LocAttributeList & attributes) const
{
    text = DescribeLocObject(*this, layer, attributes);
    // A multi-position main layer adds the count, for example " multi(3)".
    if (GetMainLayer().IsMultiPosition()) {
        text += " multi(" + std::to_string(m_Positions.size()) + ")";
    }
}

} // namespace TarnelCore
