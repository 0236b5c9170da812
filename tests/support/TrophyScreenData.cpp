/*
 * Generates the XML and pictures for trophy screen tests: the project's trophies and popups, the
 * trophy room screen, the texts, the animations, a particle effect, and atlases and buttons drawn
 * by ImageMagick. WriteTrophyScreenData writes each document into the game data folder and calls
 * WriteTrophyRoomPictures. Every trophy name comes from TrophyId, so the project, the texts and
 * the atlas sprites agree.
 */
#include "support/TrophyScreenData.h"

#include "engine/resources/ResourceLoader.h"

#include "support/OutsideTools.h"
#include "support/ParticleEffectFiles.h"
#include "support/ScreenAnimationData.h"
#include "support/TestPictures.h"
#include "support/TrophyData.h"

#include <algorithm>

namespace zyn::test {
namespace {

// Side in pixels of each square trophy sprite, used both for the drawn rectangle and for the atlas
// entry's w and h.
constexpr int c_IconSize = 40;
// Sprites stand 4 apart in the atlas, so that filtering never mixes two of them.
constexpr int c_Cell = 44;
// Sprites per atlas row: trophy i sits in column i % 10 and row i / 10 of its half.
constexpr int c_AtlasColumns = 10;

// Font of every text: the fixed font with word wrap off.
const char c_Font[] = "<Source>gfx/fonts/Fixed</Source><WordWrap>0</WordWrap>";

// Every text gets a 50 x 20 box; extra is appended after Width and Height, inside the element.
std::string Text(const std::string & name, const std::string & position, const std::string & extra)
{
    return "<" + name + ">" + c_Font + "<Position>" + position + "</Position><Width>50</Width><Height>20</Height>" +
           extra + "</" + name + ">";
}

std::string Image(const std::string & name, const std::string & source, const std::string & position)
{
    return "<" + name + "><Source>" + source + "</Source><Position>" + position + "</Position></" + name + ">";
}

// properties go as given into the popup's Properties element.
std::string IconPopup(const std::string & properties)
{
    return "<TrophyIcon><Width>80</Width><Height>80</Height><Position>left 100, top 100</Position>"
           "<Properties>" + properties + "</Properties>"
           "<Placeholder><Icon><Source>gfx/trophies_a</Source><Position>left 20, top 20</Position></Icon></Placeholder>"
           "<TObjects><TImage>" + Image("Frame", "gfx/frame", "left 10, top 10") + "</TImage></TObjects></TrophyIcon>";
}

// All texts start at alpha 0. HowToClose is also disabled and is added only when withHowToClose is
// set; sampleKeys names the placeholder trophy's animations.
std::string AwardPopup(const TrophyScreenOptions & options)
{
    std::string texts = Text("Caption", "left 10, top 10", "<Text>Award</Text><Alpha>0</Alpha>") +
                        Text("AwardName", "left 10, top 40", "<Alpha>0</Alpha>");
    if (options.withHowToClose) {
        texts += Text("HowToClose", "left 10, top 250", "<Text>Click</Text><Alpha>0</Alpha><Enabled>0</Enabled>");
    }
    return "<GameAward><Width>400</Width><Height>300</Height><Position>center</Position><Center>center</Center>"
           "<Properties>" + options.awardProperties + "</Properties>"
           "<Sample><Trophy><Source>gfx/trophies_a</Source><Position>left 180, top 130</Position>" +
           options.sampleKeys + "</Trophy></Sample>"
           "<TObjects><TText>" + texts + "</TText><TParticleEmitter><NewTrophy><Source>fx/award.pyro</Source>"
           "<EmitterName>sparks</EmitterName><Position>left 200, top 150</Position></NewTrophy></TParticleEmitter>"
           "</TObjects></GameAward>";
}

} // namespace

// The buttons name gfx/buttons pictures, which WriteTrophyRoomPictures draws with the suffixes _s,
// _m and _p.
std::string TrophyRoomXml(const std::string & properties)
{
    return "<TrophyRoom><BackgroundColor>404040</BackgroundColor><Properties>" + properties +
           "</Properties><TObjects>"
           "<TText>" + Text("IconsInsertPos", "left 0, top 0", "<Text></Text>") +
           Text("IconCaption", "left 100, top 100", "") + Text("IconText", "left 100, top 100", "") +
           Text("Numbers", "left 10, top 10", "<Width>100</Width>") + "</TText>"
           "<TImage>" + Image("Icon", "gfx/trophies_d", "left 100, top 100") + Image("Dot", "gfx/dot", "left 300, top 400") +
           Image("ActiveDot", "gfx/activedot", "left 300, top 400") + "</TImage>"
           "<TButton>" + Image("Left", "gfx/buttons/left", "left 200, top 400") +
           Image("Right", "gfx/buttons/right", "left 400, top 400") + Image("Close", "gfx/buttons/close", "left 500, top 10") +
           "</TButton></TObjects></TrophyRoom>";
}

void WriteTrophyRoomPictures(const GameDataFolder & data, int trophies)
{
    // Ceiling division: 20 trophies give 2 rows, 21 give 3.
    const int rows = (trophies + c_AtlasColumns - 1) / c_AtlasColumns;
    const int width = c_AtlasColumns * c_Cell;
    // Two halves, collected above and not collected below, each rows high; at least one row, so
    // zero trophies still give a 440 x 88 picture.
    const int height = 2 * std::max(rows, 1) * c_Cell;
    std::string draw;
    std::string atlas = "<TextureAtlas>";
    for (int i = 0; i < trophies; ++i) {
        for (const int half : {0, 1}) {
            const int x = (i % c_AtlasColumns) * c_Cell;
            // For example, with 20 trophies (rows 2), trophy 13 in half 1 gets x = 3 * 44 = 132
            // and y = (2 + 1) * 44 = 132.
            const int y = (half * rows + i / c_AtlasColumns) * c_Cell;
            // The rectangle's corners are inclusive, hence the -1: it covers x to x + 39, leaving
            // 4 pixels of the cell empty.
            draw += " -fill '" + std::string(half == 0 ? c_CollectedColour : c_NotCollectedColour) + "' -draw 'rectangle " +
                    std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(x + c_IconSize - 1) + "," +
                    std::to_string(y + c_IconSize - 1) + "'";
            // The sprite name is the trophy id plus "_a" for the collected half and "_d" for the
            // other.
            atlas += "<s n=\"" + TrophyId(i) + (half == 0 ? "_a" : "_d") + "\" x=\"" + std::to_string(x) + "\" y=\"" +
                     std::to_string(y) + "\" w=\"" + std::to_string(c_IconSize) + "\" h=\"" +
                     std::to_string(c_IconSize) + "\"/>";
        }
    }
    const std::string gfx = data.Path() + "/GameData/gfx/";
    // One convert draws the picture once and writes it as both trophies_a.png and trophies_d.png,
    // so the two atlases share the same picture and the same XML.
    std::string command = "mkdir -p " + QuoteForShell(gfx + "buttons") + " && convert -size " + std::to_string(width) +
                          "x" + std::to_string(height) + " xc:none" + draw + " -write " +
                          QuoteForShell("PNG32:" + gfx + "trophies_a.png") + " " +
                          QuoteForShell("PNG32:" + gfx + "trophies_d.png") + " && convert";
    // Nine button pictures, left, right and close, each in the states _s, _m and _p, all 40 x 30
    // in blue.
    for (const char * button : {"left", "right", "close"}) {
        for (const char * state : {"_s", "_m", "_p"}) {
            command += ImageMagickPicture("40x30", "rgb(0,0,200)", gfx + "buttons/" + button + state + ".png");
        }
    }
    RunImageMagick(command + " xc:none null:");
    data.Write("gfx/trophies_a_atlas.xml", atlas + "</TextureAtlas>");
    data.Write("gfx/trophies_d_atlas.xml", atlas + "</TextureAtlas>");
}

std::string TrophyId(int index)
{
    return "T" + std::to_string(index);
}

std::string TrophyTextsXml(int trophies)
{
    std::string texts;
    for (int i = 0; i < trophies; ++i) {
        texts += "<" + TrophyId(i) + "><Title><EN>A</EN></Title><Text><EN>B</EN></Text></" + TrophyId(i) + ">";
    }
    return "<Trophies>" + texts + "</Trophies>";
}

// Each trophy is an empty element named by TrophyId(i), the same names as the texts and the atlas
// sprites.
void WriteTrophyScreenData(const GameDataFolder & data, const TrophyScreenOptions & options)
{
    std::string trophies;
    for (int i = 0; i < options.trophies; ++i) {
        trophies += Trophy(TrophyId(i));
    }
    data.Write("xml/project.xml",
               TrophiesProject(trophies, "<Popups>" + IconPopup(options.iconProperties) + AwardPopup(options) + "</Popups>"));
    data.Write("xml/framework.xml", "<framework><Screens>" + TrophyRoomXml(options.roomProperties) + "</Screens></framework>");
    data.Write("xml/text_project.xml", TextDocument(TrophyTextsXml(options.trophies)));
    // Open and Show both run the same slide-fade timeline on the "Icon" object.
    data.Write("xml/animations.xml", "<animations><ScreenAnimation><ScreenName>development/Screens/MatchAnimations"
                                     "</ScreenName>" + AnimationElement("Open", "Icon", SlideFadeTimeline()) +
                                         AnimationElement("Show", "Icon", SlideFadeTimeline()) +
                                         "</ScreenAnimation></animations>");
    data.Write("fx/award.pyro", PyroFile(EffectEmitter("sparks", {"rate 20", "duration 0"})));
    WriteTrophyRoomPictures(data, options.trophies);
    // The frame and the two dots are drawn apart from the room pictures, in a single convert.
    const std::string gfx = data.Path() + "/GameData/gfx/";
    RunImageMagick("convert" + ImageMagickPicture("60x60", c_IconFrameColour, gfx + "frame.png") +
                   ImageMagickPicture("16x16", "rgb(200,200,200)", gfx + "dot.png") +
                   ImageMagickPicture("16x16", "rgb(255,0,0)", gfx + "activedot.png") + " xc:none null:");
    WriteFixedFont(data, "gfx/fonts/Fixed", PrintableAscii());
    // Sets the ResourceLoader instance's language to EN, the only language the trophy texts carry.
    ResourceLoader::Instance().SetLanguageId("EN");
}

} // namespace zyn::test
