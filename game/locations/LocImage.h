#pragma once

#include "engine/graphics/sprites/SpriteBase.h"
#include "engine/resources/Locale.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "game/locations/LocGraphic.h"
#include "game/locations/LocImageMask.h"
#include "game/locations/LocLayerEventSink.h"
#include "game/locations/LocationInfoScreen.h"

#include <utility>
#include <vector>

namespace TarnelCore {

class LocLayer;
class LocLayerFilter;

// The picture of one location object: a packed or tiled sprite for its layer and for every
// layer below it that has a source (Mask layers left out), drawn parent first, and, when
// asked, the hit mask that decides whether a point hits the object. It keeps one value for
// each capability whatever the term, anchors its rotation and scaling at the object's pivot
// plus the pivot offset, and is stepped and drawn through its own layer. A localized source
// makes it follow permanent language changes.
class LocImage : public LocGraphic, public LocLayerEventSink, public zyn::LocaleEventSink {
public:
    enum e_Flags : int {
        // The image owns a hit mask.
        HitMask = 1,
        // The sprites are built only when the image is shown.
        OnDemand = 2,
    };
    using SpriteList = std::vector<std::pair<zyn::RefCounterPtr<zyn::SpriteBase>, zyn::RefCounterPtr<LocLayer>>>;

    // filter may be null. Nothing is loaded yet.
    LocImage(LocLayer & layer, int flags, const LocLayerFilter * filter);
    ~LocImage() override;
    LocImage(const LocImage &) = delete;
    LocImage & operator=(const LocImage &) = delete;

    // Builds the image for the screen at the pivot (location units), or defers the build to
    // its first showing. Throws the build's exceptions.
    void Activate(LocationInfoScreen & screen, const zyn::PointT<float> & pivot);
    // Drops the screen and everything built.
    void Deactivate();
    // Drops what was built and builds sprites and mask anew. Throws when a picture cannot be
    // loaded or a needed mask cannot be made.
    void Rebuild();
    // point: location units. False without a mask.
    bool HitTest(const zyn::PointT<float> & point) const;
    // The point in the image's designed place: displacement removed, rotation turned back
    // around the pivot plus the pivot offset.
    zyn::PointT<float> ToImagePoint(const zyn::PointT<float> & point) const;

    int GetFlags() const { return m_Flags; }
    // Takes effect at the next build.
    void SetHitMask(bool hitMask);
    bool HasHitMask() const { return (m_Flags & HitMask) != 0; }
    // The layer whose rectangle and source give the mask when the image's layer has no Mask
    // layer; set before activation.
    void SetMaskLayerOverride(LocLayer * layer);
    const SpriteList & GetSprites() const { return m_Sprites; }
    // Where a sprite of the layer is drawn, displacement aside (location units): its picture's
    // size, scaled as the layer, anchored at the pivot; the layer's rectangle when the
    // picture is of its size.
    zyn::RectT<float> GetDrawnRect(const zyn::SpriteBase & sprite, const LocLayer & layer) const;
    LocImageMask * GetMask() const { return m_pMask.Get(); }
    const zyn::PointT<float> & GetPivot() const { return m_Pivot; }
    bool IsListeningToLocale() const { return m_ListeningToLocale; }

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
    zyn::Color GetColor() const override { return m_Color; }
    zyn::e_EnvColorMode GetColorMode() const override { return m_ColorMode; }
    void SetDrawBlendMode(zyn::e_BlendOp op, zyn::e_Blend source, zyn::e_Blend destination) override;
    void GetDrawBlendMode(zyn::e_BlendOp * op, zyn::e_Blend * source, zyn::e_Blend * destination) const override;
    void SetInterpolation(zyn::e_Interpolation interpolation) override { m_Interpolation = interpolation; }
    zyn::e_Interpolation GetInterpolation() const override { return m_Interpolation; }
    void Render() override;

    LocLayer & GetLayer() const override { return *m_pLayer; }
    void SetVisible(bool visible) override;
    bool IsVisible() const override { return m_Visible; }
    void SetPivotOffset(const zyn::PointT<float> & offset) override { m_PivotOffset = offset; }
    zyn::PointT<float> GetPivotOffset() const override { return m_PivotOffset; }
    void SetRenderLayer(int renderLayer) override { m_RenderLayer = renderLayer; }
    int GetRenderLayer() const override { return m_RenderLayer; }
    void UpdateGraphics() override;

    void OnLayerCalc(LocLayer & layer, float frameTime) override;
    void OnLayerRender(LocLayer & layer, int renderLayer) override;
    void OnLanguageChange(zyn::Locale & locale, bool temporary) override;

private:
    void DropBuild();
    void StopListeningToLocale();
    // Depth first; localized becomes true when a plain source holds the language wildcard.
    void BuildLayer(LocLayer & layer, bool & localized);
    zyn::RefCounterPtr<zyn::SpriteBase> CreateSprite(const LocLayer & layer, bool & localized) const;
    void PlaceSprite(zyn::SpriteBase & sprite, const LocLayer & layer) const;

    zyn::RefCounterPtr<LocLayer> m_pLayer;
    const LocLayerFilter * m_pFilter;
    int m_Flags;
    zyn::RefCounterPtr<LocLayer> m_pMaskLayerOverride;
    zyn::ScreenRefCounterPtr<LocationInfoScreen> m_pScreen;
    SpriteList m_Sprites;
    zyn::RefCounterPtr<LocImageMask> m_pMask;
    zyn::PointT<float> m_Pivot;
    zyn::PointT<float> m_PivotOffset;
    bool m_Visible = false;
    int m_RenderLayer;
    zyn::PointT<float> m_Scaling;
    float m_RotationAngle = 0.0f;
    float m_Alpha = 1.0f;
    zyn::Color m_Color = zyn::Color(255, 255, 255, 255);
    zyn::e_EnvColorMode m_ColorMode = zyn::e_EnvColorMode::Multiply;
    zyn::e_BlendOp m_BlendOp = zyn::c_DefaultBlendOp;
    zyn::e_Blend m_SourceBlend = zyn::c_DefaultSrcBlend;
    zyn::e_Blend m_DestinationBlend = zyn::c_DefaultDestBlend;
    zyn::e_Interpolation m_Interpolation = zyn::c_DefaultInterpolation;
    bool m_ListeningToLocale = false;
};

} // namespace TarnelCore
