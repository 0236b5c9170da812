/*
 * Builds two small test locations on disk, "hall" and "garden". It draws solid-colour PNGs with
 * ImageMagick's convert and writes the hall's settings and description and the project documents
 * through LocationDataFolder. Every Source key that Picture, Small and Door write is "gfx/" plus a
 * name that WriteHallLocation draws, so the two lists must stay in step. The ExtractId keys 20, 21
 * and 22 tie the description's layers to the Object20, Object21 and Object22 blocks of the hall
 * settings. Once a Location has been built from this data, CreateHallDisclosures fills its game
 * state and HallPassage looks up "door" or "arch".
 */
#include "support/HallLocation.h"

#include "game/locations/LocDisclosure.h"
#include "game/locations/LocPassage.h"
#include "game/locations/Location.h"

#include "support/OutsideTools.h"
#include "support/XmlText.h"

#include <stdexcept>

namespace zyn::test {
namespace {

// Runs convert through the shell to write a width x height PNG of one colour. The path is quoted,
// but the colour is pasted in as it stands, so it must be a single shell word such as "gray50". A
// nonzero exit status throws, which ends the whole setup of the location.
void Draw(const LocationDataFolder & data, const std::string & name, int width, int height, const std::string & colour)
{
    const std::string path = data.Path() + "/GameData/gfx/" + name + ".png";
    const std::string command = "convert -size " + std::to_string(width) + "x" + std::to_string(height) + " xc:" +
                                colour + " " + QuoteForShell(path);
    if (RunCommand(command) != 0) {
        throw std::runtime_error("ImageMagick could not draw " + path);
    }
}

// Turns a box given as left, top and size into the edge form PositionText takes, in the order
// left, right, top, bottom; Rect(200, 100, 80, 160) gives the edges 200, 280, 100 and 260.
std::string Rect(int left, int top, int width, int height)
{
    return PositionText(left, left + width, top, top + height);
}

// The layer name and the picture name are separate arguments, so the "lawn" layer can show the
// wall picture and the "open" layer the dooropen picture.
XmlElementText Picture(const std::string & type, const std::string & name, const std::string & source, int left,
                       int top, int width, int height)
{
    return LayerXml(type, name).Key("Source", "gfx/" + source).Key("Position", Rect(left, top, width, height));
}

// A small Background object of the first row (y 20) or the second (y 80).
XmlElementText Small(const std::string & name, int left, int top)
{
    return Picture("Background", name, name, left, top, c_SmallSize, c_SmallSize);
}

// The passage and all of its children share one 80 x 160 box at 200, 100, so the open picture, the
// three frames and the closed picture cover each other exactly.
XmlElementText Door()
{
    // Each frame's layer name is also its picture name, so "swing1" reads gfx/swing1.
    const auto frame = [](const std::string & name) {
        return Picture("Image", name, name, c_DoorLeft, c_DoorTop, c_PassageWidth, c_PassageHeight);
    };
    // The frames play from the last child to the first: swing1, swing2, swing3.
    return LayerXml("LocationPassage", "door")
        .Key("ExtractId", "20")
        .Key("Position", Rect(c_DoorLeft, c_DoorTop, c_PassageWidth, c_PassageHeight))
        .Add(Picture("Image", "open", "dooropen", c_DoorLeft, c_DoorTop, c_PassageWidth, c_PassageHeight)
                 .Add(LayerXml("Animation", "swing")
                          .Key("ExtractId", "21")
                          .Add(frame("swing3"))
                          .Add(frame("swing2"))
                          .Add(frame("swing1"))))
        .Add(Picture("Image", "closed", "doorclosed", c_DoorLeft, c_DoorTop, c_PassageWidth, c_PassageHeight));
}

// The timeline under Object21 holds a speed key at frame 0 that sets the frame time to
// c_SwingFrameTime, and two spriteframe keys: index 0 at frame 0 and index 3 at frame 3, within a
// FrameCount of 3. std::to_string prints the float with six decimals, so 0.25 is written as
// "0.250000".
std::string SwingTimeline()
{
    return "<TimelineAnimation><FrameCount>3</FrameCount><ObjectAnimation><ObjectId>TimelineSpeed</ObjectId>"
           "<KeyFrame><Type>speed</Type><Frame>0</Frame><FrameTime>" + std::to_string(c_SwingFrameTime) +
           "</FrameTime></KeyFrame></ObjectAnimation><ObjectAnimation><ObjectId>LocAnimationSprite</ObjectId>"
           "<KeyFrame><Type>spriteframe</Type><Frame>0</Frame><FrameIndex>0</FrameIndex></KeyFrame>"
           "<KeyFrame><Type>spriteframe</Type><Frame>3</Frame><FrameIndex>3</FrameIndex></KeyFrame>"
           "</ObjectAnimation></TimelineAnimation>";
}

// The door's destination is a 400 x 300 location whose only layer, "lawn", reuses the wall
// picture, so no further picture has to be drawn for it.
void WriteGarden(LocationDataFolder & data)
{
    data.WriteSettings("garden", "<Dimensions>400, 300</Dimensions><OriginalDimensions>400, 300</OriginalDimensions>");
    data.WriteDescription("garden", LayerXml("Folder", "garden")
                                        .Add(LayerXml("Folder", "Level 1")
                                                 .Add(Picture("Background", "lawn", "wall", 0, 0, c_HallWidth,
                                                              c_HallHeight))));
}

// Empty opener or closer strings are passed on as they stand; this is how the shelf gets no closer
// and the blanket no opener. The object list is assigned through the reference that GetObjects
// returns.
void SetUpDisclosure(TarnelCore::LocDisclosure & disclosure, const std::vector<std::string> & objects,
                     const std::string & opener, const std::string & closer, const std::string & parameters)
{
    disclosure.GetObjects() = objects;
    disclosure.SetOpener(opener);
    disclosure.SetCloser(closer);
    disclosure.ApplyState(true);
    disclosure.SetParameters(parameters);
}

} // namespace

void WriteHallLocation(LocationDataFolder & data, const std::string & projectBody)
{
    data.Write("gfx/readme.txt", "drawn by the test");
    Draw(data, "wall", c_HallWidth, c_HallHeight, "gray50");
    // There are nine 20 x 20 pictures. Eight become Small layers of the hall, and "marker" is the
    // picture that the project's ActivePassage effect names as gfx/marker.
    const struct {
        const char * name;
        const char * colour;
    } smalls[] = {{"knob", "gold"},     {"cross", "black"}, {"note", "white"}, {"pen", "navy"},  {"books", "maroon"},
                  {"lever", "orange"}, {"cloth", "teal"},  {"latch", "olive"}, {"marker", "magenta"}};
    for (const auto & small : smalls) {
        Draw(data, small.name, c_SmallSize, c_SmallSize, small.colour);
    }
    // There are six pictures of the passage size: the door's open and closed states, its three
    // animation frames, and the arch.
    const struct {
        const char * name;
        const char * colour;
    } tall[] = {{"dooropen", "sienna"}, {"doorclosed", "saddlebrown"}, {"swing1", "red"},
                {"swing2", "lime"},     {"swing3", "blue"},            {"arch", "khaki"}};
    for (const auto & picture : tall) {
        Draw(data, picture.name, c_PassageWidth, c_PassageHeight, picture.colour);
    }
    data.WriteDocument("xml/framework.xml", "<framework/>");
    // projectBody is appended after the Screens element, inside the same project root.
    data.WriteProjectSettings("<Effects><ObjectFadeDuration>0.5</ObjectFadeDuration></Effects><Screens><Location>"
                              "<Effects><TImage><ActivePassage><Source>gfx/marker</Source><Size>40</Size>"
                              "</ActivePassage></TImage></Effects></Location></Screens>" +
                              projectBody);
    data.WriteDocument("xml/text_project.xml",
                       "<Texts><LocationNames><loc_garden><ALL>Garden</ALL></loc_garden></LocationNames></Texts>");
    // Object20 and Object22 give the destinations of the door and the arch. Only Object22 carries
    // InitiallyOpen. The dimensions 400, 300 match c_HallWidth and c_HallHeight.
    data.WriteSettings("hall", "<Dimensions>400, 300</Dimensions><OriginalDimensions>400, 300</OriginalDimensions>"
                               "<Object20><GotoLocation>garden</GotoLocation><CursorName>cursor_up</CursorName>"
                               "</Object20><Object21>" + SwingTimeline() + "</Object21><Object22>"
                               "<GotoLocation>cellar</GotoLocation><InitiallyOpen>true</InitiallyOpen>"
                               "<CursorName>cursor_up</CursorName></Object22>");
    // Children of "Level 1" are added in this order: the wall, eight small objects in two rows of
    // four 40 units apart, the door, and the arch. Unlike the door, the arch has no child layers.
    data.WriteDescription(
        "hall", LayerXml("Folder", "hall")
                    .Add(LayerXml("Folder", "Level 1")
                             .Add(Picture("Background", "wall", "wall", 0, 0, c_HallWidth, c_HallHeight))
                             .Add(Small("knob", 20, 20))
                             .Add(Small("cross", 60, 20))
                             .Add(Small("note", 100, 20))
                             .Add(Small("pen", 140, 20))
                             .Add(Small("books", 20, 80))
                             .Add(Small("lever", 60, 80))
                             .Add(Small("cloth", 100, 80))
                             .Add(Small("latch", 140, 80))
                             .Add(Door())
                             .Add(Picture("LocationPassage", "arch", "arch", c_ArchLeft, c_ArchTop, c_PassageWidth,
                                          c_PassageHeight)
                                      .Key("ExtractId", "22"))));
    WriteGarden(data);
}

// This works on a hall already loaded into a Location. Every object, opener and closer named here
// is a Small layer of the hall description.
void CreateHallDisclosures(TarnelCore::Location & hall)
{
    TarnelCore::LocationGameState & state = hall.GetGameState();
    SetUpDisclosure(state.CreateDisclosure("drawer", TarnelCore::LocDisclosure::Closeup), {"note", "pen"}, "knob",
                    "cross", "center_master=note");
    SetUpDisclosure(state.CreateDisclosure("shelf", TarnelCore::LocDisclosure::Movable), {"books"}, "lever", "", "");
    SetUpDisclosure(state.CreateDisclosure("blanket", TarnelCore::LocDisclosure::Cover), {"cloth"}, "", "latch", "");
}


// LevelObject throws std::runtime_error when no object has the name. The reference dynamic_cast
// throws std::bad_cast when the object is not a LocPassage, for example HallPassage(hall, "knob").
TarnelCore::LocPassage & HallPassage(const TarnelCore::Location & hall, const std::string & name)
{
    return dynamic_cast<TarnelCore::LocPassage &>(LevelObject(hall, name));
}

} // namespace zyn::test
