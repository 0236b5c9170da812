#pragma once

#include "engine/screens/GameContext.h"
#include "frontend/BrimChooseBoxScreen.h"
#include "frontend/BrimChooseLevelScreen.h"
#include "game/ui/TutorialPopup.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/screens/ScreenManager.h"
#include "engine/tobjects/TObjectList.h"
#include "game/flow/GameState.h"

#include "support/ChooseBoxData.h"
#include "support/ExclusiveDisplay.h"
#include "support/GLSetup.h"
#include "support/InGamePopupData.h"
#include "support/ScreenSetup.h"
#include "support/TestLocObjects.h"

#include <memory>
#include <string>
#include <vector>

namespace zyn::test {

// The object of the screen's list with that name and type; throws when there is none.
template <class T>
T & ObjectOf(const TScreen & screen, const std::string & name)
{
    RefCounterPtr<T> object;
    screen.GetObjects().GetTypedObject(name, object);
    return *object;
}

// Ends the loop of every screen but one that starts one over the screen manager, after one
// presented frame that shows it, noting the text of each message popup.
class PopupCloser : public ScreenEventSink {
public:
    void OnInitScreenLoop(Screen & screen, bool) override;
    // The screen under test, whose loop goes on.
    const Screen * keep = nullptr;
    // When set, the game closes in the popup's first frame instead (CloseTheGameIn).
    bool closeTheGame = false;
    std::vector<std::string> messages;
    int closed = 0;
};

// The choose-box game data on an 800 x 600 window, a game state over its boxes, a screen
// manager whose popups close as soon as they open, and the sound cues heard. The window is a
// recording one, or a real one of the test run's X server under the OpenGL renderer.
class ChooseBoxScene {
public:
    explicit ChooseBoxScene(const ChooseBoxOptions & options = ChooseBoxOptions(), bool realWindow = false);
    ~ChooseBoxScene();
    ChooseBoxScene(const ChooseBoxScene &) = delete;
    ChooseBoxScene & operator=(const ChooseBoxScene &) = delete;

    // False when a real window was asked for and no GL context could be made.
    bool IsReady() const { return static_cast<bool>(manager); }
    Window & GetWindow() const { return gl ? *gl->window : *setup->window; }
    const Renderer & GetRenderer() const;
    void AdvanceClocks(float dt) const { test::AdvanceClocks(GetRenderer(), dt); }
    // The pointer enters the window at the point, unless it is inside.
    void EnterAt(const PointT<int> & point) const;
    // A press and release of the left button at the window point.
    void ClickAt(const PointT<int> & point) const;
    // A press and release of the key, with the keys held given held down meanwhile.
    void Press(e_Key key, const std::vector<e_Key> & held = {}) const;
    // The cues started since the last call.
    std::vector<std::string> TakeCues();
    // Builds the screen over the tutorial template of the game's interface, shows it as the
    // main screen and starts its loop.
    Brim::BrimChooseBoxScreen & Open();
    // Builds the choose-level screen at the first call and, at every call, brings it up to
    // date for the current box, shows it as the main screen and starts its loop.
    Brim::BrimChooseLevelScreen & OpenLevels();
    // One frame of dt seconds of the screen last opened.
    void Frame(float dt) const;

    LocationDataFolder data;
    std::unique_ptr<ExclusiveDisplay> display;
    std::unique_ptr<GLSetup> gl;
    std::unique_ptr<ScreenSetup> setup;
    RefCounterPtr<GameContext> context;
    TestLocObjectFactory factory;
    RefCounterPtr<TarnelCore::GameState> state;
    RefCounterPtr<ScreenManager> manager;
    PopupCloser closer;
    RefCounterPtr<TarnelCore::TutorialPopup> tutorialTemplate;
    RefCounterPtr<Brim::BrimChooseBoxScreen> screen;
    RefCounterPtr<Brim::BrimChooseLevelScreen> levelScreen;

private:
    void MakeTutorialTemplate();
    void Show(TModalScreen & shown);

    std::unique_ptr<CueRecorder> m_pCues;
    TModalScreen * m_pShown = nullptr;
    std::size_t m_Taken = 0;
};

} // namespace zyn::test
