#pragma once

#include "engine/sound/CadiSoundEngine.h"

#include "support/GameDataFolder.h"
#include "support/LocationData.h"

#include <string>
#include <vector>

namespace zyn::test {

// The colours that the popups of WriteInGamePopupData draw, for screenshots.
constexpr unsigned char c_TutorialGreen = 200;

// The tutorial popup's description "TutorialPopup" (200 units wide with a green top, the
// arrows "ArrowM0", "Arrow0M", "ArrowPP" disabled and the check box "DontShow"), and the
// pictures it shows.
std::string TutorialPopupXml();
void WriteTutorialPictures(const GameDataFolder & data);

// Writes into the data folder, in English, what the in-game popups read: the descriptions of
// the tutorial popup ("project/Screens/GameUI/TutorialPopup", 200 units wide with a green
// top, the arrows "ArrowM0", "Arrow0M", "ArrowPP" disabled and the check box "DontShow"), the
// loading text, the click penalty popup (its "Message" shows "Wait {n}") and the level solved
// popup (stars 1 and 2 with "Won" and "NotWon" texts, star 1 yellow, star 3 without them; a
// time bar 200 x 20), the tutorial texts "Tutorial/hello" and "Tutorial/other", the pictures
// and the fixed font, an empty framework document and "," between thousands. parameters goes into the project
// settings' root beside them (e.g. "<GameParameters>...</GameParameters>"), levelSolvedProperties
// into the level solved popup's "Properties".
void WriteInGamePopupData(LocationDataFolder & data, const std::string & parameters = std::string(),
                          const std::string & levelSolvedProperties = std::string());

// The pieces of WriteInGamePopupData, for games that describe more: the tutorial popup and
// the loading text (inside "Screens/GameUI"), the click penalty and level solved popups
// with the pause menu (its balance text "CoinBalanceValue"), the exit question and the pause
// popup (inside "Popups"), and the texts, pictures and font with English chosen.
std::string InGameUIDescriptionsXml();
std::string InGamePopupsXml(const std::string & levelSolvedProperties = std::string());
void WriteInGamePopupResources(LocationDataFolder & data);

// "xml/sfx.xml" with a cue of a short tone for each event.
void WriteSoundCatalogue(const GameDataFolder & data, const std::vector<std::string> & events,
                         float toneSeconds = 0.2f);

// Listens to a sound engine as a test asks it: each Poll notes the cues that have started since,
// in the engine's order.
class CueRecorder {
public:
    explicit CueRecorder(const CadiSoundEngine & engine) : m_Engine(engine) {}

    void Poll();
    // The events of the cues heard, oldest first, and of those heard that have stopped since,
    // in the order their stops were seen.
    std::vector<std::string> heard;
    std::vector<std::string> stopped;

private:
    const CadiSoundEngine & m_Engine;
    // Kept so that no new cue can take the place of one already heard.
    std::vector<RefCounterPtr<CadiSound>> m_Seen;
    std::vector<RefCounterPtr<CadiSound>> m_Running;
};

} // namespace zyn::test
