/*
 * Builds the XML descriptions of the in-game interface, its tool popup, tooltip and texts by
 * nesting strings with Element, and writes the font, pictures and particle effect they name into a
 * game data folder. Private helpers each return one part. GameUIScreenXml joins the panel from
 * GameUIPanelXml with the word list and picture list, and callers place the results under the
 * paths the header names.
 */
#include "support/GameUIData.h"

#include "engine/resources/ResourceLoader.h"

#include "support/GameDataFolder.h"
#include "support/ParticleEffectFiles.h"
#include "support/TestPictures.h"

namespace zyn::test {
namespace {

// No escaping is done, so body must already be well-formed XML; an empty body still gives an open
// and a close tag.
std::string Element(const std::string & name, const std::string & body)
{
    return "<" + name + ">" + body + "</" + name + ">";
}

// Shared by ToolIsActive, SpecialSearchActive and the panel's TParticleEmitter element.
const char c_Spark[] = "<Source>gfx/effects/spark.pyro</Source>";

std::string WordList(bool withFirstStrike)
{
    // The leading TText and TImage entries hold the source and size; the numbered slots added
    // below carry only a position.
    std::string texts = Element("TText", "<Source>gfx/fonts/Fixed</Source><Width>300</Width><Height>20</Height>");
    std::string strikes = Element("TImage", "<Source>gfx/strike</Source>");
    for (int n = 1; n <= 10; ++n) {
        // Slots stack 20 units apart from the top: n = 3 gives abs 0, abs 40, and n = 10 gives abs
        // 0, abs 180.
        const std::string position = Element("Position", "abs 0, abs " + std::to_string(20 * (n - 1)));
        texts += Element("ItemText" + std::to_string(n), position);
        // Every text slot is written, but ItemStrike1 only when withFirstStrike is set.
        if (n > 1 || withFirstStrike) {
            strikes += Element("ItemStrike" + std::to_string(n), position);
        }
    }
    // The board background is a TPackedImage, and the finish sound is wired to the ho_done event.
    return Element("WordList", "<Width>400</Width><Height>200</Height>"
                               "<Properties><StrikeAnimationTime>0.5</StrikeAnimationTime><FadeTime>0.5</FadeTime>"
                               "<StrikeFadeLevel>0.3</StrikeFadeLevel></Properties>" +
                                   Element("TText", texts) + Element("TImage", strikes) +
                                   Element("TPackedImage", Element("Background", "<Source>gfx/board</Source>")) +
                                   "<TSound><SoundHODone><Event>ho_done</Event></SoundHODone></TSound>");
}

std::string PictureList()
{
    // Only the counter text names a font here; the sample image gives just a position.
    return Element("PictureList",
                   "<Width>400</Width><Height>80</Height>"
                   "<Properties><ThumbnailSize>64, 64</ThumbnailSize><ThumbnailMinIndent>20</ThumbnailMinIndent>"
                   "<FadeTime>0.5</FadeTime><SlideSpeed>50</SlideSpeed></Properties>"
                   "<SampleImage><Position>abs 0, abs 8</Position></SampleImage>"
                   "<SampleCounterText><Source>gfx/fonts/Fixed</Source><Width>40</Width><Height>20</Height>"
                   "</SampleCounterText>");
}

std::string Samples()
{
    // The buy button at y 70 and the tool image at y 45 stack under the apply button at y 10, all
    // at x 420.
    return Element("Samples",
                   "<Offset>60</Offset>"
                   "<ApplyToolButton><Source>gfx/toolbutton</Source><Position>abs 420, abs 10</Position>"
                   "<Caption><Source>gfx/fonts/Fixed</Source><Text>?</Text><Width>40</Width><Height>20</Height>"
                   "<Position>left 5, top 5</Position></Caption></ApplyToolButton>"
                   "<BuyToolButton><Source>gfx/buybutton</Source><Position>abs 420, abs 70</Position></BuyToolButton>"
                   "<ToolImage><Source>gfx/tools/states</Source><Position>abs 420, abs 45</Position></ToolImage>" +
                       Element("ToolIsActive", c_Spark) + Element("SpecialSearchActive", c_Spark));
}

std::string PanelObjects()
{
    // WordWrap 0 sits on the shared TText entry ahead of the three panel texts added next.
    std::string texts = Element("TText", "<Source>gfx/fonts/Fixed</Source><WordWrap>0</WordWrap><Width>150</Width>"
                                         "<Height>20</Height>");
    texts += Element("Score", "<Position>abs 10, abs 0</Position>") +
             Element("CoinBalance", "<Position>abs 10, abs 25</Position>") +
             Element("SpecialSearch", "<Position>abs 10, abs 50</Position><TextId>project/Panel/SpecialSearch</TextId>");
    std::string images = Element("TImage", "<Source>gfx/bar</Source>");
    // The three time bars share the same position, (200, 0).
    for (const char * bar : {"TimeProgressBarFull", "TimeProgressBarSlow", "TimeProgressBarFreeze"}) {
        images += Element(bar, "<Position>abs 200, abs 0</Position>");
    }
    images += Element("SpecialSearchProgress", "<Position>abs 200, abs 30</Position>") +
              Element("FrenzyProgress", "<Position>abs 200, abs 60</Position>");
    // x++ % 3 gives x positions 10, 40, 70, 10, 40, 70, so the word-list stars and the picture
    // stars occupy the same three spots on y 75.
    int x = 0;
    for (const char * star : {"StarFrenzyWordList", "StarSpecialWordList", "StarExpertWordList", "StarFrenzyPicture",
                              "StarSpecialPicture", "StarExpertPicture"}) {
        images += Element(star, "<Source>gfx/star</Source><Position>abs " + std::to_string(10 + 30 * (x++ % 3)) +
                                    ", abs 75</Position>");
    }
    std::string emitters = Element("TParticleEmitter", c_Spark);
    for (const char * emitter : {"FrenzyMode", "FrenzyProgress", "SpecialSearch", "ExpertTimeEnds", "Star2", "Star3",
                                 "Trail_tool_5"}) {
        // These emitters get empty bodies and carry only their names; Star1 alone adds
        // StartOnEarn.
        emitters += Element(emitter, "");
    }
    emitters += Element("Star1", "<StartOnEarn>true</StartOnEarn>");
    // At y -200 the 200-tall board ends exactly at the panel's top edge, y 0.
    const std::string board = Element("TaskBoard", "<Width>400</Width><Height>200</Height><Position>abs 0, abs -200</Position>" +
                                                       Element("TObjects", Element("TImage", Element("InsertPos", "<Source>gfx/strike</Source>"))));
    return Element("TObjects", Element("TText", texts) + Element("TImage", images) +
                                   Element("TParticleEmitter", emitters) + Element("TPanel", board));
}

std::string TextObject(const std::string & name, const std::string & position)
{
    // Wraps the position in a Position child, the only per-text setting of the popup texts.
    return Element(name, "<Position>" + position + "</Position>");
}

} // namespace

std::string ToolPopupsXml()
{
    // Texts from left 60 clear the 32-unit icon at left 10; the lower lines step 25 units down
    // from top 70.
    const std::string texts =
        Element("TText", "<Source>gfx/fonts/Fixed</Source><WordWrap>0</WordWrap><Width>200</Width><Height>20</Height>"
                         "<Color>FFFFFF</Color>") +
        TextObject("Header", "left 60, top 10") + TextObject("ToolDescription", "left 60, top 35") +
        TextObject("CoinBalance", "left 10, top 70") + TextObject("ToolCost", "left 10, top 95") +
        TextObject("ToolAmount", "left 10, top 120");
    // Buy and Close reuse the buy button picture at top 160; Use sits 10 units higher, at top 150.
    const std::string buttons = Element("Buy", "<Source>gfx/buybutton</Source><Position>left 20, top 160</Position>") +
                                Element("Use", "<Source>gfx/toolbutton</Source><Position>left 120, top 150</Position>") +
                                Element("Close", "<Source>gfx/buybutton</Source><Position>left 230, top 160</Position>");
    const std::string popup =
        Element("ToolIngame", "<Width>300</Width><Height>200</Height><Position>center</Position><Center>center</Center>"
                              "<Properties><NonNullAmountColor>00FF00</NonNullAmountColor>"
                              "<NotEnoughCoinsColor>FF0000</NotEnoughCoinsColor></Properties>"
                              "<ToolIconSample><Source>gfx/tools/icons</Source><Position>left 10, top 10</Position>"
                              "</ToolIconSample>" +
                                  Element("TObjects", Element("TText", texts) + Element("TButton", buttons)));
    // Body, Right, Bottom and Corner all reuse the strike picture.
    const std::string tooltip =
        Element("TooltipGame", Element("TObjects", Element("TImage", Element("Body", "<Source>gfx/strike</Source>") +
                                                                         Element("Right", "<Source>gfx/strike</Source>") +
                                                                         Element("Bottom", "<Source>gfx/strike</Source>") +
                                                                         Element("Corner", "<Source>gfx/strike</Source>")) +
                                                       Element("TText", Element("Text", "<Source>gfx/fonts/Fixed</Source>"
                                                                                        "<WordWrap>0</WordWrap>"))));
    // Two sibling elements and no common root, so the caller has to insert them into an enclosing
    // element.
    return Element("Popups", popup) + Element("Tooltips", tooltip);
}

std::string GameUITextsXml()
{
    std::string tools;
    for (const char * tool : {"tool_1", "tool_5", "tool_8"}) {
        // tool_5 gets the title "Title tool_5" and the text "About tool_5", each under EN.
        tools += Element(tool, Element("Title", Element("EN", std::string("Title ") + tool)) +
                                   Element("Text", Element("EN", std::string("About ") + tool)));
    }
    std::string tutorials = Element("tutorial_morecoins_full", "<EN>More coins</EN>");
    for (const char * id : {"tutorial_tools", "tutorial_buytool1", "tutorial_buytool2", "tutorial_buytools",
                            "tutorial_usetool", "tutorial_starobject", "tutorial_starobject_tools",
                            "tutorial_lantern", "tutorial_magnifier"}) {
        // Each of these ids uses itself as its English text, such as tutorial_lantern.
        tutorials += Element(id, Element("EN", id));
    }
    // {object} is left as a literal placeholder in both panel texts.
    return Element("Tools", tools) + Element("Tutorial", tutorials) +
           Element("Panel", Element("SpecialSearch", "<EN>Find {object}</EN>") +
                                Element("SpecialSearchFound", "<EN>Found {object}</EN>"));
}

std::string GameUIPanelXml(const std::string & properties)
{
    // At y 500 the 100-tall panel spans y 500 to 600; only tool_1 and tool_5 are listed as tools.
    return Element("UI", "<Width>800</Width><Height>100</Height><Position>abs 0, abs 500</Position>"
                         "<Tools>tool_1, tool_5</Tools>" +
                             Element("Properties", properties) + Samples() + PanelObjects());
}

std::string GameUIScreenXml(bool withFirstStrike, const std::string & moreObjects, const std::string & more,
                            const std::string & panelProperties)
{
    // moreObjects joins the panel inside TObjects, while more sits after HOModi as further
    // children of GameUI.
    return Element("GameUI", Element("TObjects", Element("TPanel", GameUIPanelXml(panelProperties)) + moreObjects) +
                                 Element("HOModi", Element("TPanel", WordList(withFirstStrike) + PictureList())) +
                                 more);
}

void WriteGameUIData(const GameDataFolder & data)
{
    // The font covers the printable ASCII characters, which include every character the texts
    // above use.
    WriteFixedFont(data, "gfx/fonts/Fixed", PrintableAscii());
    // Pictures are written as BMP files filled with one colour, so each reads as a single flat
    // colour.
    data.Write("gfx/strike.bmp", BmpBytes(*MakeFilled(100, 4, Color(255, 255, 255, 255))));
    data.Write("gfx/board.bmp", BmpBytes(*MakeFilled(400, 200, Color(60, 40, 20, 255))));
    data.Write("gfx/bar.bmp", BmpBytes(*MakeFilled(200, 20, Color(0, 0, 255, 255))));
    data.Write("gfx/star.bmp", BmpBytes(*MakeFilled(20, 20, Color(255, 255, 0, 255))));
    // The XML names gfx/toolbutton and gfx/buybutton, yet the files carry _s and _g suffixes; only
    // toolbutton_s, buybutton_s and buybutton_g are written.
    data.Write("gfx/toolbutton_s.bmp", BmpBytes(*MakeFilled(50, 30, Color(0, 160, 0, 255))));
    data.Write("gfx/buybutton_s.bmp", BmpBytes(*MakeFilled(50, 20, Color(160, 0, 0, 255))));
    data.Write("gfx/buybutton_g.bmp", BmpBytes(*MakeFilled(50, 20, Color(90, 90, 90, 255))));
    data.Write("gfx/tools/icons.bmp", BmpBytes(*MakeFilled(32, 32, Color(0, 0, 200, 255))));
    data.Write("gfx/tools/states.bmp", BmpBytes(*MakeFilled(20, 20, Color(200, 200, 0, 255))));
    // The spark effect is one emitter named spark in a pyro file.
    data.Write("gfx/effects/spark.pyro", PyroFile(EffectEmitter("spark", {"rate 20", "duration 0", "life 1 1"})));
    // The divider text goes in xml/text_framework, apart from the project texts that
    // GameUITextsXml gives.
    data.Write("xml/text_framework.xml", TextDocument("<PointsDivider><EN>,</EN></PointsDivider>"));
    // Set last, after every file is written; all text entries above are keyed EN.
    ResourceLoader::Instance().SetLanguageId("EN");
}

} // namespace zyn::test
