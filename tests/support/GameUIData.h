#pragma once

#include <string>

namespace zyn::test {

class GameDataFolder;

// The in-game interface screen "project/Screens/GameUI", to go under "project/Screens": the
// in-game panel "UI" (GameUIPanelXml) and both search panels. The word list is 400 x 200
// with the slots "ItemText1" to "ItemText10" (300 x 20, in the Fixed font) and their strikes
// (100 x 4); strikes take 0.5 s, fades 0.5 s, struck entries rest at 0.3. The picture list is
// 400 x 80 with 64 x 64 thumbnails, a minimum indent of 20 and count texts of 40 x 20.
// Without the first strike, "ItemStrike1" is left out. moreObjects goes into its "TObjects",
// more beside them (descriptions that the interface reads under its own path),
// panelProperties into the in-game panel's "Properties".
std::string GameUIScreenXml(bool withFirstStrike = true, const std::string & moreObjects = std::string(),
                            const std::string & more = std::string(), const std::string & panelProperties = std::string());
// The in-game panel "UI", 800 x 100 at (0, 500), with panelProperties inside its "Properties":
// the texts "Score", "CoinBalance" and "SpecialSearch" (text id "project/Panel/SpecialSearch"),
// the 200 x 20 time bars at (200, 0), "SpecialSearchProgress" below them, "FrenzyProgress"
// below that, the 20 x 20 star pictures, every emitter it needs ("Star1" starts on earning,
// the others on losing) and a trail for "tool_5", the task board with "InsertPos", and the
// tool samples 60 units apart from (420, 10), apply buttons 50 x 30 with a caption, buy
// buttons 50 x 20 below them; "tool_1" and "tool_5" get the special-search effect.
std::string GameUIPanelXml(const std::string & properties);
// For the project settings' root: the tool popup "project/Popups/ToolIngame" (300 x 200 in the
// middle, white texts, "Buy" at (20, 160) of the popup, "Use" and "Close"; the amount green
// while held, the balance red while too low) and the tools' tooltip
// "project/Tooltips/TooltipGame".
std::string ToolPopupsXml();
// For "xml/text_project": the titles ("Title tool_1") and texts ("About tool_1") of "tool_1",
// "tool_5" and "tool_8", the tool tutorials (each its id), "Tutorial/tutorial_morecoins_full"
// ("More coins") and "Panel/SpecialSearch" ("Find {object}", "Found {object}").
std::string GameUITextsXml();
// The Fixed font, the plain pictures that the screen shows (the word list's "Background"
// 400 x 200, the tools' icons and state pictures, each one picture without an atlas, shown
// whole for every tool) and the spark effect, "," between thousands; English becomes the language.
void WriteGameUIData(const GameDataFolder & data);

} // namespace zyn::test
