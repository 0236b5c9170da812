#pragma once

#include <map>
#include <string>

namespace zyn::test {

// The centres of the buttons and objects that the demonstration data's generator placed, as
// "X Y" in a window of 800 x 600, by "Screen/Name": the points an input script clicks.
std::map<std::string, std::string> ReadPositions();

// The input script of the steps: "FRAME click Screen/Name" becomes a press and a release at the
// centre of that rectangle, "FRAME at X Y" at a point of the window; other lines stay as they are.
std::string InputScript(const std::map<std::string, std::string> & positions, const std::string & steps);

// The rectangle of one of them as left, top, right and bottom in the window.
struct PlacedRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
std::map<std::string, PlacedRect> ReadRectangles();

// A new player's way into the first level: the name, yes to the tutorial question, then as
// the boxes' and the levels' tutorials say, a click on the first box and one on its first level
// (each tip closes on the click, which counts).
inline constexpr char c_IntoTheFirstLevel[] = "20 shot intro\n"
                                              "200 shot menu\n"
                                              "205 click MainMenu/Play\n"
                                              "262 key Backspace\n263 key Backspace\n264 key Backspace\n"
                                              "265 key Backspace\n266 key Backspace\n267 key Backspace\n"
                                              "270 text Tester\n"
                                              "280 shot new-player\n"
                                              "285 click NewPlayer/OK\n"
                                              "380 shot question\n"
                                              "390 click TutorialQuestion/Yes\n"
                                              "600 click ChooseBox/box_mill\n"
                                              "800 click ChooseLevel/mill\n";

// The same way for a new player who declines the tutorials: no tip holds the level's game time.
inline std::string IntoTheFirstLevelWithoutTips()
{
    std::string steps = c_IntoTheFirstLevel;
    const std::string yes = "TutorialQuestion/Yes";
    return steps.replace(steps.find(yes), yes.size(), "TutorialQuestion/No");
}

} // namespace zyn::test
