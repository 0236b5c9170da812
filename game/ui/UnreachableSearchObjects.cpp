/*
 * For each active search object of the collector's location, converts the object's world rectangle
 * to window pixels, clips it to the window and writes a framework warning when nothing of it is
 * left on screen. When the location cannot zoom, it also warns if every probed point of the
 * visible part lies under the panel. Objects whose Position is reversed or flat are skipped before
 * any conversion, and a location without a screen gives no warnings at all.
 */
#include "game/ui/UnreachableSearchObjects.h"

#include "engine/graphics/view/CoordConv.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/shell/Window.h"
#include "game/locations/LocObject.h"
#include "game/locations/Location.h"
#include "game/locations/LocationInfoScreen.h"
#include "game/locations/LocationPaths.h"
#include "game/search/HOCollector.h"
#include "game/ui/UIPanel.h"

#include <algorithm>

namespace TarnelCore {
namespace {

// Window points this far apart are tried against the panel.
constexpr int c_PanelProbeStep = 4;

// The record reads as the description path plus ".xml: the search object 'name' " plus text, and
// always ends "; it can never be found."
void Warn(const Location & location, const LocObject & object, const std::string & text)
{
    zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning, GetLocationDescriptionPath(location.GetName()) +
                                                             ".xml: the search object '" + object.GetFullName() + "' " +
                                                             text + "; it can never be found.");
}

// A rectangle of zero width or height counts as empty, so clipping that leaves left equal to right
// is reported as outside the view.
bool IsEmpty(const zyn::RectT<int> & rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

// Probes a grid of points from the top-left corner and gives false at the first point the panel
// does not cover. For example, left 10 and right 19 probe x = 10, 14 and 18. An empty rectangle
// would probe nothing and give true, so the caller tests IsEmpty first.
bool IsUnderPanel(const zyn::RectT<int> & shown, const UIPanel & panel)
{
    for (int y = shown.top; y < shown.bottom; y += c_PanelProbeStep) {
        for (int x = shown.left; x < shown.right; x += c_PanelProbeStep) {
            if (!panel.Covers(zyn::PointT<int>(x, y))) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

void WarnOfUnreachableSearchObjects(const HOCollector & collector, const UIPanel & panel)
{
    const Location & location = collector.GetLocation();
    const LocationInfoScreen * screen = location.GetScreen();
    // Without a screen there is no coordinate conversion or window to test against, so no object
    // is checked.
    if (!screen) {
        return;
    }
    const zyn::CoordConv conv = screen->GetCoordConv();
    const zyn::PointT<int> size = screen->GetWindow().GetVideoModeSize();
    const zyn::RectT<int> window(0, 0, size.x, size.y);
    LocObjectList objects;
    collector.GetActiveSearchObjects(objects);
    for (const auto & object : objects) {
        // A Position that does not read, or is reversed, has a warning of its own, and the
        // object is drawn (and found) at its picture's size.
        const zyn::RectT<float> position = object->GetDesign().GetRect();
        if (position.right <= position.left || position.bottom <= position.top) {
            continue;
        }
        const zyn::RectT<int> rect = conv.WorldToWindow(position);
        // Intersects the object with the window. For example, a window 0 to 800 and an object from
        // -50 to 30 leaves 0 to 30, while -100 to -20 leaves 0 to -20, which is empty.
        const zyn::RectT<int> shown(std::max(rect.left, window.left), std::max(rect.top, window.top),
                                    std::min(rect.right, window.right), std::min(rect.bottom, window.bottom));
        if (IsEmpty(shown)) {
            Warn(location, *object, "lies outside the part of the world that the location screen shows");
        } else if (!location.IsZoomEnabled() && IsUnderPanel(shown, panel)) {
            Warn(location, *object, "lies wholly under the in-game panel");
        }
    }
}

} // namespace TarnelCore
