#pragma once

#include "game/locations/LocImage.h"
#include "game/locations/LocMultiPosMember.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocObjectDesign.h"
#include "game/locations/LocObjectMultiPos.h"

#include <memory>
#include <vector>

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

// An object drawn at several places of the picture, one "MultiPosition" layer per place, of
// which one is selected: only its picture shows, is hit and stands for the object. The
// selection is drawn from the engine's generator as each position joins and at every reset.
// The kinds supply the object type, the type name, the settings and the game state; their
// game state keeps existing and hidden here through the protected helpers.
class LocMultiPosObject : public LocObject, public LocObjectMultiPos, protected LocObjectDesign {
public:
    // The factory makes position 0 from the layer now and every later position.
    LocMultiPosObject(LocLayer & layer, std::unique_ptr<LocMultiPosMemberFactory> factory);
    ~LocMultiPosObject() override;

    // False unless the object exists, is not hidden and its picture's combined alpha is above
    // 0; then the selected position's hit mask decides.
    bool HitTest(const zyn::PointT<float> & point, e_HitTestReason reason) const override;
    void AttachLayer(Location & location) override;
    // Every position is built on the screen at its own pivot.
    void Activate(LocationInfoScreen & screen) override;
    void Deactivate() override;
    LocImage & GetImage() const override;
    const LocObjectDesign & GetDesign() const override { return *this; }
    LocObjectDesign & GetDesign() override { return *this; }
    LocObjectMultiPos * GetMultiPos() const override { return const_cast<LocMultiPosObject *>(this); }
    const LocObjectHitTest * GetHitTest() const override { return this; }

    // Accepts a "MultiPosition" layer of the first position's Type and base name when the
    // first position carries "MultiPosition" too.
    bool AddPosition(LocLayer & layer) override;
    int GetPositionCount() const override { return static_cast<int>(m_Positions.size()); }
    LocLayer & GetPositionLayer(int position) const override;
    const LocAttributeList & GetPositionAttributes(int position) const override;
    void SelectPosition(int position) override;
    int GetSelectedPosition() const override { return static_cast<int>(m_Selected); }
    void ShowAllPositions() override;
    using LocObjectMultiPos::GetPositionAttributes;

    const LocMultiPosMember & GetMember(int position) const { return *m_Positions.at(position); }

protected:
    // The game state's part: the flags and the selection's key "SelectedMultiPosition".
    void StoreExisting(bool existing);
    void StoreHidden(bool hidden);
    bool IsStoredExisting() const { return m_Existing; }
    bool IsStoredHidden() const { return m_Hidden; }
    // Selects a position drawn from the engine's generator.
    void DrawPosition();
    void SaveSelection(zyn::XmlNode & node) const;
    // A missing, unreadable or out-of-range value selects position 0.
    void LoadSelection(const zyn::XmlNode & node);

    LocLayer & GetLayer() const override;
    void GetName(std::string & name, bool withPath) const override;
    LocLayer & GetMainLayer() const override;
    void CollectLayers(LocLayerList & layers) const override;
    // With several positions: the distinct tails of their names, "(1, 2, 3)".
    void GetShortName(std::string & name) const override;
    zyn::RectT<float> GetRect() const override;
    // The first ExtractId that is not 0 among the positions.
    int GetExtractId() const override;
    void SetExtractId(int extractId) override;
    // With several positions: the first position's base name and its Type word, "cupSearchObject".
    void GetGroupKey(std::string & key) const override;
    void GetDesignParts(LocObjectDesignParts & parts) const override;
    // The common description, then " multi(N)" for a "MultiPosition" object.
    void Describe(std::string & text, LocLayer & layer, const LocAttributeList & attributes) const override;

private:
    // Only the selected position shows, and only while the object exists and is not hidden.
    void UpdateVisibility();
    LocMultiPosMember & Selected() const { return *m_Positions[m_Selected]; }

    std::unique_ptr<LocMultiPosMemberFactory> m_pFactory;
    std::vector<zyn::RefCounterPtr<LocMultiPosMember>> m_Positions;
    unsigned m_Selected = 0;
    bool m_Existing = false;
    bool m_Hidden = false;
};

} // namespace TarnelCore
