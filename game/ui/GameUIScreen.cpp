/*
 * Builds and runs the interface drawn over a location: search panels, the UI panel with its score,
 * a bonus coin, pause, exit and click-penalty popups, remarks, tutorials, awards and cheats. The
 * tools-only constructor has no loop, popups or event sinks. The play constructor builds
 * everything and subscribes to the location relay, remark, game state and trophy list; the
 * destructor undoes this only when a loop is set. SetHOCollector picks the panel matching the
 * collector's task type and resets per-task state. CalcScene advances panels, score, penalty,
 * coin, tutorials, expert warning and special-search indicator each frame.
 */
#include "game/ui/GameUIScreen.h"

#include "engine/controls/TButton.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/sprites/AnimateTraveling.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/resources/TextFormat.h"
#include "engine/runtime/ApplicationStatistics.h"
#include "engine/runtime/Random.h"
#include "engine/screens/ScreenManager.h"
#include "engine/screens/TModalScreen.h"
#include "engine/screens/TScreenSettings.h"
#include "engine/tobjects/TFlyingText.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TPanel.h"
#include "engine/tobjects/TText.h"
#include "engine/tobjects/Tooltip.h"
#include "game/flow/GameScreenLoopController.h"
#include "game/flow/GameState.h"
#include "game/locations/LevelGameState.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocPassage.h"
#include "game/locations/Location.h"
#include "game/locations/LocationEventRecords.h"
#include "game/locations/effects/LocHintEffect.h"
#include "game/locations/screen/LocationScreen.h"
#include "game/search/GameStar.h"
#include "game/search/GameStarExpertTime.h"
#include "game/search/HOCollector.h"
#include "game/search/HOTask.h"
#include "game/search/PictureListHOPanel.h"
#include "game/search/WordListHOPanel.h"
#include "game/services/DefaultUIBinding.h"
#include "game/services/PositionBindingTObject.h"
#include "game/ui/ArgbColor.h"
#include "game/ui/ClickPenaltyPopup.h"
#include "game/ui/GameCheat.h"
#include "game/ui/GameCheatList.h"
#include "game/ui/GameUIAwards.h"
#include "game/ui/GameUIIntroTutorials.h"
#include "game/ui/GameUIToolEffects.h"
#include "game/ui/LevelSolvedPopup.h"
#include "game/ui/PlayCue.h"
#include "game/ui/Remark.h"
#include "game/ui/TutorialPopup.h"
#include "game/ui/UIPanel.h"
#include "game/ui/UnreachableSearchObjects.h"

#include <algorithm>
#include <utility>

namespace TarnelCore {
namespace {

const char c_ScreenPath[] = "project/Screens/GameUI";
const char c_LevelSolvedPath[] = "project/Popups/LevelSolved";
const char c_PauseMenuPath[] = "project/Popups/PauseMenu";
const char c_ExitQuestionPath[] = "project/Popups/GameExit";
const char c_PausePath[] = "project/Popups/Pause";
// The pause darkening uses this shade slot and this render layer of the location screen.
const int c_PauseShadeSlot = 1;
const int c_PauseShadeRenderLayer = 5;
const char c_TutorialPath[] = "project/Screens/GameUI/TutorialPopup";
const char c_NavigateEvent[] = "Game navigate";
const char c_PenaltyBlock[] = "penalty";
const char c_RemarkBlock[] = "remark";
// The bonus coin bobs 15 units down and back at 30 units a second.
const float c_CoinBobSpeed = 30.0f;
const zyn::PointT<float> c_CoinBob(0.0f, 15.0f);

// The buttons that end the game screen's loop, with their codes.
const std::pair<const char *, e_LoopCode> c_LoopButtons[] = {
    {"Settings", LoopSettings},         {"Instructions", LoopInstructions}, {"MainMenu", LoopMainMenu},
    {"Restart", LoopRestart},           {"CloseProgram", LoopCloseProgram}, {"ChooseBox", LoopChooseBox},
    {"ChooseLevel", LoopChooseLevel},   {"SkipLevel", LoopSkipLevel},
};

struct PauseCommand {
    const char * name;
    e_LoopCode code;
    const char * parameter;
};

// The pause menu's commands that end the loop, with the statistics parameter sent first.
const PauseCommand c_PauseCommands[] = {
    {"Settings", LoopSettings, "Settings"},
    {"Instructions", LoopInstructions, "Instructions"},
    {"MainMenu", LoopMainMenu, "Main menu"},
    {"Restart", LoopRestart, "Restart level"},
    {"SkipLevel", LoopSkipLevel, "Skip level"},
    {"ChooseLevel", LoopChooseLevel, "Choose level"},
    {"ChooseBox", LoopChooseBox, "Choose level box"},
};

// Every popup of this screen is read as a popup from its settings path.
zyn::TScreenSettings PopupSettings(const char * path)
{
    return zyn::TScreenSettings(zyn::XmlPath(path), zyn::e_TScreenType::Popup, nullptr);
}

// A step of building the screen of play, announced by its text.
zyn::ProgressInfo Step(const zyn::ProgressInfo & progress, float from, float to, const std::string & text)
{
    // The step's text is also set as the progress text, so that it is announced.
    zyn::ProgressInfo step = progress.GetSubProgress(from, to, text);
    step.SetProgressText(text);
    return step;
}

template <class Object>
zyn::RefCounterPtr<zyn::TObject> FindOptional(zyn::TObjectList & objects, const std::string & name)
{
    zyn::RefCounterPtr<Object> found;
    // A failed lookup yields null; every optional object is checked before use.
    if (!objects.FindTypedObjectDeep(name, found)) {
        return nullptr;
    }
    return found.Get();
}

void StartEmitter(zyn::TParticleEmitter & emitter)
{
    // The reset comes before emission is switched on, so each start begins from the emitter's
    // reset state.
    emitter.Reset();
    emitter.GetEmitter().SetEmitting(true);
}

void StopEmitter(zyn::TParticleEmitter * emitter)
{
    // Null is accepted because the emitters are optional objects of the layout.
    if (emitter) {
        emitter->GetEmitter().SetEmitting(false);
    }
}

} // namespace

// This is the tools-only screen, with no loop, no popups and no sinks. Awards get no level-solved
// popup and intro tutorials get no template, so neither ever shows anything.
GameUIScreen::GameUIScreen(GameState & gameState, zyn::ScreenManager & manager, zyn::ProgressInfo progress)
    : zyn::TScreen(manager.GetContext(), progress.GetSubProgress(0.0f, 0.8f, "TScreen"),
                   zyn::TScreenSettings(zyn::XmlPath(c_ScreenPath), zyn::e_TScreenType::Screen, nullptr)),
      m_GameState(gameState),
      m_Manager(manager),
      m_pAwards(new GameUIAwards(manager, gameState, nullptr)),
      m_pCheatList(new GameCheatList(*this)),
      m_pIntroTutorials(new GameUIIntroTutorials(manager, gameState, nullptr)),
      m_pToolEffects(new GameUIToolEffects(*this))
{
    // The panels take the last fifth of the progress, after the 0.8 given to the screen.
    BuildPanels(progress.GetSubProgress(0.8f, 0.9f, "WordListHOPanel"),
                progress.GetSubProgress(0.9f, 1.0f, "PictureListHOPanel"));
    ReadProperties();
}

GameUIScreen::GameUIScreen(GameState & gameState, zyn::ScreenManager & manager, GameScreenLoopController & loop,
                           zyn::ProgressInfo progress)
    : zyn::TScreen(manager.GetContext(), Step(progress, 0.0f, 0.65f, "TScreen"),
                   zyn::TScreenSettings(zyn::XmlPath(c_ScreenPath), zyn::e_TScreenType::Screen, nullptr)),
      m_GameState(gameState),
      m_Manager(manager),
      m_pLoop(&loop),
      m_pCheatList(new GameCheatList(*this)),
      m_pToolEffects(new GameUIToolEffects(*this))
{
    zyn::GameContext & context = manager.GetContext();
    // Everything is built in the progress order of its steps; the panels exist before BuildPanels,
    // which then only binds them.
    m_pRemark = new Remark(gameState, manager, *this, Step(progress, 0.65f, 0.8f, "Remark"));
    m_Panels.push_back(new WordListHOPanel(*this, Step(progress, 0.8f, 0.9f, "WordListHOPanel")));
    m_Panels.push_back(new PictureListHOPanel(*this, Step(progress, 0.9f, 0.93f, "PictureListHOPanel")));
    m_pPenaltyPopup = new ClickPenaltyPopup(context, Step(progress, 0.93f, 0.94f, "PenaltyPopup"));
    m_pPauseMenu = new zyn::TModalScreen(context, Step(progress, 0.94f, 0.96f, ""),
                                        PopupSettings(c_PauseMenuPath));
    m_pExitQuestion = new zyn::TModalScreen(context, Step(progress, 0.96f, 0.97f, ""),
                                           PopupSettings(c_ExitQuestionPath));
    // The awards helper holds the level-solved popup from now on.
    m_pAwards.reset(new GameUIAwards(manager, gameState,
                                    new LevelSolvedPopup(context, gameState, PopupSettings(c_LevelSolvedPath),
                                                         Step(progress, 0.97f, 0.98f, ""))));
    m_pTutorialTemplate = new TutorialPopup(context, Step(progress, 0.98f, 0.99f, ""),
                                           zyn::XmlPath(c_TutorialPath));
    m_pIntroTutorials.reset(new GameUIIntroTutorials(manager, gameState, m_pTutorialTemplate.Get()));
    // The cast names which event source the sink joins.
    static_cast<zyn::EventSourceT<LocationEventSink> &>(gameState.GetLocationRelay()).AddSink(*this);
    BuildPanels(zyn::ProgressInfo::NoProgress(), zyn::ProgressInfo::NoProgress());
    static_cast<zyn::EventSourceT<RemarkEventSink> &>(*m_pRemark).AddSink(*this);
    static_cast<zyn::EventSourceT<GameStateEventSink> &>(gameState).AddSink(*this);
    static_cast<zyn::EventSourceT<TrophyListEventSink> &>(gameState.GetTrophyList()).AddSink(*this);
    ReadProperties();
}

GameUIScreen::~GameUIScreen()
{
    // The collector goes first, which detaches its sink and the current panel before the rest is
    // torn down.
    SetHOCollector(nullptr);
    // Only the screen of play subscribed, so only it unsubscribes.
    if (m_pLoop) {
        static_cast<zyn::EventSourceT<LocationEventSink> &>(m_GameState.GetLocationRelay()).RemoveSink(*this);
        static_cast<zyn::EventSourceT<RemarkEventSink> &>(*m_pRemark).RemoveSink(*this);
        static_cast<zyn::EventSourceT<GameStateEventSink> &>(m_GameState).RemoveSink(*this);
        static_cast<zyn::EventSourceT<TrophyListEventSink> &>(m_GameState.GetTrophyList()).RemoveSink(*this);
    }
    GameToolManager & tools = m_GameState.GetToolManager();
    // The tool manager is cleared only if it still points at this screen.
    if (tools.GetUserInterface() == this) {
        tools.SetUserInterface(nullptr);
    }
    for (const zyn::RefCounterPtr<HOPanel> & panel : m_Panels) {
        panel->SetCollector(nullptr);
        panel->SetBindingMaker(nullptr);
    }
}

// The tools-only screen builds its panels here with their progress; the screen of play has
// built them in its own order and only binds them.
void GameUIScreen::BuildPanels(zyn::ProgressInfo wordList, zyn::ProgressInfo pictureList)
{
    if (m_Panels.empty()) {
        m_Panels.push_back(new WordListHOPanel(*this, wordList));
        m_Panels.push_back(new PictureListHOPanel(*this, pictureList));
    }
    zyn::TObjectList::Objects panels;
    for (const zyn::RefCounterPtr<HOPanel> & panel : m_Panels) {
        panel->SetBindingMaker(this);
        panels.push_back(&panel->GetPanel());
    }
    // The UI panel is built over the screen's objects and the panels' objects; in the tools-only
    // screen its tutorial template is null.
    m_pUIPanel = new UIPanel(GetObjects(), panels, m_GameState, m_Manager, m_pTutorialTemplate.Get());
}

void GameUIScreen::ReadProperties()
{
    const zyn::RefCounterPtr<zyn::SettingsNode> properties = GetPropertiesNode();
    // The defaults are a 0.5 second fade and a transparency of 0.1, which are also used when the
    // screen has no properties node.
    if (properties) {
        m_PauseFadeDuration = properties->GetFloat("PauseFadeDuration", 0.5f);
        m_PauseShadeColor = PauseShadeColor(properties->GetFloat("PauseFadeTransparensy", 0.1f));
    } else {
        m_PauseShadeColor = PauseShadeColor(0.1f);
    }
    m_GameState.GetToolManager().SetUserInterface(this);
    FindOptionalObjects();
    // The points added per collected coin are 50 unless the score-formula settings give
    // CoinPoints.
    m_CoinPoints = zyn::EasySettings(zyn::XmlPath("project/GameParameters/ScoreFormula"))->GetInt("CoinPoints", 50);
    // The screen starts with no collector: no current panel, no score and no coin.
    SetHOCollector(nullptr);
}

void GameUIScreen::FindOptionalObjects()
{
    zyn::TObjectList & objects = GetObjects();
    objects.FindTypedObjectDeep("Coin", m_pCoin);
    // The path bobs the coin as the constant above describes; PlaceCoin sets its start.
    m_pCoinPath = new zyn::AnimateTraveling(zyn::e_TravelMode::TwoWayCycle, zyn::PointT<float>(), c_CoinBobSpeed,
                                           {c_CoinBob});
    m_pCoinFoundText = FindOptional<zyn::TFlyingText>(objects, "CoinFound");
    objects.FindTypedObjectDeep("CoinFound", m_pCoinFoundEmitter);
    objects.FindTypedObjectDeep("SpecialSearchActive", m_pSpecialSearchIndicator);
    m_pExpertWarning = FindOptional<zyn::TFlyingText>(objects, "ExpertTimeExpires");
    // The coin, its text and its emitter get an absolute origin before any position is set on
    // them.
    for (zyn::TObject * object : {static_cast<zyn::TObject *>(m_pCoin.Get()), m_pCoinFoundText.Get(),
                                  static_cast<zyn::TObject *>(m_pCoinFoundEmitter.Get())}) {
        if (object && object->GetGraphic()) {
            object->GetGraphic()->Placement().SetAbsoluteOrigin();
        }
    }
    // The flying texts and both emitters start hidden or idle until a coin, an expert warning or a
    // special search needs them.
    if (m_pCoinFoundText) {
        m_pCoinFoundText->SetEnabled(false);
    }
    StopEmitter(m_pCoinFoundEmitter.Get());
    StopEmitter(m_pSpecialSearchIndicator.Get());
    if (m_pExpertWarning) {
        m_pExpertWarning->SetEnabled(false);
    }
}

std::uint32_t GameUIScreen::PauseShadeColor(float transparency)
{
    // A transparency of 0.1 gives an opacity of 0.9 and an alpha of 229, so the colour is
    // 0xE5000000: black in ARGB, with alpha in the top byte. Any transparency of 1 or more gives
    // an alpha of 0.
    const float opacity = 1.0f - std::min(transparency, 1.0f);
    const auto alpha = static_cast<std::uint32_t>(opacity * 255.0f);
    return alpha << 24;
}

int GameUIScreen::DrawCoinCountdown(int searchEntries)
{
    // Fewer than two entries leave no interval to draw from: such a task has no coin.
    const int interval = static_cast<int>(static_cast<float>(searchEntries) * 0.75f);
    if (interval < 1) {
        return 0;
    }
    // The countdown is the number of vanished objects after which PlaceCoin shows the coin.
    return zyn::Random::Next() % interval + 1;
}

void GameUIScreen::SetHOCollector(HOCollector * collector)
{
    // The collector shown carries on (its level came back from the settings, say): the panel
    // keeps its entries and its count, which would start again from the objects still to
    // find, and the count that the end of the loop hid shows again.
    if (collector && collector == m_pCollector && m_pCurrentPanel) {
        m_pScoreSource = m_pUIPanel.Get();
        return;
    }
    // When the collector changes, the old one loses this sink and the old panel is disabled and
    // detached.
    if (m_pCollector) {
        static_cast<zyn::EventSourceT<HOCollectorEventSink> &>(*m_pCollector).RemoveSink(*this);
    }
    m_pCollector = collector;
    if (m_pCurrentPanel) {
        m_pCurrentPanel->SetCollector(nullptr);
        m_pCurrentPanel->GetPanel().SetEnabled(false);
        m_pCurrentPanel = nullptr;
    }
    // Score, coin, coin countdown and pending awards all belong to one task and restart here.
    m_pScoreSource = nullptr;
    HideCoin();
    m_CoinCountdown = 0;
    m_pAwards->ForgetPending();
    // Without the UI panel nothing more can be bound.
    if (!m_pUIPanel) {
        return;
    }
    if (collector) {
        static_cast<zyn::EventSourceT<HOCollectorEventSink> &>(*collector).AddSink(*this);
        const int taskType = collector->GetTask().GetTaskType();
        for (const zyn::RefCounterPtr<HOPanel> & panel : m_Panels) {
            // The last panel whose task type matches wins; if none matches, there is no current
            // panel and no score.
            if (panel->GetTaskType() == taskType) {
                m_pCurrentPanel = panel;
            }
        }
        // The countdown is drawn from the collector's item count, once per new collector.
        m_CoinCountdown = DrawCoinCountdown(collector->GetItemCount());
    }
    if (m_pCurrentPanel) {
        m_pCurrentPanel->GetPanel().SetEnabled(true);
        m_pCurrentPanel->SetCollector(collector);
    }
    m_pUIPanel->SetHOCollector(m_pCurrentPanel.Get(), collector);
    m_pScoreSource = m_pCurrentPanel ? m_pUIPanel.Get() : nullptr;
    if (collector) {
        WarnOfUnreachableSearchObjects(*collector, *m_pUIPanel);
    }
}

void GameUIScreen::SetLocationScreen(LocationScreen * screen)
{
    // The debug cheat hears only of a change to a real screen.
    const bool changed = screen != m_pLocationScreen.Get();
    m_pLocationScreen = screen;
    if (changed && screen) {
        m_pCheatList->OnLocationChanged(&screen->GetLocation());
    }
    // Transient tool effects are released on every call, even with the same screen.
    m_pToolEffects->ReleaseAll();
    if (m_pExpertWarning) {
        m_pExpertWarning->SetEnabled(false);
    }
}

void GameUIScreen::DetachFromLocation()
{
    // Leaving a location resets the remark, then clears the collector and the location screen, in
    // that order.
    if (m_pRemark) {
        m_pRemark->Reset();
    }
    SetHOCollector(nullptr);
    SetLocationScreen(nullptr);
}

zyn::ModalResult GameUIScreen::ShowGameAward(bool nextLevelAvailable)
{
    return m_pAwards->ShowGameAward(nextLevelAvailable);
}

LevelSolvedPopup * GameUIScreen::GetLevelSolvedPopup() const
{
    return m_pAwards->GetLevelSolvedPopup();
}

const std::deque<std::string> & GameUIScreen::GetPendingAwards() const
{
    return m_pAwards->GetPendingAwards();
}

bool GameUIScreen::FindUIBinding(const std::string & /*name*/, zyn::RefCounterPtr<UIBinding> & /*out*/)
{
    return false;
}

zyn::RefCounterPtr<UIBinding> GameUIScreen::CreateTaskPanelBinding()
{
    // There is no binding without a current panel; otherwise the binding follows the panel's
    // object.
    if (!m_pCurrentPanel) {
        return nullptr;
    }
    const zyn::RefCounterPtr<PositionBinding> position(new PositionBindingTObject(m_pCurrentPanel->GetPanel()));
    return CreateUIBinding(position.Get());
}

bool GameUIScreen::LocateObject(const std::string & name, zyn::RefCounterPtr<PositionBinding> & out)
{
    // 'task_panel' names whichever panel is current; any other name is looked up deep among the
    // screen's objects.
    if (name == "task_panel") {
        if (!m_pCurrentPanel) {
            return false;
        }
        out = new PositionBindingTObject(m_pCurrentPanel->GetPanel());
        return true;
    }
    zyn::RefCounterPtr<zyn::TObject> object;
    if (!GetObjects().FindTypedObjectDeep(name, object)) {
        return false;
    }
    out = new PositionBindingTObject(*object);
    return true;
}

void GameUIScreen::OnButtonClick(zyn::TButton & button)
{
    const std::string name = button.GetObjectName();
    // Pause and Menu open their popups modally, so they are handled before the loop buttons and
    // the signal.
    if (name == "Pause") {
        ShowPause();
    } else if (name == "Menu") {
        ShowPauseMenu();
    }
    for (const auto & loopButton : c_LoopButtons) {
        // Loop buttons end the loop only on the screen of play, which has a loop controller.
        if (m_pLoop && name == loopButton.first) {
            m_pLoop->EndLoop(loopButton.second, std::string());
        }
    }
    Signal(&GameUIEventSink::OnUIElementClicked, name);
}

void GameUIScreen::OnKeyDown(zyn::KeyboardInput & input, zyn::e_Key key)
{
    zyn::TScreen::OnKeyDown(input, key);
    // Escape opens the pause menu after the base screen has handled the key.
    if (key == zyn::e_Key::Escape) {
        ShowPauseMenu();
    }
}

void GameUIScreen::OnMouseButtonDown(zyn::MouseInput & input, const zyn::MouseInputButtonEvent & event)
{
    zyn::TScreen::OnMouseButtonDown(input, event);
    // Only left presses can collect the coin.
    if (event.GetButton() != zyn::e_MouseButton::Left) {
        return;
    }
    const zyn::PointT<int> & point = event.GetHitTestInfo().GetMousePosition();
    TryCollectCoin(zyn::PointT<float>(static_cast<float>(point.x), static_cast<float>(point.y)));
}

void GameUIScreen::OnTouchesBegan(zyn::TouchInput & input, const std::vector<zyn::TouchInfo> & touches)
{
    zyn::TScreen::OnTouchesBegan(input, touches);
    // Only the first touch, and only when it has just begun, tries the coin.
    if (touches.empty() || touches.front().GetTouchPhase() != zyn::e_TouchPhase::Began) {
        return;
    }
    const zyn::PointT<int> & point = touches.front().GetHitTestInfo().GetMousePosition();
    TryCollectCoin(zyn::PointT<float>(static_cast<float>(point.x), static_cast<float>(point.y)));
}

void GameUIScreen::OnActivate()
{
    zyn::TScreen::OnActivate();
    OfferIntroTutorials();
    // The idle time for the magnifier tutorial counts from each activation, and a stale coin click
    // is forgotten.
    m_LastFindTime = m_GameState.GetGameTime();
    m_CoinClicked = false;
    if (m_pExpertWarning) {
        m_pExpertWarning->SetEnabled(false);
    }
}

void GameUIScreen::OfferIntroTutorials()
{
    // The picture-list layout applies when the current panel is the last one, which both
    // constructors add as the PictureListHOPanel.
    m_pIntroTutorials->Offer(GetObjects(), m_pCurrentPanel, m_pCurrentPanel && m_pCurrentPanel == m_Panels.back());
}

void GameUIScreen::ShowPauseMenu()
{
    if (!m_pPauseMenu) {
        return;
    }
    zyn::TObjectList & objects = m_pPauseMenu->GetObjects();
    zyn::RefCounterPtr<zyn::TButton> restart;
    if (objects.FindTypedObjectDeep("Restart", restart)) {
        // Restart is grayed while the level runs a script override.
        restart->SetGrayed(m_GameState.HasLevelScriptOverride());
    }
    zyn::RefCounterPtr<zyn::TText> balance;
    if (objects.FindTypedObjectDeep("CoinBalanceValue", balance)) {
        const std::string text = zyn::IntToStringWithThousandsSeparator(m_GameState.GetCoinBalance());
        balance->GetText().SetText(text, false);
    }
    // The menu is modal; the name of its result picks the command.
    m_Manager.ShowPopupModal(*m_pPauseMenu, true, 0.0);
    OnPauseMenuCommand(m_pPauseMenu->GetModalResult().GetName());
}

void GameUIScreen::OnPauseMenuCommand(const std::string & command)
{
    if (command == "Exit") {
        ShowExitQuestion();
        return;
    }
    // A result that names no command, such as a plain close, does nothing.
    for (const PauseCommand & known : c_PauseCommands) {
        if (command == known.name) {
            EndLoopAfterEvent(known.code, known.parameter);
            return;
        }
    }
}

void GameUIScreen::ShowExitQuestion()
{
    if (!m_pExitQuestion) {
        return;
    }
    m_Manager.ShowPopupModal(*m_pExitQuestion, true, 0.0);
    OnExitAnswer(m_pExitQuestion->GetModalResult().GetName());
}

void GameUIScreen::OnExitAnswer(const std::string & answer)
{
    // MainMenu logs the navigate event; CloseProgram ends the loop without logging it.
    if (answer == "MainMenu") {
        GoToMainMenu();
    } else if (answer == "CloseProgram" && m_pLoop) {
        m_pLoop->EndLoop(LoopCloseProgram, std::string());
    }
}

void GameUIScreen::GoToMainMenu()
{
    EndLoopAfterEvent(LoopMainMenu, "Main menu");
}

void GameUIScreen::EndLoopAfterEvent(e_LoopCode code, const char * parameter)
{
    // The statistics event is logged even when there is no loop to end.
    zyn::ApplicationStatistics::LogEvent(c_NavigateEvent, {parameter});
    if (m_pLoop) {
        m_pLoop->EndLoop(code, std::string());
    }
}

void GameUIScreen::ShowPause()
{
    const zyn::RefCounterPtr<zyn::TModalScreen> pause(
        new zyn::TModalScreen(GetContext(), zyn::ProgressInfo::NoProgress(), PopupSettings(c_PausePath)));
    // The shade appears at once, then fades out over m_PauseFadeDuration once the popup has
    // closed; while the game loop is stopped no popup shows and the shade fades straight away.
    SetPauseShade(ColorFromArgb(m_PauseShadeColor), 0.0f);
    if (GetContext().IsGameLoopRunning()) {
        m_Manager.ShowPopupModal(*pause, false, 0.0);
    }
    SetPauseShade(ColorFromArgb(0), m_PauseFadeDuration);
}

void GameUIScreen::SetPauseShade(const zyn::Color & color, float fadeTime)
{
    // The pause darkens the location below the interface, not the interface itself; without a
    // location there is nothing to darken.
    if (m_pLocationScreen) {
        m_pLocationScreen->SetShade(nullptr, c_PauseShadeSlot, color, fadeTime, c_PauseShadeRenderLayer);
    }
}

bool GameUIScreen::TryCollectCoin(const zyn::PointT<float> & windowPoint)
{
    if (!m_pCoin || !m_pCoin->IsEnabled() || !m_pCoin->GetGraphic()) {
        return false;
    }
    // The window point is turned into this screen's world coordinates and tested against the
    // coin's rect, which includes its left and top edges but not its right and bottom edges.
    const zyn::PointT<float> point = GetCoordConv().WindowFloatToWorld(windowPoint);
    const zyn::RectT<float> rect = m_pCoin->GetGraphic()->GetPlacementRect(true);
    if (point.x < rect.left || point.x >= rect.right || point.y < rect.top || point.y >= rect.bottom) {
        return false;
    }
    // Disabling the coin first makes a second click on the same spot miss it.
    m_pCoin->SetEnabled(false);
    m_GameState.ChangeCoins(m_CoinPoints);
    if (m_pCollector && m_pCollector->IsClickPenaltyOn()) {
        // Turning the penalty on again forgets the recent wrong clicks.
        m_pCollector->SetClickPenaltyOn(true);
    }
    // The flag tells OnLocationMissedSearchObject to skip its cue for this click.
    m_CoinClicked = true;
    // The found text and the emitter start where the coin sits.
    const zyn::PointT<float> position = m_pCoin->GetGraphic()->Placement().GetPositionTerm(zyn::e_ValueTerm::Term0);
    if (m_pCoinFoundText) {
        m_pCoinFoundText->Reset();
        m_pCoinFoundText->GetGraphic()->Placement().SetPosition(position, zyn::e_ValueTerm::Term0);
        m_pCoinFoundText->SetEnabled(true);
    }
    if (m_pCoinFoundEmitter) {
        StartEmitter(*m_pCoinFoundEmitter);
        m_pCoinFoundEmitter->GetEmitter().Placement().SetPosition(position, zyn::e_ValueTerm::Term0);
    }
    return true;
}

void GameUIScreen::HideCoin()
{
    if (m_pCoin) {
        m_pCoin->SetEnabled(false);
    }
    if (m_pCoinFoundText) {
        m_pCoinFoundText->SetEnabled(false);
    }
    StopEmitter(m_pCoinFoundEmitter.Get());
}

void GameUIScreen::PlaceCoin(LocObject & object)
{
    // Any earlier coin, text and emitter are hidden first.
    HideCoin();
    if (!m_pCoin || !m_pCoin->GetGraphic() || !m_pLocationScreen) {
        return;
    }
    // The object's centre goes from location world coordinates to window coordinates, then to this
    // screen's world coordinates.
    const zyn::PointT<float> window = m_pLocationScreen->GetCoordConv().WorldToWindowFloat(object.GetCenter());
    zyn::PointT<float> position = GetCoordConv().WindowFloatToWorld(window);
    zyn::RectPlacement & placement = m_pCoin->GetGraphic()->Placement();
    placement.SetPosition(position, zyn::e_ValueTerm::Term0);
    // The coin never covers the in-game panel.
    const float overlap = m_pCoin->GetGraphic()->GetPlacementRect(true).bottom -
                          m_pUIPanel->GetPanel().GetGraphic()->GetPlacementRect(true).top;
    // If the coin's bottom is at 700 and the panel's top is at 650, the coin moves up by 50.
    if (overlap > 0.0f) {
        position.y -= overlap;
        placement.SetPosition(position, zyn::e_ValueTerm::Term0);
    }
    m_pCoinPath->SetStartPosition(position);
    m_pCoinPath->GoToStart();
    // The coin fades in from transparent; StepCoin raises its alpha by dt, so it is opaque after
    // one second.
    m_CoinAlpha = 0.0f;
    m_pCoin->GetSprite()->SetAlpha(m_CoinAlpha, zyn::e_ValueTerm::Term0);
    m_pCoin->SetEnabled(true);
}

void GameUIScreen::StepCoin(float dt)
{
    if (!m_pCoin || !m_pCoin->IsEnabled()) {
        return;
    }
    m_pCoinPath->Animate(*m_pCoin->GetGraphic(), dt, nullptr);
    m_CoinAlpha = std::min(1.0f, m_CoinAlpha + dt);
    m_pCoin->GetSprite()->SetAlpha(m_CoinAlpha, zyn::e_ValueTerm::Term0);
}

void GameUIScreen::CalcScene()
{
    const float dt = GetClock().GetTimeDelta();
    // Panels update only while a task's panel is current.
    if (m_pCurrentPanel) {
        m_pCurrentPanel->Update(dt);
        m_pUIPanel->Update(dt);
    }
    if (m_pRemark) {
        m_pRemark->CalcScene(dt);
    }
    UpdateScoreText();
    ClosePenaltyWhenOver();
    StepCoin(dt);
    m_pToolEffects->ReleaseEnded();
    zyn::TScreen::CalcScene();
    // A tutorial that had to wait when the interface came back (the press that closed the
    // one before was still held) shows as soon as it can, while the search still runs.
    if (IsActive()) {
        OfferIntroTutorials();
    }
    // After 15 seconds of game time without a find during a search, the magnifier tutorial is
    // offered on each frame.
    if (m_pCurrentPanel && m_pCurrentPanel->IsSearching() && m_GameState.GetGameTime() - m_LastFindTime > 15.0) {
        m_pUIPanel->OfferMagnifierTutorial();
    }
    UpdateExpertWarning();
    UpdateSpecialSearchIndicator();
}

void GameUIScreen::UpdateScoreText()
{
    zyn::TText & score = m_pUIPanel->GetScore();
    std::string text;
    if (m_pScoreSource) {
        m_pScoreSource->GetScoreText(text);
    }
    // The score hides without a score source, and its text is set only when it changes.
    score.SetEnabled(m_pScoreSource != nullptr);
    if (score.GetText().GetText() != text) {
        score.GetText().SetText(text, false);
    }
}

void GameUIScreen::ClosePenaltyWhenOver()
{
    // An m_PenaltyId of -1 means there is no penalty popup. The popup closes once its time left
    // reaches zero, and location input is then unblocked under the penalty reason.
    if (m_PenaltyId < 0 || m_pPenaltyPopup->GetTimeLeft() > 0.0f) {
        return;
    }
    m_Manager.ClosePopup(m_PenaltyId, false);
    m_PenaltyId = -1;
    BlockLocationInput(false, c_PenaltyBlock);
}

void GameUIScreen::UpdateExpertWarning()
{
    if (!m_pExpertWarning || !m_pLocationScreen) {
        return;
    }
    const float left = GetExpertSecondsLeft(m_GameState);
    // The warning restarts only when it was off, so a running warning is not reset each frame;
    // once it is no longer due, it stays until its animation has ended.
    if (IsExpertWarningDue(left)) {
        if (!m_pExpertWarning->IsEnabled()) {
            m_pExpertWarning->Reset();
            m_pExpertWarning->SetEnabled(true);
        }
    } else if (GameUIToolEffects::HasEnded(*m_pExpertWarning)) {
        m_pExpertWarning->SetEnabled(false);
    }
}

bool GameUIScreen::IsSpecialSearchRunning() const
{
    const GameState::Stars & stars = m_GameState.GetStars();
    // A special search needs a current panel, a collector, at least two stars with the second
    // one's progress above zero, and a special object not yet found.
    if (!m_pCurrentPanel || !m_pCollector || stars.size() < 2 || stars[1]->GetProgress() <= 0.0f) {
        return false;
    }
    const LocObject * special = m_pCollector->GetSpecialObject();
    return special && !special->GetGameState().IsFound();
}

void GameUIScreen::UpdateSpecialSearchIndicator()
{
    if (!m_pSpecialSearchIndicator) {
        return;
    }
    if (!IsSpecialSearchRunning()) {
        StopEmitter(m_pSpecialSearchIndicator.Get());
    } else if (!m_pSpecialSearchIndicator->GetEmitter().IsEmitting()) {
        StartEmitter(*m_pSpecialSearchIndicator);
    }
}

void GameUIScreen::RenderScene()
{
    zyn::TScreen::RenderScene();
    if (m_pRemark) {
        m_pRemark->Render();
    }
    if (m_pCurrentPanel) {
        m_pCurrentPanel->Render();
    }
    // The tooltip renders last, above the remark and the panel.
    m_pUIPanel->GetTooltip().Render();
}

GameToolPanel & GameUIScreen::GetToolPanel()
{
    return *m_pUIPanel;
}

void GameUIScreen::AddTransientObject(zyn::TObject & object)
{
    m_pToolEffects->Add(object);
}

void GameUIScreen::CreateHintEffect(LocObject & object, zyn::RefCounterPtr<LocHintEffect> & out,
                                    const std::string & name)
{
    m_pToolEffects->CreateHintEffect(object, out, name);
}

void GameUIScreen::MakeDefaultCollectBinding(zyn::RefCounterPtr<UIBinding> & out)
{
    zyn::RefCounterPtr<PositionBinding> position;
    if (LocateObject("Menu", position)) {
        out = new DefaultUIBinding(position.Get());
    }
}

// The cheat is returned even when the list dropped it as inactive.
GameCheat & GameUIScreen::AddCheat(GameCheat & cheat)
{
    m_pCheatList->AddCheat(cheat);
    return cheat;
}

void GameUIScreen::RemoveCheat(const std::string & name)
{
    m_pCheatList->RemoveCheat(name);
}

GameCheat * GameUIScreen::FindCheat(const std::string & name) const
{
    return m_pCheatList->FindCheat(name);
}

std::vector<std::string> GameUIScreen::GetCheatNames() const
{
    return m_pCheatList->GetCheatNames();
}

void GameUIScreen::RemoveAllCheats()
{
    // Without a loop, LoopNone is passed as the result.
    m_pCheatList->RemoveAllCheats(m_pLoop ? m_pLoop->GetLoopResult() : LoopNone);
}

void GameUIScreen::BlockLocationInput(bool block, const std::string & reason)
{
    // Blocking does nothing without a location screen; callers pass a reason, here 'penalty' or
    // 'remark'.
    if (m_pLocationScreen) {
        m_pLocationScreen->SetInputBlocked(block, reason);
    }
}

void GameUIScreen::OnEndLocationLoop(Location & /*location*/)
{
    // The score and the coin hide at the loop's end; SetHOCollector with the same collector brings
    // the score back.
    m_pScoreSource = nullptr;
    HideCoin();
}

void GameUIScreen::OnPassageClicked(Location & location, PassageClickInfo * info)
{
    // Only clicks that carry a LocPassage are handled.
    LocPassage * passage = info ? dynamic_cast<LocPassage *>(info->passage) : nullptr;
    if (!passage) {
        return;
    }
    // A closed passage only plays its closed sound.
    if (!passage->CanEnter()) {
        PlayCue(GetContext(), passage->GetClosedCadiSound());
        return;
    }
    if (m_pRemark) {
        m_pRemark->Close();
    }
    PlayCue(GetContext(), passage->GetEnterCadiSound());
    // The player walks through: the next pass of the play loop shows the passage's target.
    m_GameState.SetCurrentLocation(passage->GetGotoLocation());
    // Only the screen of play subscribes to the location relay, so a loop controller is set here.
    m_pLoop->EndLoop(LoopContinue, std::string());
    // A running debug cheat takes the player on with a task of its own for the target.
    location.Signal(&LocationEventSink::OnPassageEntered, location, *passage);
}

void GameUIScreen::OnLocationMissedSearchObject(Location & /*location*/)
{
    // The cue is skipped for the click that collected the coin; the flag is cleared on every miss.
    if (!m_CoinClicked) {
        PlayCue(GetContext(), "click_arrow");
    }
    m_CoinClicked = false;
}

void GameUIScreen::OnObjectFound(Location & /*location*/, LocObject & /*object*/)
{
    m_LastFindTime = m_GameState.GetGameTime();
}

void GameUIScreen::OnObjectVanished(Location & /*location*/, LocObject & object)
{
    // A countdown of 3 places the coin at the third vanished object; at 0 no coin is due.
    if (m_CoinCountdown <= 0) {
        return;
    }
    if (--m_CoinCountdown == 0) {
        PlaceCoin(object);
    }
}

void GameUIScreen::OnClickPenalty(HOCollector & /*collector*/)
{
    // Only one penalty popup shows at a time, and none shows without the popup.
    if (!m_pPenaltyPopup || m_PenaltyId >= 0) {
        return;
    }
    m_pPenaltyPopup->Configure();
    zyn::ScreenId id;
    // The popup is shown non-modally; ClosePenaltyWhenOver closes it by this id.
    m_Manager.ShowPopup(*m_pPenaltyPopup, id);
    m_PenaltyId = id.GetValue();
    BlockLocationInput(true, c_PenaltyBlock);
}

void GameUIScreen::OnRemarkShown(Remark & /*remark*/, bool blocking)
{
    // Only blocking remarks block input, but every close unblocks it.
    if (blocking) {
        BlockLocationInput(true, c_RemarkBlock);
    }
}

void GameUIScreen::OnRemarkClosed(Remark & /*remark*/)
{
    BlockLocationInput(false, c_RemarkBlock);
}

// Resetting or loading the game state drops the collector and everything tied to it.
void GameUIScreen::OnGameStateReset(GameState & /*state*/)
{
    SetHOCollector(nullptr);
}

void GameUIScreen::OnGameStateLoaded(GameState & /*state*/)
{
    SetHOCollector(nullptr);
}

void GameUIScreen::OnTrophyCollected(TrophyList & list, const std::string & id)
{
    m_pAwards->OnTrophyCollected(list, id);
    if (m_pLocationScreen) {
        // The trophy also counts toward the current level's game state when a location is shown.
        ++m_pLocationScreen->GetLocation().GetGameState().GetCurrentLevelGameState().trophies;
    }
}

} // namespace TarnelCore
