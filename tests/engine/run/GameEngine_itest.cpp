// Runs games on the engine in a real window of the test run's X server.
#include "engine/graphics/drawables/FillRect.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/RenderTarget.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/run/GameEngine.h"
#include "engine/screens/Screen.h"
#include "engine/shell/Window.h"

#include "support/GameDataFolder.h"
#include "support/ScopedDataLocation.h"
#include "support/ScopedEnvironment.h"
#include "support/X11WindowTest.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

constexpr int c_LastFrame = 30;

const char c_Framework[] = "<framework><DebugLog>true</DebugLog><GameTitle>Engine Test Game</GameTitle>"
                           "<Company>VelmoTests</Company><Project>EngineRun</Project>"
                           "<GameContext><Window><Fullscreen>false</Fullscreen>"
                           "<Resolutions><FixedModes>640x480</FixedModes></Resolutions></Window>"
                           "<Renderer><UseGL>true</UseGL></Renderer></GameContext></framework>";

// Asks its window to close in its third frame, as the window manager's close button does,
// and quits by itself at the last frame.
class ClosingScreen : public Screen {
public:
    explicit ClosingScreen(GameContext & context) : Screen(context) {}

    void CalcScene() override
    {
        Screen::CalcScene();
        ++frames;
        if (frames == 3) {
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.event = SDL_WINDOWEVENT_CLOSE;
            event.window.windowID = SDL_GetWindowID(static_cast<SDL_Window *>(GetWindow().GetHandle()));
            SDL_PushEvent(&event);
        }
        if (frames == c_LastFrame) {
            QuitScreenLoop();
        }
    }

    int frames = 0;
};

class ClosingGame : public Game {
public:
    ClosingGame(ScreenManager & manager, bool preventQuit, std::vector<std::string> & report)
        : Game(manager), m_PreventQuit(preventQuit), m_Report(report)
    {
    }

    e_FunctionExitResult Run() override
    {
        GameContext & context = GetScreenManager().GetContext();
        context.SetPreventQuitFlag(m_PreventQuit);
        m_Report.push_back("title " + context.GetWindow().GetTitle());
        const RefCounterPtr<ClosingScreen> screen(new ClosingScreen(context));
        GetScreenManager().ShowMainScreen(*screen, true, 0.0);
        m_Report.push_back("frames " + std::to_string(screen->frames));
        return e_FunctionExitResult::Success;
    }

private:
    bool m_PreventQuit;
    std::vector<std::string> & m_Report;
};

class ClosingGameFactory : public GameFactory {
public:
    explicit ClosingGameFactory(bool preventQuit) : m_PreventQuit(preventQuit) {}
    Game * CreateGame(ScreenManager & manager) override { return new ClosingGame(manager, m_PreventQuit, report); }

    std::vector<std::string> report;

private:
    bool m_PreventQuit;
};

// A game that notes what it is drawn with and ends at once.
class DrawingKindGame : public Game {
public:
    DrawingKindGame(ScreenManager & manager, std::string & report) : Game(manager), m_Report(report) {}

    e_FunctionExitResult Run() override
    {
        GameContext & context = GetScreenManager().GetContext();
        const Uint32 flags = SDL_GetWindowFlags(static_cast<SDL_Window *>(context.GetWindow().GetHandle()));
        m_Report = context.GetRenderer().GetName() + ((flags & SDL_WINDOW_OPENGL) ? ", GL window" : ", plain window");
        return e_FunctionExitResult::Success;
    }

private:
    std::string & m_Report;
};

class DrawingKindGameFactory : public GameFactory {
public:
    Game * CreateGame(ScreenManager & manager) override { return new DrawingKindGame(manager, report); }

    std::string report;
};

// The centre pixel of the screen manager's layers, drawn into a texture target.
Color CentreOfLayers(ScreenManager & manager)
{
    Renderer & renderer = manager.GetContext().GetRenderer();
    const VideoMode mode = manager.GetContext().GetWindow().GetVideoMode();
    RefCounterPtr<TextureRenderTarget> target;
    renderer.GetGraphicFactory().CreateTextureRenderTarget(false, PointT<int>(mode.GetWidth(), mode.GetHeight()),
        target);
    const RefCounterPtr<RenderTarget> previous = renderer.SetRenderTarget(target.Get());
    if (renderer.BeginScene()) {
        renderer.Clear(Color(0, 0, 0, 255));
        manager.GetRootScreen()->RenderScene();
        renderer.EndScene();
    }
    renderer.Display();
    renderer.SetRenderTarget(previous.Get());
    RefCounterPtr<Image> image;
    if (!target->IsTextureReady() || !target->GetTexture().GetTextureImage(0, image, RectT<int>())) {
        return Color();
    }
    const std::uint8_t * pixel = image->GetPixels(PointT<int>(image->GetWidth() / 2, image->GetHeight() / 2));
    return Color(pixel[0], pixel[1], pixel[2], 255);
}

class WhiteScreen : public Screen {
public:
    explicit WhiteScreen(GameContext & context)
        : Screen(context), m_pRect(new FillRect(context.GetRenderer(), 4000.0f, 4000.0f, Color(255, 255, 255, 255)))
    {
    }
    void RenderScene() override
    {
        Screen::RenderScene();
        m_pRect->Render();
    }

private:
    RefCounterPtr<FillRect> m_pRect;
};

// A popup that draws nothing of its own and looks at the layers below it a second after it
// has become active.
class LookingPopup : public Screen {
public:
    LookingPopup(GameContext & context, ScreenManager & manager) : Screen(context), m_Manager(manager) {}
    void CalcScene() override
    {
        Screen::CalcScene();
        if (IsActive() && !m_Looked && GetClock().GetTime() >= 1.0f) {
            m_Looked = true;
            seen = CentreOfLayers(m_Manager);
        }
    }
    Color seen;

private:
    ScreenManager & m_Manager;
    bool m_Looked = false;
};

struct ShadeReport {
    Color before;
    Color during;
    Color after;
    double seconds = 0.0;
};

// Shows a white main screen, then a modal popup over a shade for 2 seconds of game time.
class ShadeGame : public Game {
public:
    ShadeGame(ScreenManager & manager, ShadeReport & report) : Game(manager), m_Report(report) {}

    e_FunctionExitResult Run() override
    {
        ScreenManager & manager = GetScreenManager();
        GameContext & context = manager.GetContext();
        const RefCounterPtr<WhiteScreen> main(new WhiteScreen(context));
        manager.ShowMainScreen(*main, false, 0.0);
        manager.WaitTransitionsEnd();
        m_Report.before = CentreOfLayers(manager);
        const RefCounterPtr<LookingPopup> popup(new LookingPopup(context, manager));
        const double start = context.GetRenderer().GetMainClock().GetTime();
        manager.ShowPopupModal(*popup, true, 2.0);
        m_Report.seconds = context.GetRenderer().GetMainClock().GetTime() - start;
        m_Report.during = popup->seen;
        manager.WaitTransitionsEnd();
        m_Report.after = CentreOfLayers(manager);
        return e_FunctionExitResult::Success;
    }

private:
    ShadeReport & m_Report;
};

class ShadeGameFactory : public GameFactory {
public:
    Game * CreateGame(ScreenManager & manager) override { return new ShadeGame(manager, report); }
    ShadeReport report;
};

class GameEngineRunTest : public test::X11WindowTest {
protected:
    void SetUp() override
    {
        X11WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        m_pHome.reset(new test::ScopedEnvironment("XDG_DATA_HOME", m_Location.GetPath().c_str()));
        m_Data.Write("xml/framework.xml", c_Framework);
        m_Data.Write("xml/text_framework.xml", "<Texts><GameTitle><EN>Engine Test Game</EN></GameTitle></Texts>");
        m_Data.Write("xml/sfx.xml", "<sfx></sfx>");
    }

    std::string LogText() const
    {
        return test::ReadWholeFile(m_Location.GetPath() + "/VelmoTests/EngineRun/ProgramLog/Current/zyn1-debug.log");
    }

    test::ScopedDataLocation m_Location{false};
    test::GameDataFolder m_Data;
    std::unique_ptr<test::ScopedEnvironment> m_pHome;
};

// Closing the window stops the game loop; the run then ends in order and writes its end
// records.
TEST_F(GameEngineRunTest, ClosingTheWindowEndsTheRunInOrder)
{
    ClosingGameFactory factory(false);
    EXPECT_EQ(GameEngine::RunGame(factory, 1, 0, 30), e_FunctionExitResult::Success);
    ASSERT_EQ(factory.report.size(), 2u);
    EXPECT_EQ(factory.report[0], "title Engine Test Game");
    EXPECT_LT(std::stoi(factory.report[1].substr(7)), c_LastFrame);
    const std::string log = LogText();
    const std::size_t close = log.find("OnWindowWantToClose10");
    const std::size_t stop = log.find("Game loop will be stopped.");
    const std::size_t loop = log.find("Game loop finished.");
    const std::size_t unsafe = log.find("UnsafeRun called successfully.");
    const std::size_t safe = log.find("Game safe run finished.");
    ASSERT_NE(close, std::string::npos) << log;
    EXPECT_LT(close, stop);
    EXPECT_LT(stop, loop);
    EXPECT_LT(loop, unsafe);
    EXPECT_LT(unsafe, safe);
    EXPECT_NE(log.find("Product: VelmoTests EngineRun Build: 1.0.30 Framework: 2.0.1"), std::string::npos);
}

// A game drawn in software gets a window made without GL, which would load the GL driver
// for nothing (the other tests here draw through GL, in GL windows).
TEST_F(GameEngineRunTest, AGameDrawnInSoftwareGetsAWindowWithoutGL)
{
    std::string framework = c_Framework;
    framework.replace(framework.find("<UseGL>true</UseGL>"), 19, "<UseGL>false</UseGL>");
    m_Data.Write("xml/framework.xml", framework);
    DrawingKindGameFactory factory;
    EXPECT_EQ(GameEngine::RunGame(factory, 1, 0, 0), e_FunctionExitResult::Success);
    EXPECT_EQ(factory.report, "Direct3D8, plain window");
}

// A game that prevents quitting keeps running when the window is asked to close.
TEST_F(GameEngineRunTest, ThePreventQuitFlagKeepsTheGameRunning)
{
    ClosingGameFactory factory(true);
    EXPECT_EQ(GameEngine::RunGame(factory, 1, 0, 30), e_FunctionExitResult::Success);
    ASSERT_EQ(factory.report.size(), 2u);
    EXPECT_EQ(factory.report[1], "frames " + std::to_string(c_LastFrame));
    EXPECT_NE(LogText().find("OnWindowWantToClose11"), std::string::npos);
}

// A modal popup over a shade darkens the main screen to half; its 2-second time limit ends it
// after 2 seconds of renderer time, and the shade goes with it.
TEST_F(GameEngineRunTest, AModalPopupDarkensTheScreenBelowUntilItsTimeLimit)
{
    ShadeGameFactory factory;
    EXPECT_EQ(GameEngine::RunGame(factory, 1, 0, 0), e_FunctionExitResult::Success);
    EXPECT_EQ(factory.report.before, Color(255, 255, 255, 255));
    EXPECT_NEAR(factory.report.during.r, 128, 4);
    EXPECT_EQ(factory.report.during.r, factory.report.during.b);
    EXPECT_EQ(factory.report.after, Color(255, 255, 255, 255));
    EXPECT_GE(factory.report.seconds, 2.0);
    EXPECT_LT(factory.report.seconds, 2.5);
}

} // namespace
} // namespace zyn
