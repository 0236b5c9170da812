/*
 * Builds the front end's game data in two steps. First the other data writers write the shared
 * documents. Then their XML is edited as plain text: spans and opening tags are replaced to splice
 * in the interface, popups, parameters, cheats, trophies, window and title settings, extra screens
 * and looping sound cues. At the end the resource loader's cache is cleared, so later loads read
 * the edited files rather than cached ones.
 */
#include "support/FrontEndData.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/StringUtils.h"

#include "support/ChooseBoxData.h"
#include "support/GameUIData.h"
#include "support/InGamePopupData.h"
#include "support/RemarkData.h"
#include "support/StandardScreenData.h"
#include "support/TempFolder.h"
#include "support/TrophyData.h"
#include "support/TrophyScreenData.h"

#include <functional>
#include <stdexcept>

namespace zyn::test {
namespace {

// A credits screen with a background colour and a single close button near the bottom-left of the
// 800 x 600 window.
const char c_Credits[] = "<Credits><BackgroundColor>203040</BackgroundColor><TObjects><TButton>"
                         "<Close><Source>gfx/buttons/cancel</Source><Position>abs 20, abs 540</Position></Close>"
                         "</TButton></TObjects></Credits>";

// A centred 400 x 200 popup holding a caption, an edit line, and OK and Cancel buttons.
const char c_TextInputPopup[] =
    "<TextInputPopup><Width>400</Width><Height>200</Height><Position>center</Position><Center>center</Center>"
    "<TObjects><TText><Caption><Source>gfx/fonts/Fixed</Source><Position>abs 10, abs 10</Position>"
    "<Width>380</Width><Height>20</Height></Caption></TText>"
    "<TEdit><Edit><Source>gfx/fonts/Fixed</Source><Position>abs 10, abs 60</Position><Width>380</Width>"
    "<Height>20</Height></Edit></TEdit><TButton>"
    "<OK><Source>gfx/buttons/ok</Source><Position>abs 100, abs 150</Position></OK>"
    "<Cancel><Source>gfx/buttons/cancel</Source><Position>abs 220, abs 150</Position></Cancel>"
    "</TButton></TObjects></TextInputPopup>";

// Builds one trophy element for each id from 0 to c_FrontEndTrophies - 1. This is the same count
// used for the trophy texts and the room pictures.
std::string FrontEndTrophies()
{
    std::string trophies;
    for (int i = 0; i < c_FrontEndTrophies; ++i) {
        trophies += Trophy(TrophyId(i));
    }
    return trophies;
}

// The window is fixed at 800 x 600 and not fullscreen, GL rendering is on, and the main music is
// the second looping cue.
std::string Settings(const std::string & title)
{
    return "<DebugLog>true</DebugLog><GameTitle>" + title +
           "</GameTitle><Company>BrimTests</Company><Project>Brimlock</Project>"
           "<GameContext><Window><Fullscreen>false</Fullscreen><Resolutions><FixedModes>800x600</FixedModes>"
           "</Resolutions></Window><Renderer><UseGL>true</UseGL></Renderer></GameContext>"
           "<URLs><TellAFriendURL>http://brimlock.example/</TellAFriendURL></URLs>"
           "<TMusic><MainMusic>" + std::string(c_LoopingCues[1]) + "</MainMusic></TMusic>";
}

// The text between the first from and the first to after it, both included, becomes by.
void ReplaceSpan(std::string & text, const std::string & from, const std::string & to, const std::string & by)
{
    const std::size_t begin = text.find(from);
    // When from is absent, end stays npos, so a missing start and a missing end both throw.
    const std::size_t end = begin == std::string::npos ? begin : text.find(to, begin);
    if (end == std::string::npos) {
        throw std::runtime_error("the front end's game data has no " + from);
    }
    // Example: in "x<A>1</A>y", from "<A>" is at 1 and to "</A>" is at 5. The call replaces 5 + 4
    // - 1 = 8 characters, which leaves "x", then by, then "y".
    text.replace(begin, end + to.size() - begin, by);
}

void EditDocument(const LocationDataFolder & data, const std::string & relative,
                  const std::function<void(std::string &)> & edit)
{
    const std::string path = data.Path() + "/GameData/" + relative;
    std::string text = ReadFileBytes(path);
    edit(text);
    WriteFileBytes(path, text);
}

} // namespace

void WriteFrontEndData(LocationDataFolder & data, const std::string & title)
{
    // The in-game pictures first: the choose-box data writes the documents they share.
    WriteInGamePopupResources(data);
    WriteGameUIData(data);
    WriteChooseBoxData(data, ChooseBoxOptions());
    WriteStandardScreenPictures(data);
    WriteTrophyRoomPictures(data, c_FrontEndTrophies);
    EditDocument(data, "xml/project.xml", [](std::string & text) {
        // The whole GameUI span is replaced by the interface description, followed by the game
        // cache and the location effect mapping of glints to glow.
        ReplaceSpan(text, "<GameUI>", "</GameUI>",
                    GameUIScreenXml(true, std::string(), RemarkUIXml() + InGameUIDescriptionsXml()) +
                        "<Game><Cache/></Game><Location><Effects><AdviceEffectMapping><Glints>glow</Glints>"
                        "</AdviceEffectMapping></Effects></Location>");
        // Each opening tag is kept and the new elements go right after it, so the existing
        // children stay after them. Cheats and trophies are placed before the project's closing
        // tag.
        ReplaceAll(text, "<Popups>",
                   "<Popups>" + InGamePopupsXml() + "<GameAwardShade/>" + std::string(c_TextInputPopup));
        ReplaceAll(text, "<GameParameters>",
                   "<GameParameters><DefaultSearchObjectsAmount>3</DefaultSearchObjectsAmount>");
        ReplaceAll(text, "</project>",
                   "<Cheats><Enabled>true</Enabled></Cheats><Trophies>" + FrontEndTrophies() + "</Trophies></project>");
    });
    EditDocument(data, "xml/text_project.xml", [](std::string & text) {
        ReplaceAll(text, "</Texts>", TrophyTextsXml(c_FrontEndTrophies) + "</Texts>");
    });
    EditDocument(data, "xml/framework.xml", [&title](std::string & text) {
        ReplaceAll(text, "<framework>", "<framework>" + Settings(title));
        ReplaceAll(text, "<Screens>", "<Screens>" + std::string(c_Credits) + TrophyRoomXml());
    });
    EditDocument(data, "xml/text_framework.xml", [&title](std::string & text) {
        ReplaceAll(text, "<Common>",
                   "<GameTitle><EN>" + title + "</EN></GameTitle><Common><CheatInputCaption><EN>Cheat word</EN>"
                   "</CheatInputCaption>");
    });
    data.WriteDocument("xml/animations.xml", "<animations><ScreenAnimation><ScreenName>development/Screens/"
                                             "PopupTransition</ScreenName></ScreenAnimation></animations>");
    WriteSoundCatalogue(data, {"choose_menu", "location_locked", "location_unlocked", "get_coins", "spend_coins"});
    EditDocument(data, "xml/sfx.xml", [](std::string & text) {
        // Each pass inserts before the closing tag, so the looping cues follow the catalogue's own
        // cues in the order of c_LoopingCues.
        for (const char * cue : c_LoopingCues) {
            ReplaceAll(text, "</sfx>", std::string("<") + cue + "><File1>tone.ogg</File1><Loop>1</Loop></" + cue + "></sfx>");
        }
    });
    ResourceLoader::Instance().ClearCache();
}

} // namespace zyn::test
