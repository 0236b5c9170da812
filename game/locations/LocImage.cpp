/*
 * Builds and drives the drawn picture of a location object. Activate records the screen and pivot,
 * then Rebuild walks the layer tree depth first through BuildLayer, which makes one sprite per
 * layer that has a packed or own source, anchors it with PlaceSprite and, while the hit mask is
 * incomplete, hands each sprite's opaque mask to it. Scaling, rotation, alpha, colour, blend and
 * interpolation live in the image and are pushed to every sprite by UpdateGraphics, which the
 * layer's calc event and SetVisible call. Drawing happens in the layer's render event. An image
 * with a localized own source subscribes to the locale and rebuilds on permanent language changes.
 */
#include "game/locations/LocImage.h"

#include "engine/graphics/sprites/ImageTilesLoaderFromCache.h"
#include "engine/graphics/sprites/PackedSprite.h"
#include "engine/graphics/sprites/TiledSprite.h"
#include "engine/graphics/textures/TextureTraits.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocLayerFilter.h"

#include <cmath>

namespace TarnelCore {
namespace {

const int c_MinimumTileSize = 256;
const int c_TileSize = 1024;
// Used only to turn the rotation angle from degrees into radians in ToImagePoint.
const float c_Pi = 3.1415926535f;

// Where value lies between low and high, as a fraction; a layer without extent (an
// unparsable position) answers its middle, so that no placement becomes infinite.
float Fraction(float value, float low, float high)
{
    const float extent = high - low;
    if (extent == 0.0f || !std::isfinite(extent)) {
        return 0.5f;
    }
    // The result is not clamped: with low 100 and high 300, value 150 gives 0.25 and value 350
    // gives 1.25.
    return (value - low) / extent;
}

// Applies Fraction to each axis, so a point at the rectangle's centre gives (0.5, 0.5).
zyn::PointT<float> RectFraction(const zyn::PointT<float> & point, const zyn::RectT<float> & rect)
{
    return zyn::PointT<float>(Fraction(point.x, rect.left, rect.right), Fraction(point.y, rect.top, rect.bottom));
}

// Both mask kinds belong to LocImageMask, so BuildLayer returns on them before making a sprite,
// and it does not visit their children either.
bool IsMaskLayerType(int type)
{
    return type == LocLayerMask || type == LocLayerTransparentMask;
}

} // namespace

// Subscribes to the layer's calc and render events at once. Scaling starts at the layer's own
// scale, and the render layer starts at the normal pass.
LocImage::LocImage(LocLayer & layer, int flags, const LocLayerFilter * filter)
    : m_pLayer(&layer),
      m_pFilter(filter),
      m_Flags(flags),
      m_RenderLayer(LocRenderLayer),
      m_Scaling(layer.GetScaleX(), layer.GetScaleY())
{
    m_pLayer->GetLayerEvents().AddSink(*this);
}

// Unsubscribes from the layer and, if subscribed, from the locale, so that neither event source
// keeps a sink that no longer exists.
LocImage::~LocImage()
{
    m_pLayer->GetLayerEvents().RemoveSink(*this);
    StopListeningToLocale();
}

void LocImage::Activate(LocationInfoScreen & screen, const zyn::PointT<float> & pivot)
{
    m_pScreen = &screen;
    // The old build is dropped before the pivot changes, so that no sprite keeps a placement made
    // for the old pivot.
    DropBuild();
    m_Pivot = pivot;
    // A hidden on-demand image without a hit mask waits for SetVisible(true). It still asks the
    // layer to keep its packed rectangles, because CreateSprite reads them at that later build. An
    // image with a hit mask builds at once, because HitTest needs the mask even while the image is
    // hidden.
    if (!m_Visible && (m_Flags & OnDemand) != 0 && (m_Flags & HitMask) == 0) {
        m_pLayer->KeepPackedRects();
        return;
    }
    Rebuild();
}

void LocImage::Deactivate()
{
    m_pScreen = nullptr;
    DropBuild();
    StopListeningToLocale();
}

void LocImage::Rebuild()
{
    DropBuild();
    if (m_Flags & HitMask) {
        // The mask is made before the sprites so that BuildLayer can add pieces to it. A mask that
        // loaded its own picture is already complete and ignores pieces.
        m_pMask = new LocImageMask(m_pMaskLayerOverride.Get(), *m_pLayer);
    }
    bool localized = false;
    BuildLayer(*m_pLayer, localized);
    // Without a localized source there is nothing to reload on a language change, so any earlier
    // subscription is dropped.
    if (!localized) {
        StopListeningToLocale();
        return;
    }
    // The rebuild after a language change needs the packed rectangles of the layers below.
    m_pLayer->KeepPackedRects();
    // The flag keeps repeated rebuilds from adding the same sink twice.
    if (!m_ListeningToLocale) {
        zyn::Locale::Instance().GetEventSource(false).AddSink(*this);
        m_ListeningToLocale = true;
    }
}

void LocImage::BuildLayer(LocLayer & layer, bool & localized)
{
    if (IsMaskLayerType(layer.GetType()) || (m_pFilter && !m_pFilter->Accept(layer))) {
        return;
    }
    if (const zyn::RefCounterPtr<zyn::SpriteBase> sprite = CreateSprite(layer, localized)) {
        PlaceSprite(*sprite, layer);
        // Entries are appended parent first, so Render draws children over their parents and
        // GetZPosition reads the deepest last layer.
        m_Sprites.emplace_back(sprite, &layer);
        // Only an incomplete mask collects pieces. Tiled sprites of a hit-mask image are created
        // with c_TextureWithOpaqueMask, so that they can supply the opaque mask asked for here.
        if (m_pMask && !m_pMask->IsComplete()) {
            zyn::RefCounterPtr<zyn::ImageMask> opaque;
            if (!sprite->GetOpaqueMask(opaque)) {
                // The stream throws at its end, so the rebuild stops here and the mask never gets
                // a null piece.
                zyn::ExceptionStream() << "Object needs a mask but it does not exist and cannot be created. "
                                       << "Location needs repacking? Layer: '" << layer.GetName(true) << "'."
                                       << zyn::ExceptionStreamEnd;
            }
            m_pMask->AddPiece(GetDrawnRect(*sprite, layer), *opaque);
        }
    }
    for (const auto & child : layer.GetChildren()) {
        BuildLayer(*child, localized);
    }
}

zyn::RefCounterPtr<zyn::SpriteBase> LocImage::CreateSprite(const LocLayer & layer, bool & localized) const
{
    zyn::GraphicCache & cache = m_pScreen->GetGraphicFactory();
    zyn::Renderer & renderer = m_pScreen->GetRenderer();
    // A packed source takes precedence over the layer's own source.
    if (!layer.GetPackedSource().empty()) {
        zyn::AtlasLoaderFromCache loader(cache, layer.GetPackedSource());
        zyn::RefCounterPtr<zyn::PackedImageRects> rects;
        try {
            // Reading the rectangle text can throw. The failure is thrown again with the layer's
            // path and atlas source added, so that the bad data can be found.
            rects = new zyn::PackedImageRects(layer.GetPackedRects());
        } catch (const zyn::Exception & failure) {
            throw zyn::Exception(failure.GetErrorMessage() + " Layer: '" + layer.GetName(true) + "' of " +
                                 layer.GetPackedSource() + ".");
        }
        return zyn::RefCounterPtr<zyn::SpriteBase>(new zyn::PackedSprite(renderer, *rects, loader, 0, false));
    }
    // A layer with neither source gives no sprite, but BuildLayer still visits its children.
    if (layer.GetOwnSource().empty()) {
        return nullptr;
    }
    const zyn::ResourceLocator locator(layer.GetOwnSource());
    // The flag is accumulated over the whole tree: once any own source is localized, it stays true
    // for the rest of the build.
    localized = localized || locator.IsLocalized();
    const zyn::ImageTilesLoaderFromCache loader(cache, locator, nullptr);
    const int traits = (m_Flags & HitMask) ? zyn::c_TextureWithOpaqueMask : 0;
    return zyn::RefCounterPtr<zyn::SpriteBase>(
        new zyn::TiledSprite(renderer, loader, traits, c_MinimumTileSize, c_TileSize, false));
}

// Example: pivot (150, 200) in an own rectangle from 100 to 300 on both axes gives centre (0.25,
// 0.5). The sprite's point at a quarter of its width and half its height is placed on the pivot,
// so a sprite of 200 × 200 exactly covers the rectangle.
void LocImage::PlaceSprite(zyn::SpriteBase & sprite, const LocLayer & layer) const
{
    // The sprite covers its layer's rectangle while its anchor is the pivot.
    const zyn::PointT<float> center = RectFraction(m_Pivot, layer.GetOwnRect());
    zyn::RectPlacement & placement = sprite.Placement();
    // Resetting first clears any translation or other setting left from an earlier placement.
    placement = zyn::RectPlacement();
    placement.SetAbsoluteOrigin();
    placement.SetCenter(center);
    placement.SetPosition(m_Pivot, zyn::e_ValueTerm::Term0);
    sprite.SetRotationCenter(center.x, center.y);
}

zyn::RectT<float> LocImage::GetDrawnRect(const zyn::SpriteBase & sprite, const LocLayer & layer) const
{
    const zyn::RectT<float> rect = layer.GetOwnRect();
    const zyn::PointT<float> size(static_cast<float>(sprite.GetWidth()) * layer.GetScaleX(),
                                  static_cast<float>(sprite.GetHeight()) * layer.GetScaleY());
    if (size == rect.GetSize()) {
        return rect;
    }
    // PlaceSprite anchors the sprite at the pivot by the pivot's place in the layer's rectangle.
    const zyn::PointT<float> center = RectFraction(m_Pivot, rect);
    // Example: pivot (150, 200), a rectangle from 100 to 300 on both axes and a 100 × 100 picture
    // at scale 1 give centre (0.25, 0.5), so the drawn rectangle starts at (125, 150) with size
    // 100 × 100.
    return zyn::RectT<float>(zyn::PointT<float>(m_Pivot.x - center.x * size.x, m_Pivot.y - center.y * size.y), size);
}

void LocImage::DropBuild()
{
    // Releasing the sprites also releases their references to the layers.
    m_Sprites.clear();
    m_pMask.Reset();
}

void LocImage::StopListeningToLocale()
{
    if (m_ListeningToLocale) {
        zyn::Locale::Instance().GetEventSource(false).RemoveSink(*this);
        m_ListeningToLocale = false;
    }
}

bool LocImage::HitTest(const zyn::PointT<float> & point) const
{
    // The mask is built in the image's designed frame, so the point is first taken back out of
    // displacement and rotation.
    return m_pMask && m_pMask->HitTest(ToImagePoint(point));
}

zyn::PointT<float> LocImage::ToImagePoint(const zyn::PointT<float> & point) const
{
    const zyn::RectPlacement & placement = Placement();
    const zyn::PointT<float> d = point - placement.GetPosition(false) - placement.GetTranslation();
    // Without rotation only the displacement needs removing, and the trigonometry is skipped.
    if (m_RotationAngle == 0.0f) {
        return d;
    }
    const zyn::PointT<float> c = m_Pivot + m_PivotOffset;
    const zyn::PointT<float> v = d - c;
    // Adds the angle, in radians, to the direction of v around c. Example: angle 90 turns v = (1,
    // 0) into the point one unit below c on the y axis, that is (c.x, c.y + 1).
    const float phi = std::atan2(v.y, v.x) + m_RotationAngle * c_Pi / 180.0f;
    const float r = std::sqrt(v.x * v.x + v.y * v.y);
    return zyn::PointT<float>(c.x + r * std::cos(phi), c.y + r * std::sin(phi));
}

void LocImage::SetHitMask(bool hitMask)
{
    m_Flags = hitMask ? (m_Flags | HitMask) : (m_Flags & ~HitMask);
}

void LocImage::SetMaskLayerOverride(LocLayer * layer)
{
    m_pMaskLayerOverride = layer;
}

zyn::ObjectZPosition LocImage::GetZPosition() const
{
    // Before any build, or when nothing had a source, the value of LocGraphic is used.
    return m_Sprites.empty() ? LocGraphic::GetZPosition() : m_Sprites.back().first->GetZPosition();
}

zyn::RectT<float> LocImage::GetPlacementRect(bool full) const
{
    // Uses the union rectangle of the whole layer tree, not the layer's own rectangle.
    const zyn::PointT<float> size = m_pLayer->GetRect().GetSize();
    const zyn::PointT<float> topLeft = Placement().GetTopLeft(size.x, size.y, full);
    return zyn::RectT<float>(topLeft, size);
}

void LocImage::SetScaling(float x, float y, zyn::e_ValueTerm /*term*/)
{
    m_Scaling = zyn::PointT<float>(x, y);
}

zyn::PointT<float> LocImage::GetScaling(zyn::e_ValueTerm /*term*/) const
{
    return m_Scaling;
}

void LocImage::SetRotationCenter(float /*x*/, float /*y*/)
{
    // The centre is always the pivot plus the pivot offset.
}

// Always the origin; the real centre is worked out for each sprite in UpdateGraphics.
zyn::PointT<float> LocImage::GetRotationCenter() const
{
    return zyn::PointT<float>();
}

void LocImage::SetRotationAngle(float angle, zyn::e_ValueTerm /*term*/)
{
    m_RotationAngle = angle;
}

float LocImage::GetRotationAngle(zyn::e_ValueTerm /*term*/) const
{
    return m_RotationAngle;
}

void LocImage::SetAlpha(float alpha, zyn::e_ValueTerm /*term*/)
{
    m_Alpha = alpha;
}

float LocImage::GetAlpha(zyn::e_ValueTerm /*term*/) const
{
    return m_Alpha;
}

void LocImage::SetColor(const zyn::Color & color, zyn::e_EnvColorMode mode)
{
    m_Color = color;
    m_ColorMode = mode;
}

void LocImage::SetDrawBlendMode(zyn::e_BlendOp op, zyn::e_Blend source, zyn::e_Blend destination)
{
    m_BlendOp = op;
    m_SourceBlend = source;
    m_DestinationBlend = destination;
}

void LocImage::GetDrawBlendMode(zyn::e_BlendOp * op, zyn::e_Blend * source, zyn::e_Blend * destination) const
{
    zyn::WriteDrawBlendMode(m_BlendOp, m_SourceBlend, m_DestinationBlend, op, source, destination);
}

void LocImage::Render()
{
    for (const auto & entry : m_Sprites) {
        entry.first->Render();
    }
}

void LocImage::SetVisible(bool visible)
{
    m_Visible = visible;
    // Finishes the build that Activate deferred. It runs only when nothing is built yet and the
    // image is on a screen.
    if (visible && m_Sprites.empty() && m_pScreen && (m_Flags & OnDemand) != 0) {
        Rebuild();
    }
    // State is pushed even when hiding, so that the sprites hold current values at the next
    // showing.
    UpdateGraphics();
}

void LocImage::UpdateGraphics()
{
    const zyn::RectPlacement & placement = Placement();
    // Every sprite gets the same displacement, the image's translation plus its position.
    const zyn::PointT<float> translation = placement.GetTranslation() + placement.GetPosition(false);
    const zyn::PointT<float> center = m_Pivot + m_PivotOffset;
    for (const auto & entry : m_Sprites) {
        zyn::SpriteBase & sprite = *entry.first;
        sprite.Placement().SetTranslation(translation, zyn::e_ValueTerm::Term0);
        // Each sprite's rotation centre is a fraction of its own layer's rectangle, so that all
        // sprites turn around the same location point.
        const zyn::PointT<float> fraction = RectFraction(center, entry.second->GetOwnRect());
        sprite.SetRotationCenter(fraction.x, fraction.y);
        sprite.SetDrawBlendMode(m_BlendOp, m_SourceBlend, m_DestinationBlend);
        sprite.SetInterpolation(m_Interpolation);
        sprite.SetScaling(m_Scaling.x, m_Scaling.y, zyn::e_ValueTerm::Term0);
        sprite.SetRotationAngle(m_RotationAngle, zyn::e_ValueTerm::Term0);
        sprite.SetAlpha(m_Alpha, zyn::e_ValueTerm::Term0);
        sprite.SetColor(m_Color, m_ColorMode);
    }
}

void LocImage::OnLayerCalc(LocLayer & /*layer*/, float /*frameTime*/)
{
    // Hidden images skip the update each frame; SetVisible pushes the state when the image is
    // shown.
    if (m_Visible) {
        UpdateGraphics();
    }
}

void LocImage::OnLayerRender(LocLayer & /*layer*/, int renderLayer)
{
    // LocLayer::Render signals the back, normal and top passes for the normal pass, and the image
    // draws only in the one it is set to.
    if (m_Visible && renderLayer == m_RenderLayer) {
        Render();
    }
}

void LocImage::OnLanguageChange(zyn::Locale & /*locale*/, bool temporary)
{
    // Temporary language changes keep the current pictures, and a call that arrives after
    // unsubscribing is ignored.
    if (temporary || !m_ListeningToLocale) {
        return;
    }
    try {
        Rebuild();
    } catch (const zyn::Exception &) {
        // The image keeps what the failed rebuild left; the failure is in the log.
    }
}

} // namespace TarnelCore
