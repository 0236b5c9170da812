/*
 * Runs the levels' location loops and acts as the scripts' host. Run repeats passes until it gets
 * a code it cannot absorb. Each pass makes sure a location screen shows the current location, runs
 * one location loop (init script, level script, then unscripted game-screen loops), checks the
 * frame rate, maps the result through HandleResult and saves when a save is due. Window and
 * renderer events come in from outside: a suspension or a custom message ends the game screen's
 * loop with a code, and each displayed frame starts a new script turn. Most host methods forward
 * to the game screen.
 */
#include "game/play/GameRunner.h"

#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/ApplicationStatistics.h"
#include "engine/runtime/CharConv.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FlagGuard.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/screens/WaitProgressIndicator.h"
#include "engine/sound/GameSound.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelScript.h"
#include "game/locations/LevelGameState.h"
#include "game/locations/Location.h"
#include "game/locations/screen/LocationScreen.h"
#include "game/play/GameScreen.h"
#include "game/play/LocationLoopScope.h"
#include "game/script/GameScriptCallbacks.h"
#include "game/script/GameScriptCallbacksList.h"
#include "game/ui/FadeAnimator.h"
#include "game/ui/FadeShieldScreen.h"
#include "game/services/UIBinding.h"
#include "game/ui/GameUIScreen.h"
#include "game/ui/Remark.h"
#include "game/ui/RemarkOracle.h"

#include <set>

namespace TarnelCore {
namespace {

double ReadAutoSaveInterval()
{
    // The setting is in minutes and the interval in seconds, so the default 5 gives 300.
    const float minutes = zyn::EasySettings(zyn::XmlPath("project/GameParameters"))->GetFloat("AutoSaveTime{os}", 5.0f);
    return static_cast<double>(minutes) * 60.0;
}

// The loop goes on after these codes; every other one is returned.
bool ContinuesLevel(int result)
{
    return result == LoopNone || result == LoopContinue;
}

} // namespace

GameRunner::GameRunner(GameScreen & gameScreen, zyn::ScreenManager & manager)
    : m_pScreenManager(&manager),
      m_pGameScreen(&gameScreen),
      m_pGameState(&gameScreen.GetGameState()),
      m_pRemarkOracle(new RemarkOracle(gameScreen.GetGameState(), *gameScreen.GetGameUI().GetRemark())),
      m_AutoSaveInterval(ReadAutoSaveInterval())
{
    manager.GetContext().GetWindow().AddSink(*this);
    manager.GetContext().GetRenderer().AddSink(*this);
}

GameRunner::~GameRunner()
{
    // The destructor undoes the constructor's two registrations in reverse order.
    m_pScreenManager->GetContext().GetRenderer().RemoveSink(*this);
    m_pScreenManager->GetContext().GetWindow().RemoveSink(*this);
    ReleaseLocationScreen();
    // The game screen's cleanup runs only while that pointer is still set.
    if (m_pGameScreen) {
        m_pGameScreen->SetLocationScreen(nullptr);
        m_pGameScreen->ClearWaitedOps();
        m_pGameScreen->GetGameUI().DetachFromLocation();
    }
}

void GameRunner::UpdateLocationScreen(zyn::ProgressInfo progress)
{
    // The comparison is by address, so the screen is kept only while it shows this same Location
    // object.
    if (m_pLocationScreen && &m_pLocationScreen->GetLocation() == &m_pGameState->GetCurrentLocation()) {
        return;
    }
    // The old screen gives up its location before the new one is built.
    ReleaseLocationScreen();
    m_pLocationScreen = CreateLocationScreen(progress);
}

zyn::ScreenRefCounterPtr<LocationScreen> GameRunner::CreateLocationScreen(zyn::ProgressInfo progress)
{
    zyn::ScreenRefCounterPtr<LocationScreen> screen = LocationScreen::Create(
        m_pScreenManager->GetContext(), m_pGameState->GetCurrentLocation(), progress, m_pGameState.Get());
    progress.SetProgress(1.0f);
    return screen;
}

void GameRunner::ReleaseLocationScreen()
{
    if (!m_pLocationScreen) {
        return;
    }
    m_pLocationScreen->DetachLocation();
    m_pLocationScreen = nullptr;
}

int GameRunner::Run()
{
    int result = 0;
    const zyn::GameContext & context = m_pScreenManager->GetContext();
    {
        // Lowered also when the level ends in an exception.
        const zyn::FlagGuard running(m_IsRunning);
        while (context.IsGameLoopRunning()) {
            // The location is read again on each pass, because a handled result such as a level
            // skip can change the current location.
            Location & location = m_pGameState->GetCurrentLocation();
            if (!m_pLocationScreen || &m_pLocationScreen->GetLocation() != &location) {
                // The wait indicator stays up only while the screen is rebuilt, and is released
                // when this block ends.
                const zyn::RefCounterPtr<zyn::ProgressIndicator> wait(
                    new zyn::WaitProgressIndicator(m_pScreenManager->GetContext()));
                UpdateLocationScreen(zyn::ProgressInfo(wait.Get(), std::string()));
            }
            result = RunLocationLoop();
            CheckFrameRate(location);
            // This is decided before HandleResult rewrites the code: LoopNone, LoopContinue and
            // LoopJump never save here, while a suspension or a level left can. For example,
            // LoopSuspended with a save requested saves, then becomes LoopNone and the pass
            // repeats.
            const bool autoSaveDue = !ContinuesLevel(result) && result != LoopJump;
            result = HandleResult(result);
            if (autoSaveDue && (m_pGameState->IsSaveRequested() || UnsavedGameTime() >= m_AutoSaveInterval)) {
                Save();
            }
            // 0 keeps the passes going; any other code goes back to the level flow.
            if (result != 0) {
                break;
            }
        }
    }
    // On a normal return, any game time not yet saved is saved, whatever the result.
    if (UnsavedGameTime() != 0.0) {
        Save();
    }
    return result;
}

void GameRunner::CheckFrameRate(const Location & location) const
{
    static const std::string s_Flag = "CheckFrameRate";
    // Only a location whose screen is a LocationScreen can report a low frame rate.
    const auto * screen = dynamic_cast<const LocationScreen *>(location.GetScreen());
    if (!screen || !m_pGameState->GetStateFlag(s_Flag) || !screen->IsFrameRateLow()) {
        return;
    }
    // Once: the player may switch the effects back on in the settings.
    m_pGameState->SetStateFlag(s_Flag, false);
    m_pScreenManager->GetContext().SetLowPerformanceUser(true);
}

int GameRunner::HandleResult(int result)
{
    switch (result) {
    case LoopContinue:
    case LoopRerunLevel:
    case LoopSuspended:
        return LoopNone;
    case LoopSkipToLevel: {
        const std::string level = m_pGameScreen->GetLoopArgument();
        // The location screen and all sounds stop before SkipToLevel restarts the game and may
        // change the current location; the next pass builds a new screen.
        ReleaseLocationScreen();
        if (m_pScreenManager->GetContext().HasSound()) {
            m_pScreenManager->GetContext().GetSound().CadiEngine().StopAllSounds(false);
        }
        SkipToLevel(level);
        return 0;
    }
    case LoopReloadLevels:
        // Levels are reloaded with no progress display, and an existing location screen is rebuilt
        // in place to match.
        m_pGameState->GetLevelManager().Load(zyn::ProgressInfo::NoProgress());
        if (m_pLocationScreen) {
            m_pLocationScreen->Recreate(zyn::ProgressInfo::NoProgress());
        }
        return 0;
    default:
        return result;
    }
}

int GameRunner::RunLocationLoop()
{
    const zyn::ScreenRefCounterPtr<GameScreen> gameScreen(m_pGameScreen);
    gameScreen->SetLocationScreen(m_pLocationScreen.Get());
    // Nothing of an earlier loop may end the waits of this loop's scripts.
    gameScreen->ResetLoopResult();
    // A level end held or shown during an earlier loop does not carry over into this one.
    m_Script.SetLevelEnd(GameScript::e_LevelEnd::None);
    RunInitScript();
    // snippets and loop live until this call returns, so they stay in place through the level
    // script and the unscripted loops.
    const GameScriptCallbacksList snippets(*this, m_Script);
    const LocationLoopScope loop(m_pGameState->GetCurrentLocation());
    const zyn::RefCounterPtr<LevelScript> level = m_pGameState->GetCurrentLevelScript();
    // A location without a current level script plays only the unscripted loops.
    if (!level) {
        return RunUnscriptedLoop();
    }
    m_pScreenManager->ShowMainScreen(*gameScreen, false, 0.0);
    // The script's state lives on through the unscripted loop, for the hooks it defined.
    const zyn::RefCounterPtr<GameScriptCallbacks> hooks = m_Script.RunLevelScript(*this, *level);
    const int result = gameScreen->GetLoopResult();
    // After the level script, a result that keeps the level going hands over to the unscripted
    // loops; any other result ends this loop with it.
    return ContinuesLevel(result) ? RunUnscriptedLoop() : result;
}

void GameRunner::RunInitScript()
{
    m_Script.RunInitScript(*this);
}

void GameRunner::SkipToLevel(const std::string & target)
{
    m_pGameScreen->SetLocationScreen(nullptr);
    m_pGameState->RestartGame(true);
    zyn::RefCounterPtr<LevelScript> level = m_pGameState->GetCurrentLevelScript();
    const std::string wanted = zyn::CharConv::ToUpper(target);
    std::set<const LevelScript *> passed;
    bool reached = false;
    // passed stops a chain that returns to a level, because insert fails for a level already seen.
    // For example, if A's cheat names B and B's names A, the walk stops at A's second visit.
    while (level && passed.insert(level.Get()).second) {
        // The init script runs for every level on the way, including the target.
        RunInitScript();
        m_Script.SetLevelScript(level.Get());
        if (zyn::CharConv::ToUpper(level->GetName()) == wanted) {
            reached = true;
            break;
        }
        const std::string & cheat = level->GetCheatLuaScript();
        // A level without a cheat script ends the chain.
        if (cheat.empty()) {
            break;
        }
        std::string next;
        {
            // The machine and the location scope exist only for the cheat run, inside this block.
            const zyn::RefCounterPtr<zyn::LuaMachine> machine = m_Script.CreateMachine(
                *this, cheat, GameScript::ScriptName(m_pGameState->GetCurrentLocationName(), level->GetName()) + " cheat");
            m_Script.RegisterFunctions(*machine);
            const LocationLoopScope loop(m_pGameState->GetCurrentLocation());
            next = GameScript::RunCheatScript(*machine);
        }
        m_pGameState->GetCurrentLocation().GetGameState().GetLevelGameState(level->GetName()).scriptCheckpoint = -1;
        std::string location;
        LevelScript * nextLevel = nullptr;
        // The cheat script yields a level name, which the level manager resolves to its location
        // and level; an unknown name ends the chain.
        if (!m_pGameState->GetLevelManager().FindLevel(next, location, nextLevel)) {
            break;
        }
        m_pGameState->SetCurrentLocation(location);
        m_pGameState->GetCurrentLocation().GetGameState().SetCurrentLevel(next);
        level = nextLevel;
    }
    m_Script.SetLevelScript(nullptr);
    // A chain that never reached the target leaves a new game rather than a partly walked one.
    if (!reached) {
        m_pGameState->RestartGame(true);
    }
}

int GameRunner::RunUnscriptedLoop()
{
    const zyn::GameContext & context = m_pScreenManager->GetContext();
    int result = 0;
    // The game screen loops again while the game loop runs and the result keeps the level going;
    // each time, the location screen is set again.
    do {
        m_pGameScreen->SetLocationScreen(m_pLocationScreen.Get());
        m_pScreenManager->ShowMainScreen(*m_pGameScreen, true, 0.0);
        result = m_pGameScreen->GetLoopResult();
    } while (context.IsGameLoopRunning() && ContinuesLevel(result));
    return m_pGameScreen->GetLoopResult();
}

GameScreenLoopController & GameRunner::GetLoopController() const
{
    return *m_pGameScreen;
}

zyn::RendererClock & GameRunner::GetGameClock() const
{
    return m_pGameScreen->GetClock();
}

void GameRunner::ListWaitedOp(const zyn::RefCounterPtr<GameWaitedOp> & op)
{
    m_pGameScreen->AddWaitedOp(op);
}

std::size_t GameRunner::GetWaitedOpCount() const
{
    return m_pGameScreen->GetWaitedOpCount();
}

bool GameRunner::HasWaitedOp(const std::string & name) const
{
    return m_pGameScreen->HasWaitedOp(name);
}

void GameRunner::CancelWaitedOps(const std::string & name)
{
    m_pGameScreen->CancelWaitedOps(name);
}

void GameRunner::RunGameScreenLoop(double timeLimit)
{
    m_pScreenManager->ShowMainScreen(*m_pGameScreen, true, timeLimit);
}

bool GameRunner::IsCalculatingFrame() const
{
    return m_pGameScreen->IsCalculating();
}

void GameRunner::StartHOTask(HOCollector & collector, zyn::RefCounterPtr<HOTaskWaitedOp> & out)
{
    m_pGameScreen->StartHOTask(collector, out);
}

HOCollector * GameRunner::FindRunningCollector(const HOTask & task) const
{
    return m_pGameScreen->FindRunningCollector(task);
}

GameWaitedOp & GameRunner::StartFadeOut(std::uint32_t colour, bool showLoadingText, float duration)
{
    FadeAnimator & animator = m_pGameScreen->GetFadeShield().GetAnimator();
    // The animator itself is returned as the op that the script waits on.
    animator.StartFadeOut(colour, showLoadingText, duration);
    return animator;
}

GameWaitedOp & GameRunner::StartFadeIn(float duration)
{
    FadeAnimator & animator = m_pGameScreen->GetFadeShield().GetAnimator();
    animator.StartFadeIn(duration);
    return animator;
}

zyn::RefCounterPtr<UIBinding> GameRunner::GetDefaultCollectTarget() const
{
    zyn::RefCounterPtr<UIBinding> binding;
    m_pGameScreen->GetGameUI().MakeDefaultCollectBinding(binding);
    return binding;
}

void GameRunner::GameOver()
{
    m_pGameState->RestartGame(false);
    m_pGameScreen->EndLoop(LoopMainMenu, std::string());
    zyn::ApplicationStatistics::LogEvent("Game over");
}

void GameRunner::OnWindowSuspendedChanged(zyn::Window & window)
{
    // Only a suspension while Run is active, with more than c_SuspensionSaveTime unsaved seconds,
    // takes effect. Run's next pass then saves, because a save is requested and LoopSuspended is
    // not among the codes that skip saving.
    if (!window.IsSuspended() || !m_IsRunning || UnsavedGameTime() <= c_SuspensionSaveTime) {
        return;
    }
    m_pGameState->SetSaveRequested(true);
    m_pGameScreen->EndLoop(LoopSuspended, std::string());
}

void GameRunner::OnWindowCustomMessage(zyn::Window & /*window*/, const std::string & message)
{
    // Any other message is ignored.
    if (message == c_MainMenuNotification) {
        m_pGameScreen->EndLoop(LoopMainMenu, std::string());
    }
}

void GameRunner::OnAfterDisplay(zyn::Renderer & /*renderer*/)
{
    m_Script.NewTurn();
}

double GameRunner::UnsavedGameTime() const
{
    // The value is compared directly with m_AutoSaveInterval and c_SuspensionSaveTime, so it is in
    // seconds.
    return m_pGameState->GetGameTime() - m_pGameState->GetGameTimeAtLastSave();
}

void GameRunner::Save()
{
    try {
        // The wait indicator stays up for as long as the save takes.
        const zyn::RefCounterPtr<zyn::ProgressIndicator> wait(
            new zyn::WaitProgressIndicator(m_pScreenManager->GetContext()));
        m_pGameState->SaveGameState();
    } catch (const zyn::Exception & failure) {
        // The game goes on with everything still in memory; the next save may succeed.
        m_pScreenManager->ShowErrorMessage(failure.what());
    }
}

const zyn::EventSourceT<GameUIEventSink> & GameRunner::GetGameUIEvents() const
{
    return m_pGameScreen->GetGameUI();
}

Remark * GameRunner::GetRemark() const
{
    return m_pGameScreen->GetGameUI().GetRemark();
}

const TutorialPopup * GameRunner::GetTutorialTemplate() const
{
    return &m_pGameScreen->GetTutorialPopup();
}

bool GameRunner::FindUIBinding(const std::string & name, zyn::RefCounterPtr<UIBinding> & out) const
{
    return m_pGameScreen->FindUIBinding(name, out);
}

} // namespace TarnelCore
