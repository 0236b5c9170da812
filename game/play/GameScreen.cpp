/*
 * Runs the play screen: it stacks the current location screen under the game interface, and each
 * frame advances the tools, the star goals and the fade shield, then checks the operations that
 * scripts wait on. StartHOTask binds one collector to the interface, the tools, the stars and the
 * trophy presenter, and SetLocationScreen unbinds it again. EndLoop keeps the highest code asked
 * for since the last reset and quits the screen loop; CheckWaitedOps turns finished operations
 * into such requests. Callbacks from the game state, the location, the fade shield and the trophy
 * list keep the music, input blocking and trophy icons in step.
 */
#include "game/locations/LocationNightDrawer.h"
#include "game/locations/LocationSettings.h"
#include "game/play/GameScreen.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/RuntimeEnvironment.h"
#include "engine/runtime/ScriptWorkCharge.h"
#include "engine/screens/ScreenManager.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/tobjects/TObjectList.h"
#include "game/flow/GameState.h"
#include "game/flow/HOTaskWaitedOp.h"
#include "game/locations/FindLocObjectForScript.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"
#include "game/locations/Location.h"
#include "game/locations/screen/LocationScreen.h"
#include "game/locations/PositionBindingLocObject.h"
#include "game/play/PlayGameMusic.h"
#include "game/search/HOCollector.h"
#include "game/trophies/TrophyInfo.h"
#include "game/services/DefaultUIBinding.h"
#include "game/ui/FadeShieldScreen.h"
#include "game/ui/GameCheatList.h"
#include "game/ui/GameUIScreen.h"
#include "game/ui/Remark.h"
#include "game/ui/TrophyIconPopup.h"
#include "game/ui/TutorialPopup.h"

#include <algorithm>
#include <utility>

namespace TarnelCore {
namespace {

const char c_ScreenPath[] = "project/Screens/Game";
const char c_TutorialPath[] = "project/Screens/GameUI/TutorialPopup";

// Loops that the player leaves for the settings or the instructions, and the suspension
// save, come back into the same level: their tools go on running.
bool KeepsTools(int code)
{
    // Every code numerically between LoopSettings and LoopInstructions passes, so the order of the
    // loop codes decides which loops keep their tools.
    return (code >= LoopSettings && code <= LoopInstructions) || code == LoopSuspended;
}

// Counts a frame in calculation for as long as it lives, however the calculation ends.
class Calculation {
public:
    // Increments here and decrements in the destructor, so an exception leaving CalcScene still
    // restores the depth; copying is deleted so that one counted frame is never undone twice.
    explicit Calculation(int & depth) : m_Depth(depth) { ++m_Depth; }
    ~Calculation() { --m_Depth; }
    Calculation(const Calculation &) = delete;
    Calculation & operator=(const Calculation &) = delete;

private:
    // Held by reference, so the counter must outlive this object, as the member counted in
    // CalcScene does.
    int & m_Depth;
};

} // namespace

GameScreen::GameScreen(zyn::ScreenManager & manager, GameState & gameState, zyn::ProgressInfo progress)
    : zyn::TCompositeScreen(manager.GetContext(), zyn::ProgressInfo::NoProgress(),
                            zyn::TScreenSettings(zyn::XmlPath(c_ScreenPath), zyn::e_TScreenType::Screen, nullptr)),
      m_pGameState(&gameState),
      m_pScreenManager(&manager),
      m_TrophyPresenter(gameState)
{
    SetThisScreenOnTop(false);
    m_pFadeShield = new FadeShieldScreen(*this);
    m_pGameUI = new GameUIScreen(gameState, manager, *this, progress.GetSubProgress(0.0f, 0.85f, "GameUI"));
    // Without a description of the icon popup, trophies are collected without one.
    zyn::RefCounterPtr<zyn::SettingsNode> iconPopup;
    if (zyn::ResourceLoader::Instance().Settings().GetSettingsNodeEx(zyn::XmlPath(TrophyIconPopup::c_Path), iconPopup)) {
        m_pTrophyIconPopup = new TrophyIconPopup(
            GetContext(), progress.GetSubProgress(0.85f, 0.91f, "TrophyIcon"),
            zyn::TScreenSettings(zyn::XmlPath(TrophyIconPopup::c_Path), zyn::e_TScreenType::Popup, nullptr));
    }
    // Set explicitly so the bar reaches 0.91 even when the icon popup was not built.
    progress.SetProgress(0.91f);
    m_pTutorialPopup = new TutorialPopup(GetContext(), progress.GetSubProgress(0.91f, 0.93f, "TutorialPopup"),
                                        zyn::XmlPath(c_TutorialPath));
    m_pObjectCache = zyn::TObjectList::Create(*this, zyn::XmlPath(std::string(c_ScreenPath) + "/Cache"),
                                             progress.GetSubProgress(0.93f, 1.0f, "ObjectCache"));
    // The interface is the only child until a location screen is set; SetLocationScreen then
    // rebuilds the list with the location first.
    GetScreens().AddScreen(*m_pGameUI);
    // The destructor removes each of these three sinks; the location sink is added and removed by
    // SetLocationScreen.
    gameState.AddSink(*this);
    m_pFadeShield->AddSink(*this);
    gameState.GetTrophyList().AddSink(*this);
}

GameScreen::~GameScreen()
{
    m_pGameState->RemoveSink(*this);
    m_pFadeShield->RemoveSink(*this);
    m_pGameState->GetTrophyList().RemoveSink(*this);
    // The location sink exists only while a location screen is set.
    if (m_pLocationScreen) {
        m_pLocationScreen->GetLocation().RemoveSink(*this);
    }
    ClearWaitedOps();
}

// The tool manager and every star get the same collector; null unbinds them all.
void GameScreen::BindToolsAndStars(HOCollector * collector)
{
    m_pGameState->GetToolManager().SetCollector(collector);
    for (const zyn::RefCounterPtr<GameStar> & star : m_pGameState->GetStars()) {
        star->SetCollector(collector);
    }
}

void GameScreen::SetLocationScreen(LocationScreen * screen)
{
    // Setting the same screen again keeps the running task bound; only a change unbinds it.
    if (screen == m_pLocationScreen.Get()) {
        return;
    }
    // Everything bound to the old collector lets go before the location changes, and
    // m_pBoundCollector is cleared too, so FindRunningCollector returns null until a new task is
    // started.
    m_TrophyPresenter.SetHOCollector(nullptr);
    BindToolsAndStars(nullptr);
    ClearWaitedOps();
    if (Remark * remark = m_pGameUI->GetRemark()) {
        remark->Close();
    }
    if (m_pLocationScreen) {
        m_pLocationScreen->GetLocation().RemoveSink(*this);
    }
    m_pLocationScreen = screen;
    m_pGameUI->SetLocationScreen(screen);
    m_pGameUI->SetHOCollector(nullptr);
    m_pBoundCollector = nullptr;
    // The children are rebuilt so the location screen comes before the interface; with a null
    // screen, the interface stays alone.
    GetScreens().Clear();
    if (screen) {
        GetScreens().AddScreen(*screen);
    }
    GetScreens().AddScreen(*m_pGameUI);
    if (screen) {
        screen->GetLocation().AddSink(*this);
    }
}

void GameScreen::StartHOTask(HOCollector & collector, zyn::RefCounterPtr<HOTaskWaitedOp> & out)
{
    // A night location is dark only while its search runs; the tools bound next lift it again
    // while the flashlight shines.
    if (m_pLocationScreen) {
        // Night darkness is set from the location settings on each task start, whether the
        // collector is reused or newly bound.
        m_pLocationScreen->GetNightDrawer().SetNightOn(m_pLocationScreen->GetLocation().GetSettings().IsNightMode());
    }
    // A task that carries on keeps the tools, the star goals and the trophies bound as they are;
    // leaving the location let the tools go, and they are bound again.
    if (&collector == m_pBoundCollector.Get() && m_pGameState->GetToolManager().GetCollector() == &collector) {
        m_pGameUI->SetHOCollector(&collector);
    } else {
        BindHOCollector(collector);
    }
    // A new waited operation is made on every call, even with a reused collector; RunHOTask then
    // adds it to the waited list.
    out = new HOTaskWaitedOp(*m_pGameState, collector);
    Signal(&GameScreenEventSink::OnHOTaskStarted, collector);
}

void GameScreen::BindHOCollector(HOCollector & collector)
{
    // The collector bound before lives until every part has let go of it.
    const zyn::RefCounterPtr<HOCollector> previous = m_pBoundCollector;
    // Passing the collector that is already bound simply binds every part to it again.
    m_pBoundCollector = &collector;
    m_TrophyPresenter.SetHOCollector(&collector);
    m_pGameUI->SetHOCollector(&collector);
    BindToolsAndStars(&collector);
}

HOCollector * GameScreen::FindRunningCollector(const HOTask & task) const
{
    HOCollector * bound = m_pBoundCollector.Get();
    // Null unless the bound collector belongs to this task, is not finished and sits in the
    // location now shown; after SetLocationScreen the bound collector is null, so a script run
    // again there gets a new collector.
    if (!bound || &bound->GetTask() != &task || bound->IsFinished() || !m_pLocationScreen ||
        &bound->GetLocation() != &m_pLocationScreen->GetLocation()) {
        return nullptr;
    }
    return bound->GetLocation().GetGameState().IsSearchInProgress() ? bound : nullptr;
}

void GameScreen::AddWaitedOp(const zyn::RefCounterPtr<GameWaitedOp> & op)
{
    // Null operations are skipped, and there is no duplicate check, so the same operation can be
    // listed twice.
    if (!m_ClearingWaitedOps && op) {
        m_WaitedOps.push_back(op);
    }
}

bool GameScreen::HasWaitedOp(const std::string & name) const
{
    if (name.empty()) {
        return !m_WaitedOps.empty();
    }
    return std::any_of(m_WaitedOps.begin(), m_WaitedOps.end(),
                       [&name](const zyn::RefCounterPtr<GameWaitedOp> & op) { return name == op->GetName(); });
}

std::vector<std::string> GameScreen::GetWaitedOpNames() const
{
    std::vector<std::string> names;
    for (const zyn::RefCounterPtr<GameWaitedOp> & op : m_WaitedOps) {
        names.emplace_back(op->GetName());
    }
    return names;
}

void GameScreen::CancelWaitedOps(const std::string & name)
{
    std::vector<zyn::RefCounterPtr<GameWaitedOp>> cancelled;
    // The operations that do not match keep their order at the front; the matching ones move to
    // the tail, are moved into cancelled and erased, and are released when the function returns.
    const auto kept = std::stable_partition(m_WaitedOps.begin(), m_WaitedOps.end(),
                                            [&name](const zyn::RefCounterPtr<GameWaitedOp> & op) {
                                                return name != op->GetName();
                                            });
    std::move(kept, m_WaitedOps.end(), std::back_inserter(cancelled));
    m_WaitedOps.erase(kept, m_WaitedOps.end());
    // A script waiting for what went looks again, as it does when an operation is done.
    if (!cancelled.empty()) {
        // One EndLoop is asked for however many operations were removed.
        EndLoop(LoopNone, std::string());
    }
}

void GameScreen::CheckWaitedOps()
{
    if (m_WaitedOps.empty()) {
        return;
    }
    // Released only after the walk: an operation's release may add or cancel operations.
    std::vector<zyn::RefCounterPtr<GameWaitedOp>> done;
    zyn::ScriptWorkCharge charge;
    for (auto op = m_WaitedOps.begin(); op != m_WaitedOps.end();) {
        // An operation counts as done when Switch to its maker returns false or when IsDone
        // reports true.
        if (charge.Switch((*op)->GetMaker()) && !(*op)->IsDone()) {
            ++op;
            continue;
        }
        done.push_back(*op);
        op = m_WaitedOps.erase(op);
        // Each removed operation asks for LoopNone; since EndLoop keeps the highest code, this
        // never lowers a result already asked for.
        EndLoop(LoopNone, std::string());
    }
    if (m_WaitedOps.empty()) {
        // LoopContinue is asked for only when this walk emptied the list; a list that was empty on
        // entry took the early return.
        EndLoop(LoopContinue, std::string());
    }
}

void GameScreen::ClearWaitedOps()
{
    std::vector<zyn::RefCounterPtr<GameWaitedOp>> dropped;
    // Swapping first leaves m_WaitedOps empty while the operations are released; the flag is saved
    // and restored, so a nested clear does not lift the refusal before the outer one ends.
    dropped.swap(m_WaitedOps);
    const bool wasClearing = m_ClearingWaitedOps;
    m_ClearingWaitedOps = true;
    dropped.clear();
    m_ClearingWaitedOps = wasClearing;
}

bool GameScreen::FindUIBinding(const std::string & name, zyn::RefCounterPtr<UIBinding> & out) const
{
    if (m_pGameUI->FindUIBinding(name, out)) {
        return true;
    }
    zyn::RefCounterPtr<PositionBinding> position;
    if (m_pGameUI->LocateObject(name, position)) {
        // The interface object found by that name gets a default binding on its position.
        out = new DefaultUIBinding(position.Get());
        return true;
    }
    zyn::RefCounterPtr<LocObject> object;
    if (!m_pLocationScreen || !FindLocObjectForScript(object, m_pLocationScreen->GetLocation(), name)) {
        return false;
    }
    // For a location object, the binding follows the object through a position binding made for
    // this call.
    position = new PositionBindingLocObject(m_pLocationScreen->GetLocation(), *object);
    out = new DefaultUIBinding(position.Get());
    return true;
}

void GameScreen::EndLoop(int code, const std::string & argument)
{
    // A tie replaces the argument and a lower code changes nothing: codes 1 then 0 leave 1 with
    // the first argument, while 1 then 1 keeps the second argument.
    if (code >= m_LoopResult) {
        m_LoopResult = code;
        m_LoopArgument = argument;
    }
    // This tests the kept result, not the new code: once a loop that keeps its tools wins, later
    // lower requests leave the tools alone.
    if (!KeepsTools(m_LoopResult)) {
        m_pGameState->GetToolManager().GetActiveTools().clear();
    }
    // Quits on every call, even when the code was too low to be kept.
    QuitScreenLoop();
}

void GameScreen::ResetLoopResult()
{
    // Zero lets any code from LoopNone upward win the next EndLoop.
    m_LoopResult = 0;
    m_LoopArgument.clear();
}

void GameScreen::SetActive(bool active)
{
    zyn::TCompositeScreen::SetActive(active);
    // The fade shield is not among the child screens, so activation, calculation and rendering
    // reach it from here.
    m_pFadeShield->SetActive(active);
}

void GameScreen::CalcScene()
{
    const Calculation calculation(m_CalculationDepth);
    // The delta is read once, so the tools and the stars advance by the same time.
    const float dt = GetClock().GetTimeDelta();
    zyn::TCompositeScreen::CalcScene();
    m_pGameState->GetToolManager().Update(dt);
    for (const zyn::RefCounterPtr<GameStar> & star : m_pGameState->GetStars()) {
        star->Update(dt);
    }
    m_pFadeShield->CalcScene();
    // Checked last, so an operation finished by this frame's updates ends the loop in the same
    // frame.
    CheckWaitedOps();
}

void GameScreen::RenderScene()
{
    zyn::TCompositeScreen::RenderScene();
    if (m_pLocationScreen) {
        // The UI-top layer is drawn over all children, including the interface, but under the fade
        // shield.
        m_pLocationScreen->RenderLayerType(LocRenderUITop);
    }
    m_pFadeShield->RenderScene();
}

void GameScreen::OnKeyDown(zyn::KeyboardInput & input, zyn::e_Key key)
{
    // The cheat chord returns before the F8 check.
    if (GameCheatList::IsConsoleChord(input)) {
        m_pGameUI->GetCheats().ExecuteCheatCommand();
        return;
    }
    if (zyn::RuntimeEnvironment::IsDebugMode() && key == zyn::e_Key::F8) {
        EndLoop(LoopRerunLevel, std::string());
    }
}

void GameScreen::OnInitScreenLoop(bool /*continued*/)
{
    // Only the code is reset here; the argument stays until EndLoop or ResetLoopResult replaces
    // it.
    m_LoopResult = 0;
}

void GameScreen::OnTransitionStarted(zyn::ScreenTransition & transition)
{
    if (transition.IsOpenTransition()) {
        // Opening transitions start the music; any other transition closes the trophy icons.
        PlayGameMusic(m_pGameState->GetMusic(), *this);
        return;
    }
    // The icons announce trophies over the game: they must not stand over the next screen.
    CloseTrophyIcons();
}

void GameScreen::CloseTrophyIcons()
{
    for (const zyn::RefCounterPtr<TrophyIconPopup> & icon : m_TrophyIcons) {
        icon->Close();
    }
    // Cleared after closing, so the list holds only icons that may still stand.
    m_TrophyIcons.clear();
}

void GameScreen::OnMusicChanged(GameState & /*state*/, const std::string & music)
{
    PlayGameMusic(music, *this);
}

void GameScreen::OnBeginLocationLoop(Location & /*location*/)
{
    // The begin and the end of a location loop both drop the waited operations.
    ResetLoopResult();
    ClearWaitedOps();
}

void GameScreen::OnEndLocationLoop(Location & /*location*/)
{
    ClearWaitedOps();
    m_pGameUI->RemoveAllCheats();
}

void GameScreen::OnFadeShieldChanged(FadeShieldScreen & /*shield*/, bool active)
{
    if (m_pLocationScreen) {
        // Input is blocked under the "fade" reason while the shield is active, and unblocked when
        // it goes.
        m_pLocationScreen->SetInputBlocked(active, "fade");
    }
    // The change is forwarded as a game-state signal to that state's own listeners.
    m_pGameState->Signal(&GameStateEventSink::OnFadeStateChanged, *m_pGameState, active);
}

void GameScreen::OnTrophyCollected(TrophyList & list, const std::string & id)
{
    // Without a location screen that allows activation, no icon is shown, though the trophy stays
    // collected.
    if (!m_pLocationScreen || !m_pLocationScreen->IsActivationAllowed()) {
        return;
    }
    for (const zyn::RefCounterPtr<TrophyInfo> & trophy : list.GetTrophies()) {
        if (trophy->GetName() != id) {
            continue;
        }
        // An icon appears only when the popup description exists and the trophy has a UI and is
        // not modal; the first trophy whose name matches ends the search.
        if (m_pTrophyIconPopup && trophy->IsWithUI() && !trophy->IsModal()) {
            m_TrophyIcons.push_back(TrophyIconPopup::Show(*trophy, *m_pTrophyIconPopup, *m_pScreenManager));
        }
        return;
    }
}

} // namespace TarnelCore
