#pragma once

#include "support/GameDataFolder.h"

#include <string>

namespace zyn::test {

// The remark bubble "project/Screens/GameUI/RemarkUI" (the XML that goes inside the project's
// "Screens"): a popup 400 wide and at most 200 high, centred, on a background of
// c_BubbleColour, its "Message" text in gfx/fonts/Fixed at (60, 10) inside it, 330 wide, 30
// units of space below the text (one line makes it 60 high), its face placeholder at
// (10, 10) and the appear sound "remark_appear".
std::string RemarkBubbleXml();
// The same bubble's "RemarkUI" element alone, for a "GameUI" description of more.
std::string RemarkUIXml();
constexpr const char * c_BubbleColour = "rgb(230,210,160)";

// The location picker "project/Popups/SelectLocation" (the XML that goes into the project's
// body): 400 x 400, centred, rows of gfx/entry and gfx/fonts/Fixed from (10, 10), "OK",
// "ScrollUp", "ScrollDown", a "Slider" and, when asked, "Cancel". offsetEntries is written
// as given; an empty one is left out.
std::string SelectLocationXml(int entriesCount, const std::string & offsetEntries, bool withCancel);
// The same picker's "SelectLocation" element alone, for a "Popups" of more.
std::string SelectLocationPopupXml(int entriesCount, const std::string & offsetEntries, bool withCancel);

// "xml/text_project.xml" with remarksBody inside "Remarks" (English texts), the fonts
// gfx/fonts/Fixed and gfx/fonts/Wide, and the pictures that the bubble and the picker
// show, made by ImageMagick: the face "gfx/project/game/story/face1.png" (40 x 40 of
// c_FaceColour), the entry boxes, the buttons and the slider's thumb. English is the
// language.
void WriteRemarkResources(const GameDataFolder & data, const std::string & remarksBody);
constexpr const char * c_FaceColour = "rgb(200,30,60)";

// ImageMagick's -draw arguments of the bubble as it shows a one-line text with the face, its
// top-left corner at (left, top): the bubble 400 x 60, the face at (10, 10) inside it and
// the text's letters as the Fixed font's white blocks 8 x 20, 10 apart, from (60, 10).
std::string BubbleDrawing(int left, int top, const std::string & text);
// ImageMagick's -draw arguments of a filled rectangle, both corners included.
std::string RectangleDrawing(const std::string & colour, int left, int top, int width, int height);

// One English text of the remarks: <NAME><EN>text</EN></NAME>.
std::string RemarkText(const std::string & name, const std::string & text);

} // namespace zyn::test
