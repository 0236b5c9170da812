/*
 * Builds, in a LocationDataFolder, the game data that tests of the choose-box and choose-level
 * screens read. The screen descriptions are XML strings joined by small helpers, and
 * ChooseBoxOptions decides the number of boxes, levels and tools and supplies fragments that are
 * pasted in unchanged. WriteChooseBoxData is the entry point. It copies the framework documents
 * first, then writes the project settings, the texts, the catalogue, the effects, the sounds and
 * the font. Last, it draws every picture named by those descriptions in one ImageMagick command
 * and switches the resource loader to English, the only language the texts carry.
 */
#include "support/ChooseBoxData.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/StringUtils.h"

#include "support/CatalogueData.h"
#include "support/InGamePopupData.h"
#include "support/OutsideTools.h"
#include "support/ParticleEffectFiles.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"
#include "support/TrophyData.h"


namespace zyn::test {
namespace {

// Built by joining adjacent literals at compile time, so VELMO_TEST_DATA_DIR must expand to a
// string literal.
const std::string c_Source = VELMO_TEST_DATA_DIR "/game/";
// Font settings shared by every text and by the unlock caption: no word wrap, in a 190 x 20 box,
// from the font that WriteChooseBoxData writes at gfx/fonts/Fixed.
const char c_Font[] = "<Source>gfx/fonts/Fixed</Source><WordWrap>0</WordWrap><Width>190</Width><Height>20</Height>";

// Nothing is escaped, so body may itself hold nested elements; the helpers below rely on that to
// nest descriptions.
std::string Element(const std::string & name, const std::string & body)
{
    return "<" + name + ">" + body + "</" + name + ">";
}

// The parentheses make the right side a std::string before c_Font is added; without them the sum
// would start as a char array plus a literal, which is ill-formed. extra goes after the position,
// as with a Text or a Color.
std::string Text(const std::string & name, const std::string & position, const std::string & extra = std::string())
{
    return Element(name, c_Font + ("<Position>" + position + "</Position>") + extra);
}

// Used for every object that has a source picture: images, buttons, check boxes and the slider
// alike.
std::string Picture(const std::string & name, const std::string & source, const std::string & position,
                    const std::string & extra = std::string())
{
    return Element(name, "<Source>" + source + "</Source><Position>" + position + "</Position>" + extra);
}

// Each emitter names one of the two emitters, "first" and "second", that WriteChooseBoxData writes
// into fx/unlock.pyro.
std::string Effect(const std::string & name, const std::string & emitter)
{
    return Element(name, "<Source>fx/unlock.pyro</Source><EmitterName>" + emitter +
                             "</EmitterName><Position>left 100, top 100</Position>");
}

// properties goes verbatim into <Properties>. The objects are grouped under their type elements
// (TPackedImage, TText, TImage, TParticleEmitter, TButton), and a name may recur in different
// groups.
std::string ChooseBoxDescription(const std::string & properties)
{
    // "UnlockForCoins" is both a text here and a button below; the two sit in different type
    // groups.
    const std::string texts = Text("NumbersGold", "abs 10, abs 10") + Text("NumbersGreen", "abs 10, abs 30") +
                              Text("StarsTotal", "abs 10, abs 50") + Text("CoinsBalance", "abs 620, abs 10") +
                              Text("UnlockForCoins", "abs 320, abs 515", "<Text>Offer</Text>") +
                              Text("UnlockGift", "abs 320, abs 540", "<Text>Gift</Text>") +
                              Text("BoxName", "left 0, bottom 0");
    // Only "Boxes" asks for an opaque mask. DrawPictures gives box 1 a transparent margin, the one
    // box picture whose opaque part is smaller than its rectangle.
    const std::string images =
        Picture("Display_Coins", "gfx/coins", "abs 610, abs 5") +
        Picture("Boxes", "gfx/box0", "abs 300, abs 100", "<WithOpaqueMask>1</WithOpaqueMask>") +
        Picture("Lock", "gfx/lock", "left 80, top 80") + Picture("GiftDisplay", "gfx/gift", "abs 500, abs 540");
    // The caption's TextId resolves to "Unlock {amount}" from ProjectTexts. BrowseLeft and
    // BrowseRight share one place, (390, 420).
    const std::string buttons =
        Picture("UnlockForCoins", "gfx/unlock", "abs 320, abs 480",
                "<Caption>" + std::string(c_Font) +
                    "<TextId>Screens/ChooseBox/Unlock</TextId><Position>left 0, top 5</Position></Caption>") +
        Picture("BuyTools", "gfx/shop", "abs 700, abs 500") + Picture("BrowseLeft", "gfx/arrow", "abs 390, abs 420") +
        Picture("BrowseRight", "gfx/arrow", "abs 390, abs 420") + Picture("Close", "gfx/close", "abs 700, abs 550");
    return "<ChooseBox><BackgroundColor>202020</BackgroundColor><Properties>" + properties +
           "</Properties><TObjects><TPackedImage>" + images + "</TPackedImage><TText>" + texts +
           "</TText><TImage>" + Picture("Dot", "gfx/dot", "abs 395, abs 400") +
           Picture("ActiveDot", "gfx/activedot", "abs 395, abs 400") + "</TImage><TParticleEmitter>" +
           Effect("RemoveBoxLock", "first") + Effect("RemoveBoxLock2", "second") + "</TParticleEmitter><TButton>" +
           buttons + "</TButton></TObjects></ChooseBox>";
}

// Eight star pictures, one for each colour and state, named for example "GoldStarActiveTrue" with
// source "gfx/starGoldActiveTrue", the files that DrawLevelPictures writes. The ThumbSample source
// "gfx/thumb_" is a prefix that each level's name completes.
std::string ChooseLevelSamples()
{
    std::string stars;
    for (const char * colour : {"Gold", "Green"}) {
        for (const char * state : {"ActiveTrue", "ActiveFalse", "DisableTrue", "DisableFalse"}) {
            stars += Picture(std::string(colour) + "Star" + state, "gfx/star" + std::string(colour) + state, "left 5, top 60");
        }
    }
    // Shared by both star emitters; only the emitter name differs, matching "gold" and "green" in
    // fx/star.pyro.
    const std::string effect = "<Source>fx/star.pyro</Source><Position>left 10, top 65</Position>";
    return "<Samples><Background><Source>gfx/levelbg</Source><Position>abs 0, abs 0</Position></Background>"
           "<ThumbSample><Source>gfx/thumb_</Source><Position>abs 100, abs 100</Position></ThumbSample><TImage>" +
           Picture("ThumbFrame", "gfx/frame", "abs 95, abs 95") + Picture("ThumbLocked", "gfx/lock", "left 30, top 20") +
           stars + "</TImage><TParticleEmitter>" + Element("GoldStar", effect + "<EmitterName>gold</EmitterName>") +
           Element("GreenStar", effect + "<EmitterName>green</EmitterName>") + "</TParticleEmitter></Samples>";
}

// objects is appended last inside TObjects, so a test can add whole type groups beside the
// standard ones.
std::string ChooseLevelDescription(const std::string & properties, const std::string & objects)
{
    const std::string texts = Text("NumbersGold", "abs 10, abs 10") + Text("NumbersGreen", "abs 10, abs 30") +
                              Text("StarsTotal", "abs 10, abs 50") + Text("Wordmode", "abs 330, abs 560") +
                              Text("Picturemode", "abs 330, abs 580") + Text("CoinsBalance", "abs 620, abs 10");
    // LockedSlider reuses the close picture.
    const std::string buttons = Picture("BrowseLeft", "gfx/arrow", "abs 20, abs 300") +
                                Picture("BrowseRight", "gfx/arrow", "abs 760, abs 300") +
                                Picture("BuyTools", "gfx/shop", "abs 700, abs 500") +
                                Picture("Close", "gfx/close", "abs 700, abs 550") +
                                Picture("LockedSlider", "gfx/close", "abs 100, abs 530");
    return "<ChooseLevel><BackgroundColor>000000</BackgroundColor><Properties>" + properties + "</Properties>" +
           ChooseLevelSamples() + "<TObjects><TText>" + texts + "</TText><TImage>" +
           Picture("Dot", "gfx/dot", "abs 395, abs 20") + Picture("ActiveDot", "gfx/activedot", "abs 395, abs 20") +
           "</TImage><TCheckBox>" + Picture("WordListModeActive", "gfx/entry", "abs 20, abs 560") +
           Picture("PictureListModeActive", "gfx/entry", "abs 20, abs 580") + "</TCheckBox><TSlider>" +
           Picture("Slider", "gfx/knob", "abs 100, abs 560", "<Width>220</Width><Height>20</Height>") +
           "</TSlider><TButton>" + buttons + "</TButton>" + objects + "</TObjects></ChooseLevel>";
}

// The samples carry <Enabled>0</Enabled>; the cost sample also has a grey colour.
std::string ShopDescription(const std::string & properties)
{
    const std::string disabled = "<Enabled>0</Enabled>";
    return "<ToolsShop><Width>700</Width><Height>400</Height><Position>center</Position><Center>center</Center>"
           "<Properties>" + properties + "</Properties>"
           "<ToolIconSample><Source>gfx/tools</Source><Position>left 20, top 40</Position></ToolIconSample>"
           "<TMessage><NotEnoughCoins><Header/></NotEnoughCoins></TMessage><TObjects><TText>" +
           Text("CoinBalance", "left 10, top 10") + Text("ToolNameSample", "left 20, top 100", disabled) +
           Text("ToolDescriptionSample", "left 20, top 130", disabled) +
           Text("ToolCostSample", "left 20, top 160", disabled + "<Color>808080</Color>") +
           Text("ToolAmountSample", "left 20, top 190", disabled) + "</TText><TButton>" +
           Picture("BrowseLeft", "gfx/arrow", "left 10, top 350") + Picture("BrowseRight", "gfx/arrow", "left 600, top 350") +
           Picture("BuyButtonSample", "gfx/shop", "left 20, top 220", disabled) +
           Picture("Close", "gfx/close", "left 300, top 350") + "</TButton></TObjects></ToolsShop>";
}

// The template that ChooseBoxScene loads from project/Screens/GameUI/TutorialPopup; it holds one
// Message text.
std::string TutorialDescription()
{
    return "<TutorialPopup><Width>200</Width><Height>100</Height><SourceTop>gfx/tutorial</SourceTop><TObjects><TText>" +
           Text("Message", "left 5, top 10") + "</TText></TObjects></TutorialPopup>";
}

// Names start at tool_3, and only the first costs 1500. For example, tools 2 gives tool_3 at 1500
// and tool_4 at 100, while zero or fewer gives an empty table.
std::string ToolTable(int tools)
{
    std::string table;
    for (int i = 0; i < tools; ++i) {
        const std::string name = "tool_" + std::to_string(i + 3);
        table += Element(name, "<Cost>" + std::string(i == 0 ? "1500" : "100") + "</Cost>");
    }
    return table;
}

// The names and numbering of the tools match ToolTable, so each tool in the table has a title and
// a text.
std::string ProjectTexts(const ChooseBoxOptions & options)
{
    std::string boxes;
    // i + 1 < boxes names every box but the last. For example, boxes 3 names box0 and box1, and
    // boxes 1 names none.
    for (int i = 0; i + 1 < options.boxes; ++i) {
        boxes += Element(options.boxPrefix + std::to_string(i), "<EN>Box " + std::to_string(i) + "</EN>");
    }
    std::string tools;
    for (int i = 0; i < options.tools; ++i) {
        const std::string name = "tool_" + std::to_string(i + 3);
        tools += Element(name, "<Title><EN>Title " + name + "</EN></Title><Text><EN>About " + name + "</EN></Text>");
    }
    return "<BoxNames>" + boxes + "</BoxNames><Tools>" + tools +
           "</Tools><Tutorial><tutorial_boxesfull><EN>All boxes</EN></tutorial_boxesfull>"
           "<tutorial_morecoins_full><EN>More coins</EN></tutorial_morecoins_full>"
           "<tutorial_selectlevel><EN>Select a level</EN></tutorial_selectlevel>"
           "<tutorial_chooselevel><EN>Choose a mode</EN></tutorial_chooselevel>"
           "<tutorial_levellocked><EN>Level locked</EN></tutorial_levellocked>"
           "<tutorial_picturemodelocked><EN>Picture mode locked</EN></tutorial_picturemodelocked>"
           "<tutorial_picturemodeunlocked><EN>Picture mode unlocked</EN></tutorial_picturemodeunlocked></Tutorial>"
           "<Screens><ChooseBox><Unlock><EN>Unlock {amount}</EN></Unlock></ChooseBox></Screens>"
           "<Popups><ToolsShop><TMessage><NotEnoughCoins><Message><EN>Not enough coins</EN></Message>"
           "</NotEnoughCoins></TMessage></ToolsShop></Popups>";
}

// Source is "gfx/" + name, the file DrawPictures writes for each box.
std::string Entry(const std::string & name, const std::string & children = std::string())
{
    return "<Location><Name>" + name + "</Name><Source>gfx/" + name + "</Source>" + children + "</Location>";
}

// A box beyond the end of levels falls back to 2. For example, levels {1, 4} gives box 0 one
// level, box 1 four levels and box 2 two levels.
int LevelCount(const ChooseBoxOptions & options, int box)
{
    return static_cast<std::size_t>(box) < options.levels.size() ? options.levels[static_cast<std::size_t>(box)] : 2;
}

// Each box's picture is "gfx/" + its name.
void WriteCatalogue(LocationDataFolder & data, const ChooseBoxOptions & options)
{
    // The start location is the first level of the first box.
    std::string body = "<StartLocation>" + BoxLevelName(0, 0) + "</StartLocation>";
    for (int box = 0; box < options.boxes; ++box) {
        const std::string name = options.boxPrefix + std::to_string(box);
        std::string levels;
        for (int level = 0; level < LevelCount(options, box); ++level) {
            levels += Entry(BoxLevelName(box, level));
            // The missing level stays in the catalogue; only its location description is left
            // unwritten.
            if (BoxLevelName(box, level) != options.missingLevel) {
                WritePlainLocation(data, BoxLevelName(box, level));
            }
        }
        body += Entry(name, levels);
        WritePlainLocation(data, name);
    }
    data.WriteDocument("xml/locations.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Locations>" + body +
                                                "</Locations>\n");
    WriteLevelDocuments(data, std::string(), std::string());
}

// The framework's standard screens with "," between thousands.
void WriteFramework(LocationDataFolder & data)
{
    // framework.xml is copied unchanged; only the texts are edited.
    data.WriteDocument("xml/framework.xml", ReadFileBytes(c_Source + "xml/framework.xml"));
    std::string texts = ReadFileBytes(c_Source + "xml/text_framework.xml");
    // Replacing the closing tag appends PointsDivider as the last child of Texts.
    ReplaceAll(texts, "</Texts>", "<PointsDivider><EN>,</EN></PointsDivider></Texts>");
    data.WriteDocument("xml/text_framework.xml", texts);
}

} // namespace

// Channels are (40 + 20 * level, (60 * box) % 256, 200). For example, box 1 level 0 gives
// rgb(40,60,200), box 2 level 1 gives rgb(60,120,200) and box 5 gives a green of 300 % 256 = 44.
std::string ThumbColour(int box, int level)
{
    return "rgb(" + std::to_string(40 + 20 * level) + "," + std::to_string(60 * box % 256) + ",200)";
}

namespace {

// Thumbnails in colours apart, star pictures, the frame, the background and the controls.
void DrawLevelPictures(const std::string & root, const ChooseBoxOptions & options, std::string & command)
{
    // Walks the same boxes and level counts as WriteCatalogue, so each catalogued level gets a
    // thumbnail.
    for (int box = 0; box < options.boxes; ++box) {
        for (int level = 0; level < LevelCount(options, box); ++level) {
            command += ImageMagickPicture("100x80", ThumbColour(box, level), root + "gfx/thumb_" + BoxLevelName(box, level) + ".png");
        }
    }
    // Names match the star sources in ChooseLevelSamples, and each state has its own colour.
    const char * stars[][2] = {{"GoldActiveTrue", "rgb(255,220,0)"},   {"GoldActiveFalse", "rgb(120,100,0)"},
                               {"GoldDisableTrue", "rgb(200,200,200)"}, {"GoldDisableFalse", "rgb(90,90,90)"},
                               {"GreenActiveTrue", "rgb(0,255,0)"},     {"GreenActiveFalse", "rgb(0,110,0)"},
                               {"GreenDisableTrue", "rgb(180,220,180)"}, {"GreenDisableFalse", "rgb(60,80,60)"}};
    for (const auto & star : stars) {
        command += ImageMagickPicture("10x10", star[1], root + "gfx/star" + std::string(star[0]) + ".png");
    }
    command += ImageMagickPicture("110x90", "rgb(80,80,80)", root + "gfx/frame.png");
    command += ImageMagickPicture("800x600", "rgb(0,0,60)", root + "gfx/levelbg.png");
    command += ImageMagickPicture("20x20", "rgb(90,90,90)", root + "gfx/entry_false_s.png");
    command += ImageMagickPicture("20x20", "rgb(0,200,200)", root + "gfx/entry_true_s.png");
    command += ImageMagickPicture("20x20", "rgb(200,0,0)", root + "gfx/knob_s.png");
}

// Builds one shell command: mkdir, then a single convert run that writes every picture as a side
// output.
void DrawPictures(const LocationDataFolder & data, const ChooseBoxOptions & options)
{
    const std::string root = data.Path() + "/GameData/";
    std::string command = "mkdir -p " + QuoteForShell(root + "gfx") + " && convert";
    for (int i = 0; i < options.boxes; ++i) {
        const std::string file = root + "gfx/" + options.boxPrefix + std::to_string(i) + ".png";
        // Box 1 is a transparent 200 x 200 canvas with a green square from 50 to 149. PNG32 keeps
        // its alpha, and +delete drops it from convert's image list once written. The parentheses
        // are escaped for the shell.
        if (i == 1) {
            command += " \\( -size 200x200 xc:none -fill 'rgb(0,160,0)' -draw 'rectangle 50,50,149,149' -write " +
                       QuoteForShell("PNG32:" + file) + " +delete \\)";
            continue;
        }
        // Red cycles with i % 3: box 0 is rgb(60,40,160), box 2 is rgb(180,40,160), and box 3
        // repeats box 0.
        command += ImageMagickPicture("200x200", "rgb(" + std::to_string(60 + 60 * (i % 3)) + ",40,160)", file);
    }
    command += ImageMagickPicture("40x40", "rgb(200,200,0)", root + "gfx/tools.png");
    command += ImageMagickPicture("40x40", "rgb(220,0,0)", root + "gfx/lock.png");
    command += ImageMagickPicture("10x10", "rgb(120,120,120)", root + "gfx/dot.png");
    command += ImageMagickPicture("10x10", "rgb(255,255,255)", root + "gfx/activedot.png");
    command += ImageMagickPicture("120x30", "rgb(200,150,0)", root + "gfx/coins.png");
    command += ImageMagickPicture("20x20", "rgb(0,200,200)", root + "gfx/gift.png");
    command += ImageMagickPicture("200x100", "rgb(0,200,0)", root + "gfx/tutorial.png");
    // Each button picture is written in three files, suffixed _s, _m and _p, while the
    // descriptions name only the stem, such as "gfx/unlock".
    for (const char * state : {"_s", "_m", "_p"}) {
        command += ImageMagickPicture("160x30", "rgb(0,0,200)", root + "gfx/unlock" + state + ".png");
        command += ImageMagickPicture("60x30", "rgb(0,120,0)", root + "gfx/shop" + state + ".png");
        command += ImageMagickPicture("20x20", "rgb(200,0,200)", root + "gfx/arrow" + state + ".png");
        command += ImageMagickPicture("60x30", "rgb(120,0,0)", root + "gfx/close" + state + ".png");
    }
    DrawLevelPictures(root, options, command);
    // convert needs a final image and an output; null: discards it, leaving only the files written
    // along the way.
    command += " xc:none null:";
    RunImageMagick(command);
}

} // namespace

// The framework documents come first, and the pictures are drawn after every description that
// names them.
void WriteChooseBoxData(LocationDataFolder & data, const ChooseBoxOptions & options)
{
    WriteFramework(data);
    // BoxUnlockCost always has Default 12500; options.unlockCosts and options.parameters are
    // pasted beside it unchanged.
    data.WriteProjectSettings("<Screens>" + ChooseBoxDescription(options.chooseBoxProperties) +
                              ChooseLevelDescription(options.chooseLevelProperties, options.chooseLevelObjects) + "<GameUI>" +
                              TutorialDescription() + "</GameUI></Screens><Popups>" +
                              ShopDescription(options.shopProperties) + "</Popups><Tools>" + ToolTable(options.tools) +
                              "</Tools><GameParameters><BoxUnlockCost><Default>12500</Default>" + options.unlockCosts +
                              "</BoxUnlockCost>" + options.parameters + "</GameParameters>");
    data.WriteDocument("xml/text_project.xml", TextDocument(ProjectTexts(options)));
    WriteCatalogue(data, options);
    // Both unlock emitters get the same settings, one burst that has died away after 0.2 s.
    const std::string burst = "burst 5";
    data.Write("fx/unlock.pyro",
               PyroFile(EffectEmitter("first", {burst, "rate 0", "life 0.2 0.2", "speed 0 0", "size 8 8"}) +
                        EffectEmitter("second", {burst, "rate 0", "life 0.2 0.2", "speed 0 0", "size 8 8"})));
    const std::vector<std::string> star = {"rate 20", "life 0.3 0.3", "speed 0 0", "size 4 4"};
    data.Write("fx/star.pyro", PyroFile(EffectEmitter("gold", star) + EffectEmitter("green", star)));
    // The cue names the choose screens use, each given a sound cue.
    WriteSoundCatalogue(data, {"choose_menu", "location_locked", "location_unlocked", "move_slidecontrol"});
    // The font that c_Font's Source points to, covering printable ASCII.
    WriteFixedFont(data, "gfx/fonts/Fixed", PrintableAscii());
    DrawPictures(data, options);
    // The texts carry only EN entries, so the loader must use that language.
    ResourceLoader::Instance().SetLanguageId("EN");
}

} // namespace zyn::test
