#pragma once

#include "engine/screens/ScreenEventSink.h"
#include "engine/screens/ScreenManager.h"
#include "game/flow/GameState.h"

#include "support/ChooseBoxData.h"
#include "support/InGamePopupData.h"
#include "support/ScreenSetup.h"
#include "support/TestLocObjects.h"

#include <memory>
#include <string>
#include <vector>

namespace zyn::test {

// Ends the loop of every screen but one that starts one over the screen manager, noting the
// text of each message popup.
class PopupCloser : public ScreenEventSink {
public:
    void OnInitScreenLoop(Screen & screen, bool) override;
    // The screen under test, whose loop goes on.
    const Screen * keep = nullptr;
    std::vector<std::string> messages;
    int closed = 0;
};

// The choose-box game data on a screen setup of 800 x 600, a game state over its boxes, a
// screen manager whose popups close as soon as they open, and the sound cues heard.
class ChooseBoxScene {
public:
    explicit ChooseBoxScene(const ChooseBoxOptions & options = ChooseBoxOptions());
    ~ChooseBoxScene();
    ChooseBoxScene(const ChooseBoxScene &) = delete;
    ChooseBoxScene & operator=(const ChooseBoxScene &) = delete;

    // The cues started since the last call.
    std::vector<std::string> TakeCues();

    LocationDataFolder data;
    bool written;
    ScreenSetup setup;
    TestLocObjectFactory factory;
    RefCounterPtr<TarnelCore::GameState> state;
    RefCounterPtr<ScreenManager> manager;
    PopupCloser closer;

private:
    std::unique_ptr<CueRecorder> m_pCues;
    std::size_t m_Taken = 0;
};

} // namespace zyn::test
