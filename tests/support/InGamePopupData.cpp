/*
 * Writes what the in-game popups load: the project descriptions, English texts, BMP pictures and a
 * fixed font. It also provides CueRecorder, which follows a sound engine's running cues between
 * polls. The XML is put together as strings. TextObject gives every text the same font and a 190 x
 * 20 box, and Arrow gives a disabled arrow picture. WriteInGamePopupData puts
 * InGameUIDescriptionsXml under Screens/GameUI and InGamePopupsXml under Popups.
 * WriteInGamePopupResources then writes the files those descriptions name.
 */
#include "support/InGamePopupData.h"

#include "engine/resources/ResourceLoader.h"

#include "support/OggBytes.h"
#include "support/TestPictures.h"

#include <algorithm>

namespace zyn::test {
namespace {

// The font shared by every text object and by the loading text. Its Source must match the path
// that WriteInGamePopupResources passes to WriteFixedFont.
const char c_Font[] = "<Source>gfx/fonts/Fixed</Source><WordWrap>0</WordWrap>";

// The element is named after the object, and extra, such as a TextId or Color, comes after the
// fixed size.
std::string TextObject(const std::string & name, const std::string & position, const std::string & extra = std::string())
{
    return "<" + name + ">" + c_Font + "<Position>" + position + "</Position><Width>190</Width><Height>20</Height>" +
           extra + "</" + name + ">";
}

// All arrows read gfx/arrow and sit at left 0, top 0.
std::string Arrow(const std::string & name)
{
    return "<" + name + "><Source>gfx/arrow</Source><Enabled>0</Enabled><Position>left 0, top 0</Position></" + name +
           ">";
}

} // namespace

// The check box's Source is gfx/entry, while the pictures written for it are gfx/entry_false_s and
// gfx/entry_true_s.
std::string TutorialPopupXml()
{
    return "<TutorialPopup><Width>200</Width><Height>100</Height><SourceTop>gfx/tutorial</SourceTop>"
           "<OffsetBottom>10</OffsetBottom><CloseOnOutsideClick>0</CloseOnOutsideClick><TObjects>"
           "<TText>" + TextObject("Message", "center 0, top 10", "<Center>0.5, 0</Center>") + "</TText>"
           "<TImage>" + Arrow("ArrowM0") + Arrow("Arrow0M") + Arrow("ArrowPP") + "</TImage>"
           "<TCheckBox><DontShow><Source>gfx/entry</Source><Position>left 170, top 5</Position></DontShow></TCheckBox>"
           "</TObjects></TutorialPopup>";
}

// The picture sizes match the descriptions: 200 x 100 for the popup's top, 10 x 10 for the arrows,
// and 20 x 20 for both check box states.
void WriteTutorialPictures(const GameDataFolder & data)
{
    data.Write("gfx/tutorial.bmp", BmpBytes(*MakeFilled(200, 100, Color(0, c_TutorialGreen, 0, 255))));
    data.Write("gfx/arrow.bmp", BmpBytes(*MakeFilled(10, 10, Color(255, 0, 0, 255))));
    for (const char * state : {"entry_false_s", "entry_true_s"}) {
        data.Write(std::string("gfx/") + state + ".bmp", BmpBytes(*MakeFilled(20, 20, Color(90, 90, 90, 255))));
    }
}

namespace {

// The message's TextId points at Popups/ClickPenalty/Message, whose English text in c_Texts is
// "Wait {n}".
std::string PenaltyDescription()
{
    return "<ClickPenalty><Width>200</Width><Height>40</Height><Position>center</Position><Center>center</Center>"
           "<TObjects><TText>" + TextObject("Message", "left 5, top 10", "<TextId>Popups/ClickPenalty/Message</TextId>") +
           "</TText></TObjects></ClickPenalty>";
}

// The star rows lie below the four bonus lines at 100 + 25 * n, where star[0] - '0' turns the
// digit into n: star 1 at top 125, star 2 at 150 and star 3 at 175. Only star 1 gets the yellow
// Color.
std::string LevelSolvedDescription(const std::string & properties)
{
    std::string texts = TextObject("Bonus", "left 5, top 5", "<TextId>project/Popups/LevelSolved/Bonus</TextId>") +
                        TextObject("BonusValue", "left 5, top 30") + TextObject("FinalScore", "left 5, top 55") +
                        TextObject("FinalScoreValue", "left 5, top 80");
    for (const char * star : {"1", "2", "3"}) {
        const std::string extra = std::string("<TextId>Popups/LevelSolved/Star") + star + "</TextId>" +
                                  (std::string(star) == "1" ? "<Color>FFFF00</Color>" : "");
        texts += TextObject(std::string("Star") + star, "left 5, top " + std::to_string(100 + 25 * (star[0] - '0')), extra);
    }
    return "<LevelSolved><Width>400</Width><Height>300</Height><Position>center</Position><Center>center</Center>"
           "<Properties>" + properties + "</Properties><TObjects><TText>" + texts + "</TText><TImage>"
           "<TimeProgressBarFull><Source>gfx/bar</Source><Position>left 5, top 250</Position></TimeProgressBarFull>"
           "<StarPicture1><Source>gfx/arrow</Source></StarPicture1><StarWordList1><Source>gfx/arrow</Source></StarWordList1>"
           "</TImage><TButton><NextLevel><Source>gfx/arrow</Source><Position>left 300, top 250</Position></NextLevel></TButton>"
           "</TObjects></LevelSolved>";
}

// TextDocument wraps these entries. Their element paths are what the TextIds name, for example
// Popups/ClickPenalty/Message.
const char c_Texts[] =
    "<Tutorial><hello><EN>Hello</EN></hello><other><EN>Other</EN></other></Tutorial>"
    "<Popups><ClickPenalty><Message><EN>Wait {n}</EN></Message></ClickPenalty>"
    "<LevelSolved><Bonus><StarBonus><EN>Stars</EN></StarBonus><ObjectsBonus><EN>Objects</EN></ObjectsBonus>"
    "<TimeBonus><EN>Time</EN></TimeBonus><AchievementsBonus><EN>Awards</EN></AchievementsBonus></Bonus>"
    "<Star1Won><EN>Star one</EN></Star1Won><Star1NotWon><EN>No star one</EN></Star1NotWon>"
    "<Star2Won><EN>Star two</EN></Star2Won><Star2NotWon><EN>No star two</EN></Star2NotWon></LevelSolved></Popups>";

} // namespace

// The loading text is given literally through Text rather than through a TextId.
std::string InGameUIDescriptionsXml()
{
    return TutorialPopupXml() + "<LoadingText>" + c_Font +
           "<Text>Loading</Text><Position>left 10, top 10</Position><Width>100</Width><Height>20</Height></LoadingText>";
}

// The pause menu holds only the balance text, and the exit and pause popups carry only a size.
std::string InGamePopupsXml(const std::string & levelSolvedProperties)
{
    return PenaltyDescription() + LevelSolvedDescription(levelSolvedProperties) +
           "<PauseMenu><Width>200</Width><Height>200</Height><Position>center</Position><Center>center</Center>"
           "<TObjects><TText>" + TextObject("CoinBalanceValue", "left 5, top 5") + "</TText></TObjects></PauseMenu>"
           "<GameExit><Width>200</Width><Height>100</Height></GameExit><Pause><Width>200</Width><Height>100</Height></Pause>";
}

void WriteInGamePopupResources(LocationDataFolder & data)
{
    data.WriteDocument("xml/framework.xml", "<framework/>");
    data.WriteDocument("xml/text_project.xml", TextDocument(c_Texts));
    data.WriteDocument("xml/text_framework.xml", TextDocument("<PointsDivider><EN>,</EN></PointsDivider>"));
    WriteTutorialPictures(data);
    data.Write("gfx/bar.bmp", BmpBytes(*MakeFilled(200, 20, Color(0, 0, 255, 255))));
    WriteFixedFont(data, "gfx/fonts/Fixed", PrintableAscii());
    // The language is set on the ResourceLoader singleton, so it stays EN for everything loaded
    // later in the same process.
    ResourceLoader::Instance().SetLanguageId("EN");
}

void WriteInGamePopupData(LocationDataFolder & data, const std::string & parameters,
                          const std::string & levelSolvedProperties)
{
    // parameters is appended after the Popups element, inside the project root.
    data.WriteProjectSettings("<Screens><GameUI>" + InGameUIDescriptionsXml() + "</GameUI></Screens><Popups>" +
                              InGamePopupsXml(levelSolvedProperties) + "</Popups>" + parameters);
    WriteInGamePopupResources(data);
}

// One tone file serves every event, and each event element names it as File1. An empty list gives
// an empty sfx catalogue, and a repeated event gives two elements of that name.
void WriteSoundCatalogue(const GameDataFolder & data, const std::vector<std::string> & events, float toneSeconds)
{
    const std::vector<unsigned char> tone = EncodeOggTone(toneSeconds, 440.0f, 8000);
    data.Write("sfx/tone.ogg", std::string(tone.begin(), tone.end()));
    std::string catalogue = "<sfx>";
    for (const std::string & event : events) {
        catalogue += "<" + event + "><File1>tone.ogg</File1></" + event + ">";
    }
    data.Write("xml/sfx.xml", catalogue + "</sfx>");
}

// Cues are matched with std::find, that is, by the == of RefCounterPtr. For example, a first poll
// with {A} running gives heard [A]. A second poll with {B} running gives stopped [A] and heard [A,
// B]. A cue that starts and ends between two polls is never seen.
void CueRecorder::Poll()
{
    const auto running = m_Engine.GetRunningSounds();
    // The stops must be found before m_Running is replaced, because it is the only record of the
    // previous poll.
    for (const RefCounterPtr<CadiSound> & cue : m_Running) {
        if (std::find(running.begin(), running.end(), cue) == running.end()) {
            stopped.push_back(cue->GetEvent());
        }
    }
    m_Running.assign(running.begin(), running.end());
    for (const RefCounterPtr<CadiSound> & cue : running) {
        if (std::find(m_Seen.begin(), m_Seen.end(), cue) == m_Seen.end()) {
            m_Seen.push_back(cue);
            heard.push_back(cue->GetEvent());
        }
    }
}

} // namespace zyn::test
