/*
 * Fills a rectangle placement from settings for integer snapping, center, position and
 * translation. It also changes a graphic's center without moving it on screen.
 */
#include "engine/tobjects/TObjectPlacement.h"

#include "engine/graphics/drawables/Graphic.h"
#include "engine/graphics/view/CoordParser.h"
#include "engine/resources/SettingsNode.h"

namespace zyn {

void LoadRectPlacement(const SettingsNode & node, RectPlacement & placement)
{
    placement.SetMaintainIntegerPosition(node.GetValue<bool>("MaintainIntegerPosition", true));
    PointT<float> center;
    impl::CoordParser::ParseSTString(node.GetString("Center{os}", std::string()), center);
    placement.SetCenter(center);
    impl::CoordParser::ParseXYString(node.GetString("Position{os}", std::string()), placement);
    PointT<float> translation;
    impl::CoordParser::ParseXYString(node.GetString("Translation{os}", std::string()), nullptr, &translation);
    placement.SetTranslation(translation, e_ValueTerm::Term0);
}

void LoadRectPlacement(const SettingsNode & node, RectPlacement & placement, float width, float height)
{
    LoadRectPlacement(node, placement);
    bool absent = false;
    // CenterXY is in pixels and, when present, overrides the relative center set above.
    const std::string text = node.GetString("CenterXY{os}", std::string(), &absent);
    if (absent) {
        return;
    }
    PointT<float> pixels;
    impl::CoordParser::ParseXYString(text, nullptr, &pixels);
    // Pixels (50, 20) with width 200 and height 80 give center (0.25, 0.25).
    placement.SetCenter(pixels.x / width, pixels.y / height);
}

void ChangePlacementCenter(const SettingsNode & node, Graphic & graphic)
{
    PointT<float> center;
    // Nothing changes when the ChangeCenter text does not parse.
    if (!impl::CoordParser::ParseSTString(node.GetString("ChangeCenter{os}", std::string()), center)) {
        return;
    }
    RectPlacement placement = graphic.Placement();
    const RectT<float> rect = graphic.GetPlacementRect(false);
    placement.SetCenter(center);
    // The position becomes the point of the current rectangle under the new center, so the graphic
    // stays put: left 100, right 300 and center x 0.5 give x 200.
    placement.SetPosition(rect.left + (rect.right - rect.left) * center.x,
                          rect.top + (rect.bottom - rect.top) * center.y, e_ValueTerm::Term0);
    // The edited copy is written back whole, so center and position change together.
    graphic.Placement() = placement;
}

} // namespace zyn
