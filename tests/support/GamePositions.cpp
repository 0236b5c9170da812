/*
 * Runs a short Python script over the generator's positions.json in the build folder and parses
 * its printed lines into rectangles or centre points. InputScript then rewrites named clicks in
 * step text into clicks at those centres.
 */
#include "support/GamePositions.h"

#include "support/BuildFolder.h"
#include "support/OutsideTools.h"

#include <sstream>

namespace zyn::test {

namespace {

// One line a rectangle of the generator's list: "Screen/Name" and then the expression's
// numbers of the rectangle r (left, top, width, height).
std::string ListPlaces(const std::string & numbers)
{
    // The numbers expression is pasted into Python's print call, where it can use r, and print
    // separates the values with single blanks.
    return StandardOutput("python3 -c 'import json, sys\n"
                          "for screen, names in json.load(open(sys.argv[1]))[\"screens\"].items():\n"
                          "    for name, r in names.items(): print(screen + \"/\" + name, " +
                          numbers + ")' " + QuoteForShell((BuildFolder() / "brimdata/positions.json").string()));
}

} // namespace

std::map<std::string, PlacedRect> ReadRectangles()
{
    std::map<std::string, PlacedRect> rects;
    // Right and bottom are derived: r = [10, 20, 100, 40] prints 10 20 110 60.
    std::istringstream lines(ListPlaces("r[0], r[1], r[0] + r[2], r[1] + r[3]"));
    std::string name;
    PlacedRect rect;
    while (lines >> name >> rect.left >> rect.top >> rect.right >> rect.bottom) {
        rects[name] = rect;
    }
    return rects;
}

std::map<std::string, std::string> ReadPositions()
{
    // Python's // floors, so r = [10, 20, 101, 40] gives the centre 60 40.
    const std::string listing = ListPlaces("r[0] + r[2] // 2, r[1] + r[3] // 2");
    std::map<std::string, std::string> centres;
    std::istringstream lines(listing);
    std::string name;
    std::string point;
    // getline takes the rest of the line, which begins with the blank that substr(1) drops.
    while (lines >> name && std::getline(lines, point)) {
        centres[name] = point.substr(1);
    }
    return centres;
}

std::string InputScript(const std::map<std::string, std::string> & positions, const std::string & steps)
{
    std::istringstream lines(steps);
    std::ostringstream script;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        long frame = 0;
        std::string action;
        words >> frame >> action;
        std::string point;
        if (action == "click") {
            std::string name;
            words >> name;
            // An unknown name throws std::out_of_range from at.
            point = positions.at(name);
        } else if (action == "at") {
            std::getline(words >> std::ws, point);
        } else {
            script << line << "\n";
            continue;
        }
        script << frame << " click " << point << "\n";
    }
    return script.str();
}

} // namespace zyn::test
