/*
 * Starts and ends one run of a game. RunGame stores the version and runs an EngineRun under
 * RuntimeEnvironment::SafeRun, which builds a GameEngine and calls RunGameLoop; afterwards, only
 * if a game was created, the exit page is opened. RunGameLoop refuses a second instance, brings up
 * the framework, crash monitor, context, screen manager and a GameEngineCore, and runs the
 * factory's game inside a GameEndScope, then unsubscribes, releases and stops the crash monitor.
 * Meanwhile window and keyboard events pause the game, toggle full screen, end the loop or show
 * the About box.
 */
#include "engine/run/GameEngine.h"

#include "engine/graphics/dx8/DXRenderer.h"
#include "engine/graphics/gl/GLRenderer.h"
#include "engine/platform/RunHook.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/run/GameEngineCore.h"
#include "engine/runtime/ApplicationStatistics.h"
#include "engine/runtime/CrashMonitor.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/GameVersion.h"
#include "engine/runtime/PlatformServices.h"
#include "engine/runtime/StringUtils.h"
#include "engine/services/DeskmetricsLogger.h"
#include "engine/shell/Desktop.h"
#include "engine/shell/FileOpen.h"
#include "engine/shell/WindowModeController.h"
#include "engine/standard_screens/LoadingScreenProgressIndicator.h"

#include <memory>

namespace zyn {
namespace {

const char * const c_Blanks = " \t\r\n";
const char * const c_Utf8Bom = "\xEF\xBB\xBF";

// The address of the exit page: "survey.txt" beside the program, else the setting.
std::string ReadExitUrl()
{
    std::string text;
    try {
        FileSystem & files = FileSystem::Instance();
        const std::string survey = files.GetDirectoryFinder().GetApplicationDirectory() + "/survey.txt";
        // No survey is normal: it is not even tried, so that the log shows no failure.
        if (files.IsExist(survey)) {
            RefCounterPtr<InputRandomAccessStream> stream;
            files.OpenInputStream(survey, stream);
            stream->ReadAll(text);
        }
    } catch (const Exception &) {
        // An unreadable survey counts as none.
    }
    // A leading UTF-8 byte-order mark is dropped before trimming, so a mark, blanks, an address
    // and a newline come out as the address alone.
    if (text.compare(0, 3, c_Utf8Bom) == 0) {
        text.erase(0, 3);
    }
    text = TrimString(c_Blanks, text);
    // A survey that is absent, unreadable or only blanks falls back to the setting, trimmed alike;
    // a missing setting leaves the result empty.
    if (text.empty()) {
        text = TrimString(c_Blanks, FrameworkSettings()->GetString("URLs/GameExitVisitURL", std::string()));
    }
    return text;
}

// A second start on a data home where the game runs says so to the player, who may not see
// the first game's window come forward (another desktop, a minimized window, none at all).
void ReportOtherInstance()
{
    std::string title = Desktop::ReadGameTitle();
    if (title.empty()) {
        title = GameEngineCore::GetProjectString(e_ProjectString::Project);
    }
    PlatformServices::Get().showInformation(title, title + " is already running.");
}

bool IsWebAddress(const std::string & text)
{
    return text.compare(0, 7, "http://") == 0 || text.compare(0, 8, "https://") == 0;
}

// The engine's run inside the fault guard.
class EngineRun : public UnsafeFunction {
public:
    explicit EngineRun(GameFactory & factory) : m_Factory(factory) {}

    e_FunctionExitResult Run() override
    {
        // The engine lives inside Run so that its whole life, destruction included, happens within
        // the fault guard.
        GameEngine engine;
        const e_FunctionExitResult result = engine.RunGameLoop(m_Factory);
        WriteFrameworkRecord(e_LogRecord::Info, "Game loop finished.");
        engine.Release();
        m_GameRan = engine.HasRunGame();
        return result;
    }

    bool HasRunGame() const { return m_GameRan; }

private:
    GameFactory & m_Factory;
    bool m_GameRan = false;
};

// Ends the game on every way out of its run: deletes it, hides the window and keeps the
// player's settings.
class GameEndScope {
public:
    // Holds a reference to the engine's own game pointer, so that clearing it here is seen there,
    // e.g. by the About handler, which then shows nothing.
    GameEndScope(Game *& game, GameContext & context) : m_Game(game), m_Context(context) {}
    ~GameEndScope()
    {
        delete m_Game;
        m_Game = nullptr;
        // A window that fails to hide must not keep the player's settings from being saved.
        try {
            m_Context.GetWindow().Hide();
        } catch (const Exception &) {
            // A window that cannot hide goes with the context.
        }
        SaveGameSettings(m_Context);
    }
    GameEndScope(const GameEndScope &) = delete;
    GameEndScope & operator=(const GameEndScope &) = delete;

private:
    Game *& m_Game;
    GameContext & m_Context;
};

} // namespace

e_FunctionExitResult GameEngine::RunGame(GameFactory & factory, int major, int minor, int build)
{
    GameVersion::Set(major, minor, build);
    EngineRun run(factory);
    const e_FunctionExitResult result = RuntimeEnvironment::SafeRun(run);
    WriteFrameworkRecord(e_LogRecord::Info, "Game safe run finished.");
    // A second instance or a failure before the game was created opens no exit page, whatever the
    // result.
    if (run.HasRunGame()) {
        BrowseUrlOnExit(result);
    }
    return result;
}

void GameEngine::GetGameVersion(int & major, int & minor, int & build)
{
    GameVersion::Get(major, minor, build);
}

void GameEngine::BrowseUrlOnExit(e_FunctionExitResult)
{
    const std::string url = ReadExitUrl();
    if (url.empty()) {
        return;
    }
    if (!IsWebAddress(url)) {
        WriteFrameworkRecord(e_LogRecord::Warning, "Exit page is not a web address and is not opened: \"" + url + "\"");
        return;
    }
    WriteFrameworkRecord(e_LogRecord::Info, "Browsing URL on game exit: \"" + url + "\"");
    // A failure to open the page is logged as an error and does not change the run's result.
    try {
        FileOpen::Instance().OpenFile(url, nullptr);
        WriteFrameworkRecord(e_LogRecord::Info, "URL browsed successfully.");
    } catch (const Exception & exception) {
        WriteFrameworkRecord(e_LogRecord::Error,
            std::string("Error browsing URL on game exit.") + " Error:" + exception.what());
    }
}

void GameEngine::SetApplicationStatisticsLogger()
{
    if (impl::DeskmetricsLogger::IsEnabled()) {
        int major = 0;
        int minor = 0;
        int build = 0;
        GameVersion::Get(major, minor, build);
        ApplicationStatistics::SetLogger(new impl::DeskmetricsLogger(major, minor, build));
    }
}

GameEngine::~GameEngine()
{
    Unsubscribe();
}

e_FunctionExitResult GameEngine::RunGameLoop(GameFactory & factory)
{
    e_FunctionExitResult result = e_FunctionExitResult::Success;
    try {
        // Before anything touches the data home: a second start must not move the running
        // game's log aside nor rewrite its crash guard.
        if (RuntimeEnvironment::CheckOtherInstance(GameEngineCore::GetGameDataLocation())) {
            // Returns Success at once, before anything is started, so the cleanup after the
            // handlers is skipped and HasRunGame stays false.
            ReportOtherInstance();
            return result;
        }
        impl::GLRenderer::Register();
        impl::DXRenderer::Register();
        GameEngineCore::InitializeFrameworkForGame();
        impl::RunHook::Start();
        CrashMonitor::Instance().Start();
        SetApplicationStatisticsLogger();
        m_pContext = new GameContext();
        m_pContext->RestartGameLoop();
        m_pScreenManager = new ScreenManager(*m_pContext, nullptr);
        // m_Subscribed records this so that a run failing before this point unsubscribes nothing.
        Subscribe();
        // Declared before the GameEndScope, the core is destroyed after it: the game is deleted
        // and settings saved before the core releases the screens.
        GameEngineCore core(*m_pContext, *m_pScreenManager);
        ReportInitializationError(*m_pScreenManager);
        m_pGame = factory.CreateGame(*m_pScreenManager);
        // Set before the game runs, so a quit or error inside Run still counts as a run for the
        // exit page.
        m_GameRan = true;
        GameEndScope end(m_pGame, *m_pContext);
        result = m_pGame->Run();
    } catch (const impl::QuitException &) {
        // A quit ends the run as it is.
    } catch (const Exception & exception) {
        // Any other framework exception is reported and turns the result into Failed; a quit keeps
        // the result it had, Success unless Run had already returned.
        exception.ReportError();
        result = e_FunctionExitResult::Failed;
    }
    // Must precede Release: Unsubscribe returns early once the context is gone, which would leave
    // this engine registered as a sink.
    Unsubscribe();
    Release();
    CrashMonitor::Instance().Stop();
    return result;
}

void GameEngine::Release()
{
    m_pScreenManager.Reset();
    m_pContext.Reset();
}

void GameEngine::Subscribe()
{
    m_pContext->GetWindow().AddSink(*this);
    m_pContext->GetWindow().GetKeyboardInput().GetEventSource().AddSink(*this);
    m_Subscribed = true;
}

void GameEngine::Unsubscribe()
{
    if (!m_Subscribed || !m_pContext) {
        return;
    }
    m_pContext->GetWindow().RemoveSink(*this);
    m_pContext->GetWindow().GetKeyboardInput().GetEventSource().RemoveSink(*this);
    m_Subscribed = false;
}

void GameEngine::ReportInitializationError(ScreenManager & screenManager)
{
    const char * key = nullptr;
    // Only the two corrupted-data reports bring a message; any other report returns at once.
    switch (screenManager.GetContext().GetInitializationReport()) {
    case e_GameInitializationReport::GameDataCorrupted: key = "Errors/GameDataCorrupted"; break;
    case e_GameInitializationReport::PlayerDataCorrupted: key = "Errors/PlayerDataCorrupted"; break;
    default: return;
    }
    bool found = false;
    const std::string text = GetFrameworkText(key, &found);
    // A report whose text the framework lacks is not shown at all.
    if (!found) {
        return;
    }
    // The loading screen becomes the main screen, so that the message has something under it.
    LoadingScreenProgress(screenManager, true, "Initialization Problem Report");
    screenManager.ShowErrorMessage(text);
}

void GameEngine::ToggleFullScreenMode()
{
    // The game is paused while the mode switches; a failed switch is reported and the game is
    // unpaused either way.
    m_pContext->PauseGame(true);
    try {
        m_pContext->GetWindowModeController().ToggleFullScreen();
    } catch (const Exception & exception) {
        exception.ReportError();
    }
    m_pContext->PauseGame(false);
}

void GameEngine::OnWindowWantToClose(Window &, bool)
{
    GameContext & context = *m_pContext;
    // Two digits follow, loop running then quit blocked, e.g. "OnWindowWantToClose10" for a
    // running loop with no quit under way.
    WriteFrameworkRecord(e_LogRecord::Info, std::string("OnWindowWantToClose") +
        (context.IsGameLoopRunning() ? "1" : "0") + (context.GetPreventQuitFlag() ? "1" : "0"));
    if (!context.IsGameLoopRunning() || context.GetPreventQuitFlag()) {
        return;
    }
    // The flag is held while QuitGameLoop runs, so a close request arriving meanwhile returns
    // above instead of quitting twice.
    context.SetPreventQuitFlag(true);
    WriteFrameworkRecord(e_LogRecord::Info, "Game loop will be stopped.");
    context.QuitGameLoop();
    context.SetPreventQuitFlag(false);
}

void GameEngine::OnWindowWantToMaximize(Window &)
{
    ToggleFullScreenMode();
}

void GameEngine::UpdatePause(Window & window)
{
    // Paused when inactive or suspended; only an active, unsuspended window resumes the game.
    m_pContext->PauseGame(!window.IsActive() || window.IsSuspended());
}

void GameEngine::OnWindowActivityChanged(Window & window)
{
    UpdatePause(window);
}

void GameEngine::OnWindowSuspendedChanged(Window & window)
{
    UpdatePause(window);
    // Settings are also saved at each suspension change, not only when the game ends.
    SaveGameSettings(*m_pContext);
}

void GameEngine::OnWindowCommandAbout(Window & window)
{
    // Shown neither in full screen nor when no game exists, before the factory made it or after
    // GameEndScope cleared the pointer.
    if (window.IsFullScreen() || !m_pGame) {
        return;
    }
    std::string title;
    std::string text;
    m_pGame->GetAboutText(&title, &text);
    PlatformServices::Get().showInformation(title, text);
}

void GameEngine::OnKeyDown(KeyboardInput & input, e_Key key)
{
    // Alt with the virtual Return key takes the same path as the window's maximize request.
    if (key == e_Key::VirtualReturn && input.IsKeyDown(e_Key::Alt)) {
        ToggleFullScreenMode();
    }
}

} // namespace zyn
