#include "game/play/GameRunner.h"

#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/ApplicationStatistics.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/screens/WaitProgressIndicator.h"
#include "engine/sound/GameSound.h"
#include "game/flow/GameState.h"
#include "game/locations/Location.h"
#include "game/locations/LocationScreen.h"
#include "game/play/GameScreen.h"
#include "game/play/LocationLoopScope.h"
#include "game/ui/GameUIScreen.h"
#include "game/ui/Remark.h"
#include "game/ui/RemarkOracle.h"

namespace TarnelCore {
namespace {

double ReadAutoSaveInterval()
{
    const float minutes = zyn::EasySettings(zyn::XmlPath("project/GameParameters"))->GetFloat("AutoSaveTime{os}", 5.0f);
    return static_cast<double>(minutes) * 60.0;
}

// The loop goes on after these codes; every other one is returned.
bool ContinuesLevel(int result)
{
    return result == 0 || result == 1;
}

} // namespace

GameRunner::GameRunner(GameScreen & gameScreen, zyn::ScreenManager & manager)
    : m_ScreenManager(&manager),
      m_GameScreen(&gameScreen),
      m_GameState(&gameScreen.GetGameState()),
      m_RemarkOracle(new RemarkOracle(gameScreen.GetGameState(), *gameScreen.GetGameUI().GetRemark())),
      m_AutoSaveInterval(ReadAutoSaveInterval())
{
    manager.GetContext().GetWindow().AddSink(*this);
}

GameRunner::~GameRunner()
{
    m_ScreenManager->GetContext().GetWindow().RemoveSink(*this);
    ReleaseLocationScreen();
    if (m_GameScreen) {
        m_GameScreen->SetLocationScreen(nullptr);
        m_GameScreen->ClearWaitedOps();
        m_GameScreen->GetGameUI().DetachFromLocation();
    }
}

void GameRunner::UpdateLocationScreen(zyn::ProgressInfo progress)
{
    if (m_LocationScreen && &m_LocationScreen->GetLocation() == &m_GameState->GetCurrentLocation()) {
        return;
    }
    ReleaseLocationScreen();
    m_LocationScreen = CreateLocationScreen(progress);
}

zyn::ScreenRefCounterPtr<LocationScreen> GameRunner::CreateLocationScreen(zyn::ProgressInfo progress)
{
    zyn::ScreenRefCounterPtr<LocationScreen> screen = LocationScreen::Create(
        m_ScreenManager->GetContext(), m_GameState->GetCurrentLocation(), progress, m_GameState.Get());
    progress.SetProgress(1.0f);
    return screen;
}

void GameRunner::ReleaseLocationScreen()
{
    if (!m_LocationScreen) {
        return;
    }
    m_LocationScreen->DetachLocation();
    m_LocationScreen = nullptr;
}

int GameRunner::Run()
{
    m_IsRunning = true;
    int result = 0;
    const zyn::GameContext & context = m_ScreenManager->GetContext();
    while (context.IsGameLoopRunning()) {
        Location & location = m_GameState->GetCurrentLocation();
        if (!m_LocationScreen || &m_LocationScreen->GetLocation() != &location) {
            const zyn::RefCounterPtr<zyn::ProgressIndicator> wait(
                new zyn::WaitProgressIndicator(m_ScreenManager->GetContext()));
            UpdateLocationScreen(zyn::ProgressInfo(wait.Get(), std::string()));
        }
        result = RunLocationLoop();
        const bool autoSaveDue = !ContinuesLevel(result) && result != 12;
        result = HandleResult(result);
        if (autoSaveDue && (m_GameState->IsSaveRequested() || UnsavedGameTime() >= m_AutoSaveInterval)) {
            Save();
        }
        if (result != 0) {
            break;
        }
    }
    m_IsRunning = false;
    if (UnsavedGameTime() != 0.0) {
        Save();
    }
    return result;
}

int GameRunner::HandleResult(int result)
{
    switch (result) {
    case 1:
    case 4:
    case 13:
        return 0;
    case 2: {
        // Jumping to the named level is the level-skip cheat's, which runs level scripts;
        // here the level is only left, and the next pass shows the current location again.
        ReleaseLocationScreen();
        if (m_ScreenManager->GetContext().HasSound()) {
            m_ScreenManager->GetContext().GetSound().CadiEngine().StopAllSounds(false);
        }
        return 0;
    }
    case 3:
        m_GameState->GetLevelManager().Load(zyn::ProgressInfo::NoProgress());
        if (m_LocationScreen) {
            m_LocationScreen->Recreate(zyn::ProgressInfo::NoProgress());
        }
        return 0;
    default:
        return result;
    }
}

int GameRunner::RunLocationLoop()
{
    const zyn::ScreenRefCounterPtr<GameScreen> gameScreen(m_GameScreen);
    gameScreen->SetLocationScreen(m_LocationScreen.Get());
    const LocationLoopScope loop(m_GameState->GetCurrentLocation());
    return RunUnscriptedLoop();
}

int GameRunner::RunUnscriptedLoop()
{
    const zyn::GameContext & context = m_ScreenManager->GetContext();
    int result = 0;
    do {
        m_GameScreen->SetLocationScreen(m_LocationScreen.Get());
        m_ScreenManager->ShowMainScreen(*m_GameScreen, true, 0.0);
        result = m_GameScreen->GetLoopResult();
    } while (context.IsGameLoopRunning() && ContinuesLevel(result));
    return m_GameScreen->GetLoopResult();
}

void GameRunner::GameOver()
{
    m_GameState->RestartGame(false);
    m_GameScreen->EndLoop(10, std::string());
    zyn::ApplicationStatistics::LogEvent("Game over");
}

void GameRunner::OnWindowSuspendedChanged(zyn::Window & window)
{
    if (!window.IsSuspended() || !m_IsRunning || UnsavedGameTime() <= c_SuspensionSaveTime) {
        return;
    }
    m_GameState->SetSaveRequested(true);
    m_GameScreen->EndLoop(13, std::string());
}

void GameRunner::OnWindowCustomMessage(zyn::Window & /*window*/, const std::string & message)
{
    if (message == c_MainMenuNotification) {
        m_GameScreen->EndLoop(10, std::string());
    }
}

double GameRunner::UnsavedGameTime() const
{
    return m_GameState->GetGameTime() - m_GameState->GetGameTimeAtLastSave();
}

void GameRunner::Save()
{
    const zyn::RefCounterPtr<zyn::ProgressIndicator> wait(new zyn::WaitProgressIndicator(m_ScreenManager->GetContext()));
    m_GameState->SaveGameState();
}

} // namespace TarnelCore
