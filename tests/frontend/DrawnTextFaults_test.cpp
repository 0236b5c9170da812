/*
 * Checks test::DrawnTextFaults against a table of hand-made layouts, each made of tab-separated
 * lines that give a text's screen, alpha and target size, its box, the box of its inked lines, its
 * view and the text. Each case names a part of the single fault it expects, or none. The loop then
 * requires either no fault or exactly one fault that holds that part.
 */
#include "support/DrawnTextFaults.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zyn {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A text of screen 1 in a window of 800 x 600, drawn with its box, its lines and its view.
std::string Line(const std::string & box, const std::string & ink, const std::string & text,
                 const std::string & view = "0 0 800 600", const std::string & where = "screen 1\talpha 1\twindow 800 600")
{
    // The fields keep this order, each after a tab, and each line ends in a newline, so joined
    // calls make a layout of several texts.
    return where + "\tbox " + box + "\tink " + ink + "\tview " + view + "\t" + text + "\n";
}

struct LayoutCase {
    const char * what;
    // May join several Line results, as the overlap cases do, or be a raw line that breaks the
    // format.
    std::string layout;
    // A part of the one fault expected; empty for none.
    const char * fault;
};

TEST(DrawnTextFaultsTest, FindsTextsOutsideTheirBoxesOrTheWindowAndTextsThatRunIntoEachOther)
{
    // In the half-pixel case the ink reaches 0.4 past each side of its box and must pass. In the
    // side-by-side case the boxes only meet at x 120 and must pass too.
    const LayoutCase cases[] = {
        {"inside its box", Line("100 100 300 140", "120 100 280 140", "Hello"), ""},
        {"half a pixel is no fault", Line("100 100 300 140", "99.6 100 300.4 140", "Hello"), ""},
        {"a line wider than its box", Line("100 100 260 120", "100 100 290 120", "Zauberstab"), "leaves its box"},
        {"a third line below its box", Line("20 124 180 178", "20 121 180 181", "Jeder Fund"), "leaves its box"},
        {"a box past the window's foot", Line("150 580 650 620", "150 580 650 620", "Dank"), "past the window"},
        {"a box left of the window", Line("-40 10 200 30", "-40 10 100 30", "Version"), "past the window"},
        {"a page that waits right of the window", Line("900 320 1100 340", "950 320 1060 340", "The harbour"), ""},
        {"lines cut by a scrolling view", Line("150 470 650 490", "150 470 650 490", "Dank", "150 180 650 480"), ""},
        {"a scrolling view past the window", Line("150 470 650 490", "150 470 650 490", "Dank", "150 180 650 620"),
         "past the window"},
        {"an empty text", Line("100 100 300 140", "none", ""), ""},
        {"an invisible text", Line("0 0 10 10", "-50 0 100 10", "Fade", "0 0 800 600", "screen 1\talpha 0\twindow 800 600"),
         ""},
        {"a text drawn into a texture", Line("0 0 10 10", "-50 0 100 10", "Snap", "0 0 256 256", "screen 1\talpha 1\ttexture 256 256"),
         ""},
        {"two texts of one screen on one line",
         Line("20 100 180 120", "20 100 120 120", "Zauberstab") + Line("20 110 180 130", "20 110 180 130", "Jeder Fund"),
         "runs into \"Zauberstab\""},
        {"two texts side by side", Line("20 100 120 120", "20 100 120 120", "Links") + Line("120 100 220 120", "120 100 220 120", "Rechts"),
         ""},
        {"a popup's text over the screen below it",
         Line("20 100 180 120", "20 100 180 120", "Menu") +
             Line("20 100 180 120", "20 100 180 120", "Pause", "0 0 800 600", "screen 2\talpha 1\twindow 800 600"),
         ""},
        {"scrolled lines that overlap only outside the view",
         Line("150 470 650 490", "150 470 650 490", "Dank", "150 180 650 480") +
             Line("150 482 650 502", "150 482 650 502", "Allen", "150 180 650 480"),
         ""},
        {"a line that does not read", "screen one\tbox 1 2 3 4\tHello\n", "does not read"},
    };
    for (const LayoutCase & c : cases) {
        const std::vector<std::string> faults = test::DrawnTextFaults(c.layout);
        // An empty literal means no fault; fault is never null here, which building the
        // std::string needs.
        if (std::string(c.fault).empty()) {
            EXPECT_THAT(faults, IsEmpty()) << c.what;
        } else {
            // ElementsAre with one matcher also fails on a second fault, so a case can't pass by
            // reporting extra faults.
            EXPECT_THAT(faults, ElementsAre(HasSubstr(c.fault))) << c.what;
        }
    }
}

} // namespace
} // namespace zyn
