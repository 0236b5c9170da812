/*
 * Builds the XML descriptions of the remark bubble and the location picker, the ImageMagick
 * drawing arguments that tests compare screenshots with, and the data files that remarks read. The
 * XML helpers nest: RemarkBubbleXml wraps RemarkUIXml in GameUI, and SelectLocationXml wraps
 * SelectLocationPopupXml in Popups. WriteRemarkResources writes the texts, makes every picture in
 * one ImageMagick run, writes both fonts and then sets English as the loader's language.
 */
#include "support/RemarkData.h"

#include "engine/resources/ResourceLoader.h"

#include "support/OutsideTools.h"
#include "support/TestPictures.h"


namespace zyn::test {
std::string RemarkBubbleXml()
{
    return "<GameUI>" + RemarkUIXml() + "</GameUI>";
}

std::string RemarkUIXml()
{
    return std::string("<RemarkUI>"
                       "<Width>400</Width><Height>200</Height><Position>center</Position><Center>center</Center>"
                       "<BackgroundColor>E6D2A0</BackgroundColor>"
                       "<CadiAppearEvent>remark_appear</CadiAppearEvent><OffsetBottom>30</OffsetBottom>"
                       "<Placeholder><Face><Position>left 10, top 10</Position></Face></Placeholder>"
                       "<TObjects><TText><Message><Source>gfx/fonts/Fixed</Source><WordWrap>0</WordWrap>"
                       "<Position>left 60, top 10</Position><Width>330</Width><Height>20</Height></Message>"
                       "</TText></TObjects>"
                       "</RemarkUI>");
}

std::string SelectLocationXml(int entriesCount, const std::string & offsetEntries, bool withCancel)
{
    return "<Popups>" + SelectLocationPopupXml(entriesCount, offsetEntries, withCancel) + "</Popups>";
}

std::string SelectLocationPopupXml(int entriesCount, const std::string & offsetEntries, bool withCancel)
{
    // OffsetEntries is present only for a non-empty offsetEntries and Cancel only with withCancel;
    // OK, both scroll buttons, the slider, the check box and the text are always there.
    return "<SelectLocation>"
           "<Width>400</Width><Height>400</Height><Position>center</Position><Center>center</Center>"
           "<EntriesCount>" +
           std::to_string(entriesCount) + "</EntriesCount>" +
           (offsetEntries.empty() ? std::string() : "<OffsetEntries>" + offsetEntries + "</OffsetEntries>") +
           "<TObjects>"
           "<TCheckBox><Entry><Source>gfx/entry</Source><Position>abs 10, abs 10</Position></Entry></TCheckBox>"
           "<TText><Entry><Source>gfx/fonts/Fixed</Source><WordWrap>0</WordWrap><Position>abs 40, abs 10</Position>"
           "<Width>200</Width><Height>20</Height></Entry></TText>"
           "<TButton>"
           "<OK><Source>gfx/buttons/ok</Source><Position>abs 10, abs 360</Position></OK>" +
           (withCancel ? "<Cancel><Source>gfx/buttons/cancel</Source><Position>abs 100, abs 360</Position></Cancel>"
                       : "") +
           "<ScrollUp><Source>gfx/buttons/up</Source><Position>abs 300, abs 10</Position></ScrollUp>"
           "<ScrollDown><Source>gfx/buttons/down</Source><Position>abs 300, abs 300</Position></ScrollDown>"
           "</TButton>"
           "<TSlider><Slider><Source>gfx/thumb</Source><Position>abs 300, abs 60</Position>"
           "<Width>20</Width><Height>200</Height></Slider></TSlider>"
           "</TObjects></SelectLocation>";
}

std::string RectangleDrawing(const std::string & colour, int left, int top, int width, int height)
{
    // The far corner is inclusive, so width and height lose one: left 10, top 20, width 40, height
    // 40 gives "rectangle 10,20 49,59".
    return " -fill '" + colour + "' -draw 'rectangle " + std::to_string(left) + "," + std::to_string(top) + " " +
           std::to_string(left + width - 1) + "," + std::to_string(top + height - 1) + "'";
}

std::string BubbleDrawing(int left, int top, const std::string & text)
{
    // For left 0, top 0 and text "ab": bubble 0,0 to 399,59, face 10,10 to 49,49, letter blocks at
    // x 60..67 and 70..77, both at y 10..29.
    std::string drawing = RectangleDrawing(c_BubbleColour, left, top, 400, 60);
    drawing += RectangleDrawing(c_FaceColour, left + 10, top + 10, 40, 40);
    // Counts bytes of text, so a character of several bytes yields several blocks.
    for (std::size_t k = 0; k < text.size(); ++k) {
        drawing += RectangleDrawing("white", left + 60 + 10 * static_cast<int>(k), top + 10, 8, 20);
    }
    return drawing;
}

std::string RemarkText(const std::string & name, const std::string & text)
{
    return "<" + name + "><EN>" + text + "</EN></" + name + ">";
}

void WriteRemarkResources(const GameDataFolder & data, const std::string & remarksBody)
{
    // The texts go in first; the pictures and fonts follow under GameData/gfx.
    data.Write("xml/text_project.xml", TextDocument("<Remarks>" + remarksBody + "</Remarks>"));
    const std::string gfx = data.Path() + "/GameData/gfx/";
    // mkdir -p makes the story and buttons folders, and convert runs only if that succeeds,
    // writing every picture appended below in one process.
    std::string command = "mkdir -p " + QuoteForShell(gfx + "project/game/story") + " " + QuoteForShell(gfx + "buttons") +
                          " && convert";
    command += ImageMagickPicture("40x40", c_FaceColour, gfx + "project/game/story/face1.png");
    command += ImageMagickPicture("20x20", "rgb(90,90,90)", gfx + "entry_false_s.png");
    command += ImageMagickPicture("20x20", "rgb(0,200,200)", gfx + "entry_true_s.png");
    command += ImageMagickPicture("20x20", "rgb(200,0,0)", gfx + "thumb_s.png");
    // Four buttons times three suffixes give twelve 80 x 30 pictures of the same colour.
    for (const char * button : {"ok", "cancel", "up", "down"}) {
        for (const char * state : {"_s", "_m", "_p"}) {
            command += ImageMagickPicture("80x30", "rgb(0,160,0)", gfx + "buttons/" + button + state + ".png");
        }
    }
    // The closing xc:none null: gives convert a last image and discards it, writing no file of its
    // own.
    command += " xc:none null:";
    RunImageMagick(command);
    WriteFixedFont(data, "gfx/fonts/Fixed", PrintableAscii());
    WriteFixedFont(data, "gfx/fonts/Wide", PrintableAscii());
    // Matches the EN elements that RemarkText writes.
    ResourceLoader::Instance().SetLanguageId("EN");
}

} // namespace zyn::test
