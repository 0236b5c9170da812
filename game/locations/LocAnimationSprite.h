#pragma once

#include "engine/screens/ScreenRefCounterPtr.h"
#include "game/locations/LocImage.h"
#include "game/locations/LocTimelineSprite.h"
#include "game/locations/LocationInfoScreen.h"

#include <vector>

namespace TarnelCore {

class LocLayer;
class LocWarningList;

// The frames of an animation layer as a timeline sprite: the Image children from the last to
// the first, so that frame 0 is the last child. Setting a frame shows the frame of that
// number modulo the count and hands it the values of the frame shown before; with melting,
// the case blends a frame into the next by the fraction of the frame value.
class LocAnimationSprite : public LocTimelineSprite {
public:
    // Throws "There are no frames in animation: ..." for a layer without Image children and
    // "Animation frame has no image: ..." for a child without source; warnings, when given,
    // get "Animation frame layer type is incorrect." for children of another type.
    LocAnimationSprite(LocLayer & layer, LocWarningList * warnings);
    ~LocAnimationSprite() override;

    std::string GetPersistId() const override { return "LocAnimationSprite"; }
    unsigned GetSpriteFrameCount() const override { return static_cast<unsigned>(m_Frames.size()); }
    // direction: below 0 the frame runs backwards and ceil(value) shows, else floor(value).
    void SetSpriteFrame(float value, float direction) override;
    float GetSpriteFrame() const override { return m_FrameValue; }
    void SetPivotOffset(const zyn::PointT<float> & offset) override;
    zyn::PointT<float> GetPivotOffset() const override;
    zyn::CapableGraphic & GetGraphic() const override { return GetCurrentImage(); }

    // The frame index of a frame value: floor or ceil by direction, modulo the frame count,
    // never negative.
    int GetFrameIndex(float value, float direction) const;
    // Builds every frame on the screen at the pivot (location units).
    void Activate(LocationInfoScreen & screen, const zyn::PointT<float> & pivot);
    void Deactivate();

    LocImage & GetCurrentImage() const { return *m_Frames[m_Current]; }
    LocImage & GetFrame(int index) const { return *m_Frames[index]; }
    int GetCurrentIndex() const { return m_Current; }
    bool IsMelting() const { return m_Melting; }
    void SetMelting(bool melting) { m_Melting = melting; }

protected:
    const LocationInfoScreen * GetShowingScreen() const override { return m_pScreen.Get(); }

private:
    // The graphic values of the frame shown so far go to the frame shown next.
    void ShowFrame(int index);

    zyn::ScreenRefCounterPtr<LocationInfoScreen> m_pScreen;
    std::vector<zyn::RefCounterPtr<LocImage>> m_Frames;
    int m_Current = 0;
    float m_FrameValue = 0.0f;
    bool m_Melting = false;
};

// Hands image the values of source that a timeline or an effect may have changed: placement,
// capabilities, pivot offset and render layer type.
void CopyLocGraphicValues(const LocGraphic & source, LocGraphic & image);

} // namespace TarnelCore
