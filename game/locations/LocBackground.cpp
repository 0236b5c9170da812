/*
 * A location object drawn from a single layer image that combines settings, game state and the
 * object's own behaviour. The image's hit mask follows the settings' click-site flag, which is set
 * at construction and again after each Read. A drag runs BeginDrag, then layer calc events that
 * hold the drag cursor, then EndDrag, which undoes the sink, translation and render layer that
 * BeginDrag changed. Names, rects and extract ids come straight from the layer.
 */
#include "game/locations/LocBackground.h"

#include "engine/screens/CursorManager.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObjectDesignPart.h"

namespace TarnelCore {
namespace {

const char * const c_DragCursor = "hnd";

} // namespace

LocBackground::LocBackground(LocLayer & layer)
    : LocObjectSettings(static_cast<LocObject &>(*this), layer.GetType()),
      LocBackgroundGameState(static_cast<LocObject &>(*this)),
      m_pImage(new LocImage(layer, 0, nullptr))
{
    m_pImage->SetHitMask(LocObjectSettings::IsClickSite());
}

LocBackground::~LocBackground() = default;

bool LocBackground::HitTest(const zyn::PointT<float> & point, e_HitTestReason /*reason*/) const
{
    // The alpha test is written as a negated comparison so that a NaN alpha also counts as not
    // hittable.
    if (!(m_pImage->GetAlpha(zyn::e_ValueTerm::Combined) > 0.0f) || !IsExisting() || IsHidden() ||
        !LocObjectSettings::IsClickSite()) {
        return false;
    }
    return m_pImage->HitTest(point);
}

void LocBackground::Activate(LocationInfoScreen & screen)
{
    LocObject::Activate(screen);
    m_pImage->Activate(screen, GetPosition());
}

void LocBackground::Deactivate()
{
    LocObject::Deactivate();
    m_pImage->Deactivate();
}

bool LocBackground::IsClickSite() const
{
    // An image with a hit mask counts as a click site whatever the settings say.
    return m_pImage->HasHitMask() || LocObjectSettings::IsClickSite();
}

void LocBackground::Read(const zyn::XmlNode & node)
{
    LocObjectSettings::Read(node);
    // Reading may change the click-site flag, so the mask is brought in line with it afterwards.
    m_pImage->SetHitMask(LocObjectSettings::IsClickSite());
}

void LocBackground::OnLayerCalc(LocLayer & /*layer*/, float /*frameTime*/)
{
    // The cursor is set again on every calc for as long as the drag lasts.
    if (m_Dragging && GetScreen()) {
        GetScreen()->GetCursorManager().SetCursor(zyn::e_Cursor::Named, c_DragCursor);
    }
}

zyn::RectT<float> LocBackground::GetDragRect() const
{
    return GetDesign().GetRect().Offset(m_pImage->Placement().GetTranslation());
}

void LocBackground::BeginDrag(const zyn::PointT<float> & startPoint)
{
    m_Dragging = true;
    m_DragStartPoint = startPoint;
    // The dragged image draws above the location's other layers until EndDrag restores its render
    // layer.
    m_pImage->SetRenderLayer(LocRenderLocationTop);
    GetDesign().GetLayer().GetLayerEvents().AddSink(static_cast<LocLayerEventSink &>(*this));
}

void LocBackground::EndDrag()
{
    m_Dragging = false;
    GetDesign().GetLayer().GetLayerEvents().RemoveSink(static_cast<LocLayerEventSink &>(*this));
    // Zeroes the Term0 part of the translation, which GetDragRect adds to the design rect.
    m_pImage->Placement().SetTranslation(zyn::PointT<float>(), zyn::e_ValueTerm::Term0);
    m_pImage->SetRenderLayer(LocRenderLayer);
}

void LocBackground::GetName(std::string & name, bool withPath) const
{
    name = GetLayer().GetName(withPath);
}

void LocBackground::CollectLayers(LocLayerList & layers) const
{
    layers.push_back(&GetLayer());
}

zyn::RectT<float> LocBackground::GetRect() const
{
    return GetLayer().GetRect();
}

int LocBackground::GetExtractId() const
{
    return GetLayer().GetExtractId();
}

void LocBackground::SetExtractId(int extractId)
{
    GetLayer().SetExtractId(extractId);
}

void LocBackground::GetDesignParts(LocObjectDesignParts & parts) const
{
    parts.emplace_back(new LocObjectDesignPartImpl(const_cast<LocBackground &>(*this)));
}

void LocBackground::Describe(std::string & text, LocLayer & layer, const LocAttributeList & attributes) const
{
    text = DescribeLocObject(*this, layer, attributes);
}

} // namespace TarnelCore
