#pragma once

#include "game/locations/LocAnimationCompositeImage.h"
#include "game/locations/LocAnimationSettings.h"
#include "game/locations/LocImageMask.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocObjectDesign.h"
#include "game/locations/LocObjectGameState.h"

#include <string>
#include <vector>

namespace TarnelCore {

class LocAnimationCase;
class LocWarningList;

// An animation object: frame animations on the Image children of an Animation layer, played
// by one or more cases. The main case ("main") comes with the layer; the settings add more
// ("AnimationCases"). Cases start at the location's loop, on clicks or hovers, or by script,
// as the start condition says, and the pointer finds the object through them.
class LocAnimation : public LocObject,
                     public LocAnimationSettings,
                     public LocObjectGameState,
                     private LocObjectDesign {
public:
    using Cases = std::vector<zyn::RefCounterPtr<LocAnimationCase>>;

    // Throws the frame exceptions of the main case's sprite; warnings may be null.
    LocAnimation(LocLayer & layer, LocWarningList * warnings);
    ~LocAnimation() override;

    using LocObject::GetName;

    // Existing, not hidden, not transparent and a click site by the stored settings: then
    // any case that the point hits.
    bool HitTest(const zyn::PointT<float> & point, e_HitTestReason reason) const override;
    e_LocObjectType GetObjectType() const override { return LocObjectAnimation; }
    // Also builds the hit mask (when the layer has a mask layer) and every case's frames.
    void Activate(LocationInfoScreen & screen) override;
    void Deactivate() override;
    LocGraphic & GetImage() const override { return *m_pImage; }
    const LocObjectDesign & GetDesign() const override { return *this; }
    LocObjectDesign & GetDesign() override { return *this; }
    const LocObjectSettings & GetSettings() const override { return *this; }
    LocObjectSettings & GetSettings() override { return *this; }
    const LocObjectGameState & GetGameState() const override { return *this; }
    LocObjectGameState & GetGameState() override { return *this; }
    const LocObjectHitTest * GetHitTest() const override { return this; }

    // The common keys, the start condition, the main case's keys and "AnimationCases" with a
    // "Case" per further case. Reading replaces the further cases and the composite image.
    void Write(zyn::XmlNode & node) const override;
    void Read(const zyn::XmlNode & node) override;

    void SetExisting(bool existing) override;
    bool IsExisting() const override { return m_Existing; }
    // The cases look at both flags in every step.
    void SetHidden(bool hidden) override { m_Hidden = hidden; }
    bool IsHidden() const override { return m_Hidden; }
    void Reset() override;
    // The common keys, the main case's and "AnimationCases" with a "Case" per further case.
    void Save(zyn::XmlNode & node) const override;
    void Load(const zyn::XmlNode & node) override;

    // Offers the condition and the name of the object that caused it to every case.
    void Trigger(e_AnimationStartCondition condition, const std::string & objectName);

    const Cases & GetCases() const { return m_Cases; }
    // The case of that name, or null.
    LocAnimationCase * FindCase(const std::string & caseName) const;
    // Null while the object is not shown or its layer has no mask layer.
    const LocImageMask * GetHitMask() const { return m_pHitMask.Get(); }

private:
    LocLayer & GetLayer() const override { return *m_pLayer; }
    std::string GetTypeName() const override { return "animation"; }
    void GetName(std::string & name, bool withPath) const override;
    LocLayer & GetMainLayer() const override;
    zyn::RectT<float> GetRect() const override;
    int GetExtractId() const override;
    void SetExtractId(int extractId) override;
    void GetDesignParts(LocObjectDesignParts & parts) const override;
    void Describe(std::string & text, LocLayer & layer, const LocAttributeList & attributes) const override;

    void ReplaceImage();

    zyn::RefCounterPtr<LocLayer> m_pLayer;
    Cases m_Cases;
    zyn::RefCounterPtr<LocAnimationCompositeImage> m_pImage;
    bool m_Existing = false;
    bool m_Hidden = false;
    zyn::RefCounterPtr<LocImageMask> m_pHitMask;
};

} // namespace TarnelCore
