#pragma once

namespace zyn {

class Graphic;
class RectPlacement;
class SettingsNode;

// Fills a placement from the keys "MaintainIntegerPosition", "Center{os}", "Position{os}"
// and "Translation{os}" of a node; the position and translation terms other than the base
// term stay as they are.
void LoadRectPlacement(const SettingsNode & node, RectPlacement & placement);
// The same, then "CenterXY{os}" when present: a centre in pixels of an image of that size.
void LoadRectPlacement(const SettingsNode & node, RectPlacement & placement, float width, float height);
// Moves the graphic's pivot to "ChangeCenter{os}" without moving the graphic on screen.
void ChangePlacementCenter(const SettingsNode & node, Graphic & graphic);

} // namespace zyn
