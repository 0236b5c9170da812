#pragma once

#include "engine/resources/PersistLocaleSentry.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/shell/KeyboardInput.h"

#include <string>

namespace zyn {

enum class e_ProjectString : int {
    Company = 0,
    Project = 1,
};

// The core of one game run: the framework's set-up for a game or a tool, the debug reload of
// all resources (F5 in debug mode, Control+F5 keeping the graphic cache) and the language
// kept in the active player's data.
class GameEngineCore : public KeyboardInputEventSink, public GameContextEventSink {
public:
    static constexpr int c_FrameworkMajor = 2;
    static constexpr int c_FrameworkMinor = 0;
    static constexpr int c_FrameworkBuild = 1;

    GameEngineCore(GameContext & context, ScreenManager & screenManager);
    ~GameEngineCore() override;
    GameEngineCore(const GameEngineCore &) = delete;
    GameEngineCore & operator=(const GameEngineCore &) = delete;

    // The framework settings "Company" and "Project".
    static std::string GetProjectString(e_ProjectString which);
    // The application-data folder that the framework settings give the game: the user's data
    // folder + "/" + company + "/" + the custom location or the project. Throws when a name
    // could lead elsewhere.
    static std::string GetGameDataLocation();
    // Debug log, application-data location, locale, player-data compression and the
    // environment records in the log, from the framework settings. Throws when the
    // application-data folder cannot be made or written.
    static void InitializeFrameworkForGame();
    // For tools without a game: the debug log on, the locale and the environment records.
    static void InitializeFrameworkForTool();

    // Reloads every resource, the context and the screens that have the input; a failure is
    // shown and the game goes on.
    void Reload(bool keepGraphicCache);

    void OnKeyDown(KeyboardInput & input, e_Key key) override;
    void OnReload(GameContext & context, bool keepGraphicCache) override;

private:
    static void LogGameEnvironment();

    RefCounterPtr<GameContext> m_pContext;
    RefCounterPtr<ScreenManager> m_pScreenManager;
    PersistLocaleSentry m_LocaleSentry;
};

} // namespace zyn
