#include "support/GamePositions.h"

#include "support/BuildFolder.h"
#include "support/OutsideTools.h"

#include <sstream>

namespace zyn::test {

std::map<std::string, std::string> ReadPositions()
{
    const std::string listing = StandardOutput(
        "python3 -c 'import json, sys\n"
        "for screen, names in json.load(open(sys.argv[1]))[\"screens\"].items():\n"
        "    for name, r in names.items(): print(screen + \"/\" + name, r[0] + r[2] // 2, r[1] + r[3] // 2)' " +
        QuoteForShell((BuildFolder() / "brimdata/positions.json").string()));
    std::map<std::string, std::string> centres;
    std::istringstream lines(listing);
    std::string name;
    std::string point;
    while (lines >> name && std::getline(lines, point)) {
        centres[name] = point.substr(1);
    }
    return centres;
}

} // namespace zyn::test
