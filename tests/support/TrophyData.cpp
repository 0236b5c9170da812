/*
 * Builds XML strings for a trophy project and writes a catalogue of boxes. Each box is a location
 * whose children are its level locations, and every box and level is also written as a plain
 * location.
 */
#include "support/TrophyData.h"

#include "support/CatalogueData.h"
#include "support/LocationData.h"

namespace zyn::test {
namespace {

// Source is the name with "pic_" before it, and any children are nested inside the element.
std::string Entry(const std::string & name, const std::string & children = std::string())
{
    return "<Location><Name>" + name + "</Name><Source>pic_" + name + "</Source>" + children + "</Location>";
}

} // namespace

std::string TrophiesProject(const std::string & trophies, const std::string & rest)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<project><Trophies>" + trophies + "</Trophies>" + rest +
           "</project>\n";
}

std::string Trophy(const std::string & name, const std::string & keys)
{
    return "<" + name + ">" + keys + "</" + name + ">";
}

void WriteBoxCatalogue(LocationDataFolder & folder, int boxes, int levelsPerBox)
{
    // The start location is always box0_level0, even when boxes or levelsPerBox is zero and no
    // such level is written.
    std::string body = "<StartLocation>" + BoxLevelName(0, 0) + "</StartLocation>";
    for (int box = 0; box < boxes; ++box) {
        const std::string name = "box" + std::to_string(box);
        std::string levels;
        for (int level = 0; level < levelsPerBox; ++level) {
            levels += Entry(BoxLevelName(box, level));
            WritePlainLocation(folder, BoxLevelName(box, level));
        }
        body += Entry(name, levels);
        WritePlainLocation(folder, name);
    }
    // The catalogue is written only after the loops, once the body holds every box.
    folder.WriteDocument("xml/locations.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Locations>" + body +
                                                  "</Locations>\n");
    WriteLevelDocuments(folder, std::string(), std::string());
}

std::string BoxLevelName(int box, int level)
{
    return "box" + std::to_string(box) + "_level" + std::to_string(level);
}

} // namespace zyn::test
