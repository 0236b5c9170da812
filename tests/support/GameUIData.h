#pragma once

#include <string>

namespace zyn::test {

class GameDataFolder;

// The in-game interface screen "project/Screens/GameUI", to go under "project/Screens": the
// time-bar images "TimeProgressBarFull", "TimeProgressBarSlow" and "TimeProgressBarFreeze",
// hidden buttons "tool_3" to "tool_8", and both search panels. The word list is 400 x 200
// with the slots "ItemText1" to "ItemText10" (300 x 20, in the Fixed font) and their strikes
// (100 x 4); strikes take 0.5 s, fades 0.5 s, struck entries rest at 0.3. The picture list is
// 400 x 80 with 64 x 64 thumbnails, a minimum indent of 20 and count texts of 40 x 20.
// Without the first strike, "ItemStrike1" is left out. moreObjects goes into its "TObjects",
// more beside them (descriptions that the interface reads under its own path).
std::string GameUIScreenXml(bool withFirstStrike = true, const std::string & moreObjects = std::string(),
                            const std::string & more = std::string());
// The Fixed font and the plain pictures that the screen shows.
void WriteGameUIData(const GameDataFolder & data);

} // namespace zyn::test
