/*
 * Writes location data documents into a test data folder and finds objects in a loaded Location.
 * Each Write method wraps its body in an XML declaration and one root element. It then hands the
 * text to WriteDocument, which keeps what Write returns in m_Written. WriteGardenLocation uses
 * these methods to write a full location, "garden", whose values come in mixed forms. Examples are
 * MultiPosition "true" and "1", a Note among the quad groups, and extension groups such as
 * "nothing" that match no layer. LevelObject searches a loaded Location's first level folder by
 * name.
 */
#include "support/LocationData.h"

#include "game/locations/LocFolder.h"
#include "game/locations/LocObject.h"
#include "game/locations/Location.h"

#include <stdexcept>

namespace zyn::test {
namespace {

// Document("Settings", "<A/>") gives the declaration line, then "<Settings><A/></Settings>" and a
// newline.
std::string Document(const std::string & root, const std::string & body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + root + ">" + body + "</" + root + ">\n";
}

} // namespace

// The ExtractWarnings element is appended after the root even when the list is empty, with one
// Warning key for each warning.
void LocationDataFolder::WriteDescription(const std::string & name, const XmlElementText & root,
                                          const std::vector<std::string> & extractWarnings)
{
    XmlElementText warnings("ExtractWarnings");
    for (const std::string & warning : extractWarnings) {
        warnings.Key("Warning", warning);
    }
    WriteDocument("xml/locations/" + name + ".xml", Document("Location", root.Text() + warnings.Text()));
}

// The extension goes beside the description as <name>_ext.xml, with the root LocationExt.
void LocationDataFolder::WriteExtension(const std::string & name, const XmlElementText & root)
{
    WriteDocument("xml/locations/" + name + "_ext.xml", Document("LocationExt", root.Text()));
}

// Unlike the description, the body is raw XML text rather than an XmlElementText.
void LocationDataFolder::WriteSettings(const std::string & name, const std::string & body)
{
    WriteDocument("xml/locations/" + name + "_settings.xml", Document("Settings", body));
}

// Quads go under gfx rather than xml, in the location's packed_PC folder.
void LocationDataFolder::WriteQuads(const std::string & name, const XmlElementText & root)
{
    WriteDocument("gfx/locations/" + name + "/packed_PC/quads.xml", Document("Quads", root.Text()));
}

void LocationDataFolder::WriteTextObjects(const std::string & body)
{
    WriteDocument("xml/text_objects.xml", Document("Texts", body));
}

void LocationDataFolder::WriteProjectSettings(const std::string & body)
{
    WriteDocument("xml/project.xml", Document("project", body));
}

// m_Written collects what Write returns, one entry per document, in the order of writing.
void LocationDataFolder::WriteDocument(const std::string & relative, const std::string & text)
{
    m_Written.push_back(Write(relative, text));
}

void WriteGardenLocation(LocationDataFolder & folder)
{
    folder.WriteDescription(
        "garden",
        LayerXml("Folder", "garden")
            .Key("Position", PositionText(0, 1360, 0, 800))
            .Add(LayerXml("Folder", "Level 1")
                     .Key("ExtractId", "1")
                     .Add(LayerXml("Background", "sky")
                              .Key("ExtractId", "2")
                              .Key("Source", "gfx/locations/garden/sky")
                              .Key("Position", PositionText(0, 1360, 0, 800)))
                     .Add(LayerXml("SearchObject", "cup 1")
                              .Key("ExtractId", "3")
                              .Key("MultiPosition", "true")
                              .Key("Position", PositionText(100, 140, 200, 260)))
                     .Add(LayerXml("SearchObject", "cup 2")
                              .Key("ExtractId", "4")
                              .Key("MultiPosition", "1")
                              .Key("Position", PositionText(500, 540, 300, 360)))
                     .Add(LayerXml("Image", "key").Key("ExtractId", "5").Key("Position", PositionText(700, 720, 100, 130)))
                     .Add(LayerXml("Closeup", "Drawer")
                              .Key("ExtractId", "6")
                              .Add(LayerXml("Image", "note").Key("ExtractId", "7"))
                              .Add(LayerXml("Inventory", "coin")
                                       .Key("ExtractId", "8")
                                       .Key("Position", PositionText(900, 930, 600, 630))))
                     .Add(LayerXml("SubLocationPassage", "door")
                              .Key("ExtractId", "9")
                              .Key("Position", PositionText(1200, 1300, 100, 500))
                              .Add(LayerXml("Mask", "door mask").Key("ExtractId", "10")))),
        {"Layer 'lamp' has no picture."});
    // The extension names "NOTE" in capitals while the layer is "note", lists "Level 1" twice, and
    // names a group "nothing" that has no layer in the description.
    folder.WriteExtension(
        "garden", NamedGroupXml("garden")
                      .Add(NamedGroupXml("Level 1")
                               .Add(NamedGroupXml("Drawer")
                                        .Key("Clonable", "true")
                                        .Add(XmlElementText("GroupExt")
                                                 .Key("Type", "Background")
                                                 .Key("Name", "drawer shadow")
                                                 .Key("Position", PositionText(880, 960, 580, 660))
                                                 .Key("InsertBefore", "NOTE")))
                               .Add(XmlElementText("GroupExt")
                                        .Key("Type", "Animation")
                                        .Key("Name", "bird")
                                        .Key("InsertBefore", "Drawer/coin")))
                      .Add(NamedGroupXml("Level 1").Key("Clonable", "true"))
                      .Add(NamedGroupXml("nothing").Key("Clonable", "true")));
    // The packed groups mix forms: a full rectangle, a Note element with a non-numeric
    // PackedRects, a rectangle with an AutoMaskSource, and a group with only Optional "True".
    folder.WriteQuads("garden", XmlElementText("Group").Add(
                                    XmlElementText("Group")
                                        .Key("PackedSource", "gfx/locations/garden/packed_PC/level1")
                                        .Add(XmlElementText("Group").Key("PackedRects", "0,0,1360,800"))
                                        .Add(XmlElementText("Note").Key("PackedRects", "stray"))
                                        .Add(XmlElementText("Group")
                                                 .Key("PackedRects", "1,2,3,4")
                                                 .Key("AutoMaskSource", "gfx/masks/cup"))
                                        .Add(XmlElementText("Group").Key("Optional", "True"))));
    // Object3 matches the ExtractId of "cup 1". Dimensions 1600 is wider than OriginalDimensions
    // 1360, which is the width of the description.
    folder.WriteSettings("garden", "<Object3><ScriptName>teacup</ScriptName></Object3>"
                                   "<CADIEnvironment><Start>birds</Start></CADIEnvironment>"
                                   "<Dimensions>1600, 800</Dimensions><OriginalDimensions>1360, 800</OriginalDimensions>"
                                   "<Options><ZoomEnabled>false</ZoomEnabled></Options><NightMode>True</NightMode>");
    // ID3 and ID8 match the ExtractIds of "cup 1" and "coin".
    folder.WriteTextObjects("<ID3><EN>Cup</EN><DE>Tasse</DE></ID3><ID8><EN>Coin</EN><DE>M\xc3\xbcnze</DE></ID8>");
    // StandardSize equals the original dimensions. LevelExpirationTime has a default of "90, 120"
    // and a value of 45 for garden.
    folder.WriteProjectSettings("<LocationParameters><StandardSize>1360, 800</StandardSize></LocationParameters>"
                                "<GameParameters><LevelExpirationTime><Default>90, 120</Default>"
                                "<garden>45</garden></LevelExpirationTime></GameParameters>");
}

// The location must have at least one level folder, since front() is taken unchecked. Only what
// that folder's GetObjects returns is searched, and the first object with the name is returned.
TarnelCore::LocObject & LevelObject(const TarnelCore::Location & location, const std::string & name)
{
    for (const auto & object : location.GetLevelFolders().front()->GetObjects()) {
        if (object->GetName() == name) {
            return *object;
        }
    }
    throw std::runtime_error("no object " + name);
}

} // namespace zyn::test
