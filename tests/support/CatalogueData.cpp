/*
 * Builds the XML catalogues of a small test game as strings and writes them into a location data
 * folder. Entry and Document are the string builders. CatalogueLocationsBody assembles the
 * locations document, and WriteCatalogueData writes that document, a plain description for each
 * catalogue name except market, and the level and level-text documents made by joining the glade
 * and creek fragments.
 */
#include "support/CatalogueData.h"

namespace zyn::test {
namespace {

std::string Entry(const std::string & name, const std::string & source, const std::string & children = std::string())
{
    // Children are placed after Source inside the same Location element, so nesting calls builds
    // the tree: Entry("creek", "pic_creek", Entry("pool", "pic_pool")) puts pool inside creek.
    return "<Location><Name>" + name + "</Name><Source>" + source + "</Source>" + children + "</Location>";
}

std::string Document(const std::string & root, const std::string & body)
{
    // Wraps the body in one root element after a UTF-8 declaration. The body may hold several
    // top-level elements, as the joined level fragments do.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + root + ">" + body + "</" + root + ">\n";
}

// Glade has three levels: ~init, a word list whose TotalCount of 3 matches its three SearchIds,
// and a picture list that uses a subset of one object without shuffling.
const char * const c_GladeLevels =
    "<Location1><LocationName>glade</LocationName>"
    "<Level0><LevelName>~init</LevelName><LuaScript>SetStateValue(\"visited\", 1)</LuaScript></Level0>"
    "<Level1><LevelName>WordListLevel</LevelName>"
    "<HOTask><TaskType>wordlist</TaskType><SearchPool><TotalCount>3</TotalCount>"
    "<SearchBlock><SearchIds>cup,plate,~12</SearchIds></SearchBlock></SearchPool></HOTask>"
    "<LuaScript>local found = 0\nfor i = 1, 3 do found = found + i end\nWaitForTask()</LuaScript>"
    "<CheatLuaScript>return \"PictureListLevel\"</CheatLuaScript></Level1>"
    "<Level2><LevelName>PictureListLevel</LevelName>"
    "<HOTask><TaskType>picturelist</TaskType><SearchPool><Shuffle>false</Shuffle>"
    "<SearchBlock><UseSubSet>true</UseSubSet><ObjectCount>1</ObjectCount><SearchIds>~3,~4</SearchIds></SearchBlock>"
    "</SearchPool></HOTask><LuaScript>if IsLevelSolved() then return end</LuaScript></Level2>"
    "</Location1>";

// Follows the element path of c_GladeLevels with empty elements, so each level and each task has a
// matching place in the text document.
const char * const c_GladeTexts = "<Location1><Level0/><Level1><HOTask/></Level1><Level2><HOTask/></Level2></Location1>";

// Besides creek's word task under Level_word, this fragment has a Place element naming cave, whose
// element name does not follow the Location<n> pattern of the others.
const char * const c_CreekLevels =
    "<Location2><LocationName>creek</LocationName>"
    "<Level_word><LevelName>WordTask</LevelName>"
    "<HOTask><TaskType>wordtask</TaskType>"
    "<SearchTask1><SearchBlock><SearchIds>fish,rod</SearchIds></SearchBlock></SearchTask1></HOTask>"
    "<LuaScript>WaitForTask()</LuaScript></Level_word>"
    "</Location2>"
    "<Place><LocationName>cave</LocationName><Level1><LevelName>Lost</LevelName></Level1></Place>";

// Gives the word task's fish both a plural and a singular text, at the same element path as in
// c_CreekLevels.
const char * const c_CreekTexts =
    "<Location2><Level_word><HOTask><SearchTask1><Plural><Fish>fishes</Fish></Plural>"
    "<Singular><Fish>a fish</Fish></Singular></SearchTask1></HOTask></Level_word></Location2>";

} // namespace

std::string CatalogueLocationsBody()
{
    // Besides the Location entries, hidden sits inside a Locations element and stray in a
    // LocationX element; these are the entries that do not count.
    return "<StartLocation>forest</StartLocation>" +
           Entry("forest", "box_forest",
                 Entry("glade", "pic_glade") + Entry("creek", "pic_creek", Entry("pool", "pic_pool")) +
                     Entry("cave", "pic_cave")) +
           "<Locations>" + Entry("hidden", "pic_hidden") + "</Locations>" +
           "<LocationX><Name>stray</Name><Source>pic_stray</Source></LocationX>" +
           Entry("harbour", "box_harbour",
                 Entry("pier", "pic_pier") + Entry("lighthouse", "pic_lighthouse") + Entry("market", "pic_market"));
}

std::vector<std::string> CatalogueNames()
{
    return {"forest", "glade", "creek", "pool", "cave", "harbour", "pier", "lighthouse", "market"};
}

void WritePlainLocation(LocationDataFolder & folder, const std::string & name)
{
    folder.WriteDescription(name, LayerXml("Folder", name).Add(LayerXml("Closeup", "chest")));
    folder.WriteSettings(name, "<OriginalDimensions>1360, 800</OriginalDimensions>");
}

void WriteLevelDocuments(LocationDataFolder & folder, const std::string & levels, const std::string & texts)
{
    folder.WriteDocument("xml/levels.xml", Document("Levels", levels));
    folder.WriteDocument("xml/text_levels.xml", Document("Levels", texts));
}

void WriteCatalogueData(LocationDataFolder & folder)
{
    folder.WriteDocument("xml/locations.xml", Document("Locations", CatalogueLocationsBody()));
    for (const std::string & name : CatalogueNames()) {
        // market keeps its catalogue entry but gets no description, so the data holds one entry
        // without one.
        if (name != "market") {
            WritePlainLocation(folder, name);
        }
    }
    // Glade's fragments come first in both documents, so each holds Location1 before Location2.
    WriteLevelDocuments(folder, std::string(c_GladeLevels) + c_CreekLevels, std::string(c_GladeTexts) + c_CreekTexts);
}

} // namespace zyn::test
