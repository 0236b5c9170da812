#pragma once

#include "DemoScreen.h"

#include "engine/run/Game.h"
#include "engine/screens/TScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace zyn::demo {

struct DemoGameOptions {
    // Frames of each scene when nobody watches; 0 shows the scenes in turn until a click.
    int headlessFrames = 0;
    // How long each scene is shown in a window before the next one.
    float displaySeconds = 6.0f;
    // Where the last frame of each scene is written, as PNG, once.
    std::vector<std::string> screenshotPaths = {"velmodemo_sprites.png", "velmodemo_text.png"};
};

// The demonstration's own screen, described in "screens/Demo": a badge, a title and a quit
// button over the sprite scene, then the text scene, each written to its screenshot when it
// ends. The button or Escape quits.
class DemoGameScreen : public TScreen {
public:
    DemoGameScreen(GameContext & context, const DemoGameOptions & options);
    ~DemoGameScreen() override;

    void CalcScene() override;
    void RenderScene() override;
    void OnButtonClick(TButton & button) override;
    void OnKeyDown(KeyboardInput & input, e_Key key) override;

private:
    void EndScene();
    void SaveScreenshot(const std::string & path);

    DemoGameOptions m_Options;
    std::vector<std::unique_ptr<DemoScreen>> m_Scenes;
    std::size_t m_Current = 0;
    int m_Frames = 0;
    float m_Time = 0.0f;
    std::size_t m_Screenshots = 0;
};

// Plays the demonstration screen until the player quits.
class DemoGame : public Game {
public:
    DemoGame(ScreenManager & screenManager, const DemoGameOptions & options)
        : Game(screenManager), m_Options(options)
    {
    }

    e_FunctionExitResult Run() override;

private:
    DemoGameOptions m_Options;
};

class DemoGameFactory : public GameFactory {
public:
    explicit DemoGameFactory(const DemoGameOptions & options) : m_Options(options) {}

    Game * CreateGame(ScreenManager & screenManager) override { return new DemoGame(screenManager, m_Options); }

private:
    DemoGameOptions m_Options;
};

} // namespace zyn::demo
