#pragma once

#include "engine/runtime/Point.h"
#include "engine/runtime/Rect.h"
#include "game/locations/LocBackgroundGameState.h"
#include "game/locations/LocImage.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocObjectDesign.h"
#include "game/locations/LocObjectSettings.h"

namespace TarnelCore {

// A plain picture of a location: scenery, a click site or a mask. It shows its image while
// it exists and is not hidden, answers the pointer only as a click site and through its
// image's mask, and can be dragged across the location once its game state allows it; the
// location screen's drag sentry runs the drag through the grab point, the dragging flag and
// EndDrag.
class LocBackground : public LocObject,
                      public LocObjectSettings,
                      public LocBackgroundGameState,
                      private LocObjectDesign {
public:
    explicit LocBackground(LocLayer & layer);
    ~LocBackground() override;

    using LocObject::GetEffectsLayer;
    using LocObject::GetName;

    bool HitTest(const zyn::PointT<float> & point, e_HitTestReason reason) const override;
    e_LocObjectType GetObjectType() const override { return LocObjectBackground; }
    // Also builds the image on the screen at the object's position.
    void Activate(LocationInfoScreen & screen) override;
    void Deactivate() override;
    LocImage & GetImage() const override { return *m_pImage; }
    const LocObjectDesign & GetDesign() const override { return *this; }
    LocObjectDesign & GetDesign() override { return *this; }
    const LocObjectSettings & GetSettings() const override { return *this; }
    LocObjectSettings & GetSettings() override { return *this; }
    const LocObjectGameState & GetGameState() const override { return *this; }
    LocObjectGameState & GetGameState() override { return *this; }
    const LocObjectHitTest * GetHitTest() const override { return this; }

    // A click site by the settings or by the image's mask.
    bool IsClickSite() const override;
    // The image owns a mask exactly when the settings make the object a click site.
    void Read(const zyn::XmlNode & node) override;

    // While dragged, the hand cursor stays on.
    void OnLayerCalc(LocLayer & layer, float frameTime) override;

    // World units: the design rectangle moved by the image's translation.
    zyn::RectT<float> GetDragRect() const;
    // Starts a drag taken at the world point: the object draws above the others
    // (LocationTop) and joins its design layer's sinks, which keep the hand cursor on.
    void BeginDrag(const zyn::PointT<float> & startPoint);
    // Ends a drag: the object leaves its design layer's sinks, where the drag put it, and
    // stands at its designed place in render layer 2 again.
    void EndDrag();
    // Where the pointer took hold of the object, location units.
    const zyn::PointT<float> & GetDragStartPoint() const { return m_DragStartPoint; }
    void SetDragStartPoint(const zyn::PointT<float> & point) { m_DragStartPoint = point; }
    bool IsDragging() const { return m_Dragging; }
    void SetDragging(bool dragging) { m_Dragging = dragging; }

private:
    LocLayer & GetLayer() const override { return m_pImage->GetLayer(); }
    std::string GetTypeName() const override { return "background"; }
    void GetName(std::string & name, bool withPath) const override;
    void CollectLayers(LocLayerList & layers) const override;
    zyn::RectT<float> GetRect() const override;
    int GetExtractId() const override;
    void SetExtractId(int extractId) override;
    void GetDesignParts(LocObjectDesignParts & parts) const override;
    void Describe(std::string & text, LocLayer & layer, const LocAttributeList & attributes) const override;

    zyn::RefCounterPtr<LocImage> m_pImage;
    zyn::PointT<float> m_DragStartPoint;
    bool m_Dragging = false;
};

} // namespace TarnelCore
