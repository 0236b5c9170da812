/*
 * Fills a game data folder with the standard screens' data: the two framework texts copied from
 * the test data tree, then pictures drawn by ImageMagick in two chained shell commands, a fixed
 * font over printable ASCII, and English set on the resource loader. The fixture's constructor
 * runs WriteStandardScreenData on its own folder. Edit then rewrites one file of that folder in
 * place and clears the resource loader's cache, so that the next read sees the change.
 */
#include "support/StandardScreenData.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/StringUtils.h"

#include "support/OutsideTools.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"

#include <utility>

namespace zyn::test {
namespace {

// Ends in a slash, so each relative name of c_Texts appends straight onto it and the same name
// serves as the target inside the data folder.
const std::string c_Source = VELMO_TEST_DATA_DIR "/game/";
const char * const c_Texts[] = {"xml/framework.xml", "xml/text_framework.xml"};

} // namespace

StandardScreenData::StandardScreenData()
{
    WriteStandardScreenData(data);
}

void WriteStandardScreenData(const GameDataFolder & data)
{
    for (const char * text : c_Texts) {
        data.Write(text, ReadFileBytes(c_Source + text));
    }
    WriteStandardScreenPictures(data);
}

void WriteStandardScreenPictures(const GameDataFolder & data)
{
    const std::string gfx = data.Path() + "/GameData/gfx/";
    // The folders are made before convert writes into them; with && the convert run starts only
    // once mkdir has succeeded.
    std::string command = "mkdir -p " + QuoteForShell(gfx + "message") + " " + QuoteForShell(gfx + "buttons") + " " +
                          QuoteForShell(gfx + "loading") + " " + QuoteForShell(gfx + "crash") + " && convert";
    command += ImageMagickPicture("400x300", "rgb(40,40,90)", gfx + "message/top.png");
    command += ImageMagickPicture("400x16", "rgb(90,40,40)", gfx + "message/bottom.png");
    const struct {
        const char * name;
        const char * colour;
    } buttons[] = {{"ok", "rgb(0,160,0)"}, {"yes", "rgb(0,0,200)"}, {"no", "rgb(200,0,0)"}, {"cancel", "rgb(200,200,0)"}};
    for (const auto & button : buttons) {
        // Three pictures per button, one per state suffix, so the four buttons give twelve files.
        for (const char * state : {"_s", "_m", "_p"}) {
            command += ImageMagickPicture("80x30", button.colour, gfx + "buttons/" + button.name + state + ".png");
        }
    }
    command += ImageMagickPicture("20x20", "rgb(90,90,90)", gfx + "entry_false_s.png");
    command += ImageMagickPicture("20x20", "rgb(0,200,200)", gfx + "entry_true_s.png");
    command += ImageMagickPicture("100x100", "rgb(60,60,60)", gfx + "loading/empty.png");
    command += ImageMagickPicture("100x100", "rgb(250,160,0)", gfx + "loading/full.png");
    command += ImageMagickPicture("300x20", "rgb(60,60,60)", gfx + "crash/track.png");
    command += ImageMagickPicture("40x20", "rgb(0,200,200)", gfx + "crash/block.png");
    // convert takes its last argument as the output; ending on a transparent canvas sent to null:
    // discards that output.
    command += " xc:none null:";
    command += " && mkdir -p " + QuoteForShell(gfx + "dropdown") + " " + QuoteForShell(gfx + "flags") + " && convert";
    command += ImageMagickPicture("300x30", "rgb(220,220,220)", gfx + "dropdown/row_light.png");
    command += ImageMagickPicture("300x30", "rgb(70,70,70)", gfx + "dropdown/row_dark.png");
    command += ImageMagickPicture("300x30", "rgb(150,40,40)", gfx + "dropdown/row_bottom.png");
    for (const auto & flag : {std::make_pair("EN", "rgb(0,0,160)"), std::make_pair("DE", "rgb(230,200,0)"),
                              std::make_pair("FR", "rgb(200,0,0)")}) {
        command += ImageMagickPicture("60x40", flag.second, gfx + "flags/flag_" + flag.first + ".png");
    }
    command += " xc:none null:";
    RunImageMagick(command);
    WriteFixedFont(data, "gfx/fonts/Fixed", PrintableAscii());
    // Set last, after every picture and the font are on disk, so each test built on this data
    // starts in English.
    ResourceLoader::Instance().SetLanguageId("EN");
}

void StandardScreenData::Edit(const std::string & relative, const std::string & from, const std::string & to) const
{
    const std::string path = data.Path() + "/GameData/" + relative;
    std::string text = ReadFileBytes(path);
    ReplaceAll(text, from, to);
    WriteFileBytes(path, text);
    // Without clearing, the loader could hand back what it cached from the old text.
    ResourceLoader::Instance().ClearCache();
}

} // namespace zyn::test
