#pragma once

#include "engine/runtime/Point.h"
#include "engine/runtime/Rect.h"
#include "game/locations/LocImage.h"
#include "game/locations/LocLayerOneTypeFilter.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocObjectDesign.h"
#include "game/locations/LocPassageGameState.h"
#include "game/locations/LocPassageSettings.h"

#include <string>

namespace zyn {
class TObject;
}

namespace TarnelCore {

class LocAnimation;
class LocWarningList;

// A way out of the location: a door, a path or an arrow of the scene. Its layer's "open"
// child gives the open picture and its "closed" child the closed one (without children the
// layer's picture serves both); an Animation child of either plays when the passage opens or
// closes. While it can be entered it offers its cursor and its target's name, and it shows
// the screen's "ActivePassage" marker while the game state marks it as the way on and
// expert mode is off. As the filter of its pictures it lets only Image layers in.
class LocPassage : public LocObject,
                   public LocPassageSettings,
                   public LocPassageGameState,
                   public LocLayerOneTypeFilter,
                   private LocObjectDesign {
public:
    enum e_VisualState : int {
        ClosedShown = 0,
        Opening = 1,
        OpenShown = 2,
        Closing = 3,
    };

    // warnings (may be null) go to the animations. Throws the animations' exceptions.
    LocPassage(LocLayer & layer, LocWarningList * warnings);
    ~LocPassage() override;

    using LocObject::GetName;

    // Existing, not hidden and not transparent: then the open picture's mask, which serves
    // both states.
    bool HitTest(const zyn::PointT<float> & point, e_HitTestReason reason) const override;
    // The CursorName while the passage can be entered, else the game state's cursor.
    bool GetCursorName(std::string & cursor, bool filtered) const override;
    // The target's location name while the passage can be entered, else the object tooltip.
    void GetTooltipText(std::string & text) const override;
    e_LocObjectType GetObjectType() const override { return LocObjectPassage; }
    // Also builds the pictures at the object's position and the marker.
    void Activate(LocationInfoScreen & screen) override;
    void Deactivate() override;
    // The open picture while open, else the closed one.
    LocImage & GetImage() const override;
    const LocObjectDesign & GetDesign() const override { return *this; }
    LocObjectDesign & GetDesign() override { return *this; }
    const LocObjectSettings & GetSettings() const override { return *this; }
    LocObjectSettings & GetSettings() override { return *this; }
    const LocObjectGameState & GetGameState() const override { return *this; }
    LocObjectGameState & GetGameState() override { return *this; }
    const LocObjectHitTest * GetHitTest() const override { return this; }

    // False without a location, while a search runs there, or while its exits are blocked to
    // another target than this passage's.
    bool IsExitAllowed() const override;

    // Plays the opening and closing and keeps the marker up to date.
    void OnLayerCalc(LocLayer & layer, float frameTime) override;
    // Draws a visible marker in the LocLayerTop pass.
    void OnLayerRender(LocLayer & layer, int renderLayer) override;

    LocImage & GetOpenImage() const { return *m_pOpenImage; }
    LocImage & GetClosedImage() const { return *m_pClosedImage; }
    bool HasSeparateClosedImage() const { return m_pClosedImage != m_pOpenImage; }
    LocAnimation * GetOpenAnimation() const { return m_pOpenAnimation.Get(); }
    LocAnimation * GetClosedAnimation() const { return m_pClosedAnimation.Get(); }
    int GetVisualState() const { return m_VisualState; }
    zyn::TObject * GetMarker() const { return m_pMarker.Get(); }
    bool IsMarkerVisible() const { return m_MarkerVisible; }

protected:
    void UpdatePictures() override;

private:
    LocLayer & GetLayer() const override { return *m_pLayer; }
    std::string GetTypeName() const override { return "passage"; }
    void GetName(std::string & name, bool withPath) const override;
    LocLayer & GetMainLayer() const override { return m_pOpenImage->GetLayer(); }
    void CollectLayers(LocLayerList & layers) const override;
    zyn::RectT<float> GetRect() const override;
    int GetExtractId() const override;
    void SetExtractId(int extractId) override;
    void CollectSubObjects(std::vector<zyn::RefCounterPtr<LocObject>> & objects) const override;
    void GetGroupKey(std::string & key) const override;
    void GetDesignParts(LocObjectDesignParts & parts) const override;
    void Describe(std::string & text, LocLayer & layer, const LocAttributeList & attributes) const override;

    // One move of the visual state; false when it has to wait.
    bool StepVisualState();
    // The picture due for the open or the closed state, whichever stands in for it.
    LocImage & PictureFor(bool open) const;
    void CreateMarker(LocationInfoScreen & screen);
    void UpdateMarker(float frameTime);

    zyn::RefCounterPtr<LocLayer> m_pLayer;
    zyn::RefCounterPtr<LocLayer> m_pOpenLayer;
    zyn::RefCounterPtr<LocImage> m_pOpenImage;
    zyn::RefCounterPtr<LocImage> m_pClosedImage;
    zyn::RefCounterPtr<LocAnimation> m_pOpenAnimation;
    zyn::RefCounterPtr<LocAnimation> m_pClosedAnimation;
    int m_VisualState = ClosedShown;
    zyn::RefCounterPtr<zyn::TObject> m_pMarker;
    bool m_MarkerVisible = false;
};

} // namespace TarnelCore
