#pragma once

#include "engine/runtime/RefCounter.h"
#include "game/locations/LocGraphic.h"

#include <vector>

namespace TarnelCore {

class LocAnimationCase;
class LocImage;

// The picture of an animation object as a whole. Its placement is its own, which every case
// copies into its current frame at each step; the other values go to the current frame of
// every case (scaling, rotation and alpha into term 0, whatever term is named) and are read
// from the first case's current frame (combined). The cases draw; the composite does not.
class LocAnimationCompositeImage : public LocGraphic {
public:
    using Cases = std::vector<zyn::RefCounterPtr<LocAnimationCase>>;

    explicit LocAnimationCompositeImage(const Cases & cases);
    ~LocAnimationCompositeImage() override;

    zyn::ObjectZPosition GetZPosition() const override;
    zyn::RectT<float> GetPlacementRect(bool full) const override;
    void SetScaling(float x, float y, zyn::e_ValueTerm term) override;
    zyn::PointT<float> GetScaling(zyn::e_ValueTerm term) const override;
    void SetRotationCenter(float x, float y) override;
    zyn::PointT<float> GetRotationCenter() const override;
    void SetRotationAngle(float angle, zyn::e_ValueTerm term) override;
    float GetRotationAngle(zyn::e_ValueTerm term) const override;
    void SetAlpha(float alpha, zyn::e_ValueTerm term) override;
    float GetAlpha(zyn::e_ValueTerm term) const override;
    void SetColor(const zyn::Color & color, zyn::e_EnvColorMode mode) override;
    zyn::Color GetColor() const override;
    zyn::e_EnvColorMode GetColorMode() const override;
    void SetDrawBlendMode(zyn::e_BlendOp op, zyn::e_Blend source, zyn::e_Blend destination) override;
    void GetDrawBlendMode(zyn::e_BlendOp * op, zyn::e_Blend * source, zyn::e_Blend * destination) const override;
    void SetInterpolation(zyn::e_Interpolation interpolation) override;
    zyn::e_Interpolation GetInterpolation() const override;
    void Render() override {}

    LocLayer & GetLayer() const override;
    // Visible hides no case; hiding hides every case.
    void SetVisible(bool visible) override;
    bool IsVisible() const override;
    void SetPivotOffset(const zyn::PointT<float> & offset) override;
    zyn::PointT<float> GetPivotOffset() const override;
    void SetRenderLayer(int renderLayer) override;
    int GetRenderLayer() const override;
    void UpdateGraphics() override {}

    const Cases & GetCases() const { return m_Cases; }

private:
    LocImage & GetFirstFrame() const;
    template <class Function>
    void ForEachFrame(Function function) const;

    Cases m_Cases;
};

} // namespace TarnelCore
