#pragma once

#include <string>

namespace zyn::test {

class GameDataFolder;

// The in-game interface screen "project/Screens/GameUI", to go under "project/Screens": the
// in-game panel "UI" (GameUIPanelXml) and both search panels. The word list is 400 x 200
// with the slots "ItemText1" to "ItemText10" (300 x 20, in the Fixed font) and their strikes
// (100 x 4); strikes take 0.5 s, fades 0.5 s, struck entries rest at 0.3. The picture list is
// 400 x 80 with 64 x 64 thumbnails, a minimum indent of 20 and count texts of 40 x 20.
// Without the first strike, "ItemStrike1" is left out.
std::string GameUIScreenXml(bool withFirstStrike = true, const std::string & panelProperties = std::string());
// The in-game panel "UI", 800 x 100 at (0, 500), with panelProperties inside its "Properties":
// the texts "Score", "CoinBalance" and "SpecialSearch" (text id "project/Panel/SpecialSearch"),
// the 200 x 20 time bars at (200, 0), "SpecialSearchProgress" below them, "FrenzyProgress"
// below that, the 20 x 20 star pictures, every emitter it needs ("Star2" starts on earning,
// the others on losing) and a trail for "tool_5", the task board with "InsertPos", and the
// tool samples 60 units apart from (420, 10), apply buttons 50 x 30 with a caption, buy
// buttons 50 x 20 below them; "tool_1" and "tool_5" get the special-search effect.
std::string GameUIPanelXml(const std::string & properties);
// The Fixed font, the plain pictures that the screen shows (the word list's "Background"
// 400 x 200, the icons and state pictures of "tool_1" to "tool_8" in "gfx/tools") and the
// spark effect, "," between thousands; English becomes the language.
void WriteGameUIData(const GameDataFolder & data);

} // namespace zyn::test
