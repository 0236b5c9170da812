/*
 * Puts the choose-box and choose-level screens on a test window and drives them. The constructor
 * writes the game data, chooses a real GL window or a recording setup, and builds the context, the
 * game state, the screen manager and the cue recorder, registering the PopupCloser. Open and
 * OpenLevels build screens over one shared tutorial template and show them; Frame then advances
 * the clocks and calculates the screen last shown, which Show must have set. The input helpers
 * fire synthetic events into the window. TakeCues returns only the cues heard since its last call.
 */
#include "support/ChooseBoxScene.h"

#include "engine/shell/KeyboardInput.h"
#include "engine/shell/MouseInput.h"
#include "engine/sound/GameSound.h"
#include "engine/standard_screens/MessageScreen.h"

namespace zyn::test {

// Called for every screen that starts a loop. The screen under test passes through; any other is
// counted, its message text noted, given one presented frame or made to close the game, and then
// its loop is ended.
void PopupCloser::OnInitScreenLoop(Screen & screen, bool)
{
    if (&screen == keep) {
        return;
    }
    if (const auto * message = dynamic_cast<const MessageScreen *>(&screen)) {
        messages.push_back(message->GetMessage().message);
    }
    ++closed;
    if (closeTheGame) {
        CloseTheGameIn(screen);
    } else {
        PresentFrameOf(screen);
    }
    screen.QuitScreenLoop();
}

ChooseBoxScene::ChooseBoxScene(const ChooseBoxOptions & options, bool realWindow)
{
    // The sound catalogue is read when the context is made.
    WriteChooseBoxData(data, options);
    // An early return leaves manager null, which IsReady reports and the destructor checks.
    if (realWindow) {
        display = std::make_unique<ExclusiveDisplay>();
        gl = std::make_unique<GLSetup>(PointT<int>(800, 600), false);
        if (!gl->IsReady()) {
            return;
        }
        context = new GameContext(*gl->renderer);
        context->RestartGameLoop();
    } else {
        setup = std::make_unique<ScreenSetup>();
        context = setup->context;
    }
    // The game state makes its location objects through the scene's factory.
    state = new TarnelCore::GameState(ProgressInfo::NoProgress(), factory);
    manager = new ScreenManager(*context, nullptr);
    m_pCues = std::make_unique<CueRecorder>(context->GetSound().CadiEngine());
    // The closer is registered only once the manager exists.
    manager->GetScreenEvents().AddSink(closer);
}

ChooseBoxScene::~ChooseBoxScene()
{
    // A constructor that returned early leaves no manager to unregister from.
    if (manager) {
        manager->GetScreenEvents().RemoveSink(closer);
        manager->ReleaseScreens();
    }
}

const Renderer & ChooseBoxScene::GetRenderer() const
{
    // gl exists only for a real window; otherwise the recording setup supplies the renderer.
    return gl ? static_cast<const Renderer &>(*gl->renderer) : *setup->renderer;
}

void ChooseBoxScene::EnterAt(const PointT<int> & point) const
{
    MouseInput & mouse = GetWindow().GetMouseInput();
    // Fires an enter only from outside, so repeated clicks send no second enter event. No buttons
    // are held on entry.
    if (!mouse.IsMouseInside()) {
        const bool released[MouseInput::c_ButtonCount] = {};
        mouse.FireMouseEnter(point, released);
    }
}

void ChooseBoxScene::ClickAt(const PointT<int> & point) const
{
    MouseInput & mouse = GetWindow().GetMouseInput();
    EnterAt(point);
    // The move comes before the press, so the press lands at point even when the pointer was
    // already inside.
    mouse.FireMouseMove(point);
    mouse.FireMouseButtonDown(e_MouseButton::Left);
    mouse.FireMouseButtonUp(e_MouseButton::Left);
}

void ChooseBoxScene::Press(e_Key key, const std::vector<e_Key> & held) const
{
    KeyboardInput & keyboard = GetWindow().GetKeyboardInput();
    // Held keys go down first and up last, both in the given order. For example, Press(A, {Shift})
    // gives Shift down, A down, A up, Shift up.
    for (const e_Key down : held) {
        keyboard.FireKeyDown(down, false);
    }
    keyboard.FireKeyDown(key, false);
    keyboard.FireKeyUp(key);
    for (const e_Key down : held) {
        keyboard.FireKeyUp(down);
    }
}

void ChooseBoxScene::MakeTutorialTemplate()
{
    // Made once and shared by both screens.
    if (!tutorialTemplate) {
        tutorialTemplate = new TarnelCore::TutorialPopup(*context, ProgressInfo::NoProgress(),
                                                         XmlPath("project/Screens/GameUI/TutorialPopup"));
    }
}

void ChooseBoxScene::Show(TModalScreen & shown)
{
    m_pShown = &shown;
    // keep is set before showing, so the closer leaves this screen's own loop running.
    closer.keep = &shown;
    manager->ShowMainScreen(shown, false, 0.0);
    // Transitions finish before the loop starts.
    manager->WaitTransitionsEnd();
    shown.InitScreenLoop(false);
}

Brim::BrimChooseBoxScreen & ChooseBoxScene::Open()
{
    MakeTutorialTemplate();
    // Each call builds a new choose-box screen, while OpenLevels reuses its screen.
    screen = new Brim::BrimChooseBoxScreen(tutorialTemplate.Get(), *manager, state.Get(), ProgressInfo::NoProgress());
    Show(*screen);
    return *screen;
}

Brim::BrimChooseLevelScreen & ChooseBoxScene::OpenLevels()
{
    MakeTutorialTemplate();
    if (!levelScreen) {
        levelScreen = new Brim::BrimChooseLevelScreen(tutorialTemplate.Get(), *manager, state.Get(), ProgressInfo::NoProgress());
    }
    // Brought up to date on every call.
    levelScreen->Update(ProgressInfo::NoProgress());
    Show(*levelScreen);
    return *levelScreen;
}

void ChooseBoxScene::Frame(float dt) const
{
    AdvanceClocks(dt);
    // Needs Open or OpenLevels first, which set m_pShown.
    m_pShown->CalcScene();
}

std::vector<std::string> ChooseBoxScene::TakeCues()
{
    m_pCues->Poll();
    // Slices off the cues already returned; m_Taken then marks the new end.
    const std::vector<std::string> cues(m_pCues->heard.begin() + static_cast<long>(m_Taken), m_pCues->heard.end());
    m_Taken = m_pCues->heard.size();
    return cues;
}

} // namespace zyn::test
