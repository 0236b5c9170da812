#include "engine/graphics/renderer/Renderer.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ParticleFrameBudget.h"
#include "engine/screens/ScreenManager.h"
#include "engine/screens/ScreenShade.h"
#include "engine/screens/TModalScreen.h"

#include "support/GameDataFolder.h"
#include "support/ManualGraphicsTime.h"
#include "support/ScreenSetup.h"
#include "support/StandardScreenData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zyn {
namespace {

using ::testing::ElementsAre;

constexpr double c_FrameSeconds = 0.05;

// A probe that moves the graphics time on by one frame whenever it is calculated, and lets
// a test act in a given frame of its own.
class DrivenScreen : public test::ProbeScreen {
public:
    DrivenScreen(GameContext & context, const std::string & name, std::vector<std::string> * log,
                 test::ManualGraphicsTime & time, const Color & colour = Color(255, 0, 0, 255))
        : ProbeScreen(context, name, log, colour), m_Time(time)
    {
    }

    void CalcScene() override
    {
        ProbeScreen::CalcScene();
        m_Time.Advance(c_FrameSeconds);
        if (onFrame) {
            onFrame(GetCalcCount());
        }
    }

    std::function<void(int)> onFrame;

private:
    test::ManualGraphicsTime & m_Time;
};

// A probe that draws, as its effects, particles that ask for the frame's whole particle
// budget, and keeps how many it was let draw in each frame.
class BudgetScreen : public test::ProbeScreen {
public:
    explicit BudgetScreen(GameContext & context) : ProbeScreen(context, "B") {}

    void RenderScene() override
    {
        ProbeScreen::RenderScene();
        drawn.push_back(ParticleFrameBudget::Current().ForDrawing(8, ParticleCost{8, 1024.0f, 1}, 1.0f));
    }

    std::vector<std::size_t> drawn;
};

class ScreenManagerTest : public test::ScreenTestBase {
protected:
    ScreenManagerTest() : manager(new ScreenManager(*setup.context, nullptr)) {}
    ~ScreenManagerTest() override { manager->ReleaseScreens(); }

    RefCounterPtr<DrivenScreen> MakeDriven(const std::string & name, const Color & colour = Color(255, 0, 0, 255))
    {
        return RefCounterPtr<DrivenScreen>(new DrivenScreen(*setup.context, name, &log, time, colour));
    }

    double GameTime() const { return setup.renderer->GetMainClock().GetTime(); }

    // Events of the named probes only, in order.
    std::vector<std::string> EventsOf(const std::vector<std::string> & names) const
    {
        std::vector<std::string> events;
        for (const std::string & line : log) {
            for (const std::string & name : names) {
                if (line.compare(0, name.size() + 1, name + ":") == 0) {
                    events.push_back(line);
                }
            }
        }
        return events;
    }

    // Frames presented since the renderer's log was last cleared.
    int Presents() const
    {
        int presents = 0;
        for (const auto & call : setup.renderer->GetCallLog()) {
            presents += call.call == impl::RecordingRenderer::e_Call::Display ? 1 : 0;
        }
        return presents;
    }

    test::ManualGraphicsTime time;
    RefCounterPtr<ScreenManager> manager;
};

// The modal popup's loop ends on its time limit in renderer time; the popup quits its loop
// all the same, so that the shade below it fades out and both leave the popup layer.
TEST_F(ScreenManagerTest, ModalPopupWithTimeLimitEndsAfterItsGameTimeAndTakesItsShade)
{
    const RefCounterPtr<DrivenScreen> main = MakeDriven("M");
    const RefCounterPtr<DrivenScreen> popup = MakeDriven("P", Color(0, 0, 255, 255));
    manager->ShowMainScreen(*main, false, 0.0);
    manager->WaitTransitionsEnd();
    log.clear();
    bool shadeSeen = false;
    popup->onFrame = [&](int) {
        for (const impl::DrawRecord & draw : setup.renderer->GetDrawLog()) {
            shadeSeen = shadeSeen || (draw.params.color == Color(0, 0, 0, 255) && draw.globalAlpha > 0.0f);
        }
        setup.renderer->ClearLogs();
    };
    const double start = GameTime();
    manager->ShowPopupModal(*popup, true, 2.0);
    EXPECT_GE(GameTime() - start, 2.0);
    EXPECT_LT(GameTime() - start, 2.0 + 4 * c_FrameSeconds);
    EXPECT_TRUE(shadeSeen);
    EXPECT_THAT(EventsOf({"M", "P"}),
        ElementsAre("M:OnDeactivate", "P:OnInitScreenLoop", "P:OnTransitionStarted (open)",
            "P:OnTransitionOver (open)", "P:OnActivate", "P:OnScreenShow", "P:OnQuitScreenLoop", "P:OnDeactivate",
            "M:OnActivate"));
    manager->WaitTransitionsEnd();
    // The finished wrappers leave in the next frame's calculation.
    manager->GetRootScreen()->CalcScene();
    EXPECT_TRUE(manager->IsTransitionOver());
    EXPECT_FALSE(popup->IsModal());
    EXPECT_EQ(manager->GetRunner()->GetModalScreen(), nullptr);
}

TEST_F(ScreenManagerTest, PausedTimeDoesNotCountAgainstAPopupsTimeLimit)
{
    const RefCounterPtr<DrivenScreen> main = MakeDriven("M");
    const RefCounterPtr<DrivenScreen> popup = MakeDriven("P");
    manager->ShowMainScreen(*main, false, 0.0);
    popup->onFrame = [&](int frame) {
        if (frame == 5) {
            setup.context->PauseGame(true);
        }
        if (frame > 5 && frame <= 205) {
            time.Advance(c_FrameSeconds);
        }
        if (frame == 205) {
            setup.context->PauseGame(false);
        }
    };
    const double start = GameTime();
    manager->ShowPopupModal(*popup, false, 2.0);
    EXPECT_GE(GameTime() - start, 2.0);
    EXPECT_GT(popup->GetCalcCount(), 205);
}

// A nested loop that ends by an exception leaves the runner and the screens as they were:
// the popup is no longer modal, no loop screen remains and the main screen is active again.
TEST_F(ScreenManagerTest, AnExceptionFromANestedLoopRestoresRunnerAndLayers)
{
    const RefCounterPtr<DrivenScreen> main = MakeDriven("M");
    const RefCounterPtr<DrivenScreen> popup = MakeDriven("P");
    manager->ShowMainScreen(*main, false, 0.0);
    manager->WaitTransitionsEnd();
    popup->onFrame = [](int frame) {
        if (frame == 3) {
            throw Exception("broken popup");
        }
    };
    EXPECT_THROW(manager->ShowPopupModal(*popup, true, 0.0), Exception);
    EXPECT_FALSE(popup->IsModal());
    EXPECT_FALSE(popup->IsScreenLoopRunning());
    EXPECT_EQ(manager->GetRunner()->GetModalScreen(), nullptr);
    EXPECT_TRUE(main->IsActive());
}

// Quitting the game loop ends every running loop at its next exit test, the innermost first.
TEST_F(ScreenManagerTest, QuittingTheGameLoopEndsNestedLoopsInnermostFirst)
{
    const RefCounterPtr<DrivenScreen> main = MakeDriven("M");
    const RefCounterPtr<DrivenScreen> popup = MakeDriven("P");
    std::vector<std::string> ends;
    main->onFrame = [&](int frame) {
        if (frame == 2) {
            manager->ShowPopupModal(*popup, false, 0.0);
            ends.push_back("popup");
        }
    };
    popup->onFrame = [&](int frame) {
        if (frame == 4) {
            setup.context->QuitGameLoop();
        }
    };
    manager->ShowMainScreen(*main, true, 0.0);
    ends.push_back("main");
    EXPECT_THAT(ends, ElementsAre("popup", "main"));
    // A popup shown while the game loop is stopped shows nothing.
    const RefCounterPtr<DrivenScreen> late = MakeDriven("L");
    manager->ShowPopupModal(*late, true, 0.0);
    EXPECT_EQ(late->GetCalcCount(), 0);
}

// A loop whose exit holds at once runs no cycle, yet calculates once before; when it holds
// because the game ends, no frame is drawn or presented after it: one that no one sees would
// only hold back the end and its save where frames are slow.
TEST_F(ScreenManagerTest, ALoopThatEndsAtOnceAsTheGameEndsCalculatesOnceAndPresentsNothing)
{
    const RefCounterPtr<DrivenScreen> main = MakeDriven("M");
    manager->ShowMainScreen(*main, false, 0.0);
    setup.context->QuitGameLoop();
    setup.renderer->ClearLogs();
    manager->ContinueMainScreen(0.0);
    EXPECT_EQ(main->GetCalcCount(), 1);
    EXPECT_EQ(Presents(), 0);
}

// A loop that its own screen ends still shows its last state once, as the game goes on.
TEST_F(ScreenManagerTest, ALoopThatItsScreenEndsAtOnceCalculatesOnceAndPresentsOnce)
{
    const RefCounterPtr<DrivenScreen> main = MakeDriven("M");
    manager->ShowMainScreen(*main, false, 0.0);
    main->onFrame = [&main](int) { main->QuitScreenLoop(); };
    setup.renderer->ClearLogs();
    manager->ContinueMainScreen(0.0);
    EXPECT_EQ(main->GetCalcCount(), 1);
    EXPECT_EQ(Presents(), 1);
}

// A frame drawn on demand, as the system asks while the window is not active, is a frame of its
// own: its effects share a whole frame's particles, not what the game's last frame left.
TEST_F(ScreenManagerTest, AFrameDrawnOnDemandHasAFrameOfParticlesOfItsOwn)
{
    const RefCounterPtr<BudgetScreen> main(new BudgetScreen(*setup.context));
    manager->ShowMainScreen(*main, false, 0.0);
    manager->WaitTransitionsEnd();
    ParticleFrameBudget::Current().BeginFrame();
    manager->GetRootScreen()->RenderScene();
    setup.window->SetActiveOverride(false);
    manager->OnWindowDrawContent(*setup.window);
    setup.window->SetActiveOverride(true);
    ASSERT_GE(main->drawn.size(), 2u);
    EXPECT_EQ(main->drawn[main->drawn.size() - 2], 8u);
    EXPECT_EQ(main->drawn.back(), 8u);
}

// The system asks for the window's content while it is not active (it was uncovered, say):
// a frame is drawn and presented then, but none once the game is asked to end, as in its loop,
// where a frame that reaches the window would count as seen by a player who is leaving.
TEST_F(ScreenManagerTest, AFrameOnDemandIsDrawnOnlyWhileTheGameRuns)
{
    const RefCounterPtr<DrivenScreen> main = MakeDriven("M");
    manager->ShowMainScreen(*main, false, 0.0);
    manager->WaitTransitionsEnd();
    setup.window->SetActiveOverride(false);
    for (const bool running : {true, false}) {
        if (!running) {
            setup.context->QuitGameLoop();
        }
        setup.renderer->ClearLogs();
        manager->OnWindowDrawContent(*setup.window);
        EXPECT_EQ(Presents(), running ? 1 : 0) << "running: " << running;
    }
    setup.window->SetActiveOverride(true);
}

TEST_F(ScreenManagerTest, PopupsCloseAtOnceOrAfterTheirCloseTransition)
{
    const RefCounterPtr<DrivenScreen> main = MakeDriven("M");
    manager->ShowMainScreen(*main, false, 0.0);
    const RefCounterPtr<DrivenScreen> quick = MakeDriven("Q");
    const RefCounterPtr<DrivenScreen> slow = MakeDriven("S");
    slow->SetTransition(e_Transition::Close, TransitionInfo(e_TransitionEffect::Fade, 0.5f));
    ScreenId quickId;
    ScreenId slowId;
    manager->ShowPopup(*quick, quickId);
    manager->ShowPopup(*slow, slowId);
    manager->WaitTransitionsEnd();
    manager->ClosePopup(quickId, false);
    EXPECT_FALSE(manager->IsPopupShown(quickId));
    manager->ClosePopup(slowId, true);
    EXPECT_TRUE(manager->IsPopupShown(slowId));
    manager->WaitTransitionsEnd();
    manager->GetRootScreen()->CalcScene();
    EXPECT_FALSE(manager->IsPopupShown(slowId));
}

// An opaque popup keeps the main screen from being drawn; it is still calculated.
TEST_F(ScreenManagerTest, AnOpaquePopupHidesTheMainScreen)
{
    const RefCounterPtr<DrivenScreen> main = MakeDriven("M", Color(255, 0, 0, 255));
    const RefCounterPtr<DrivenScreen> popup = MakeDriven("P", Color(0, 0, 255, 255));
    popup->SetOpaque(true);
    manager->ShowMainScreen(*main, false, 0.0);
    ScreenId id;
    manager->ShowPopup(*popup, id);
    manager->WaitTransitionsEnd();
    setup.renderer->ClearLogs();
    const int calculations = main->GetCalcCount();
    manager->GetRootScreen()->CalcScene();
    manager->GetRootScreen()->RenderScene();
    EXPECT_GT(main->GetCalcCount(), calculations);
    EXPECT_THAT(setup.TakeDrawnColors(), ElementsAre(Color(0, 0, 255, 255)));
}

// Without a standard message screen a message shows nothing and answers its default button.
TEST_F(ScreenManagerTest, WithoutAMessageScreenTheDefaultButtonAnswers)
{
    const std::pair<e_MessageButton, e_ModalResult> cases[] = {
        {e_MessageButton::Ok, e_ModalResult::Ok},
        {e_MessageButton::Yes, e_ModalResult::Yes},
        {e_MessageButton::No, e_ModalResult::No},
        {e_MessageButton::Cancel, e_ModalResult::Cancel},
    };
    test::GameDataFolder data;
    data.Write("xml/framework.xml", "<framework></framework>");
    for (const auto & c : cases) {
        const MessageDefinition message("Header", "Text", {c.first}, c.first, nullptr, std::string());
        EXPECT_EQ(manager->ShowMessage(message, 0.0), c.second);
    }
    data.Write("xml/text_framework.xml", test::TextDocument("<Common><Attention><EN>Attention</EN></Attention></Common>"));
    ResourceLoader::Instance().SetLanguageId("EN");
    manager->ShowErrorMessage("Broken");
}

// A message popup made from the standard message screen runs over a shade until it is
// answered, or until its time limit.
TEST_F(ScreenManagerTest, MessagesRunAsModalPopupsFromTheStandardMessageScreen)
{
    test::StandardScreenData game;
    const RefCounterPtr<DrivenScreen> main = MakeDriven("M");
    manager->ShowMainScreen(*main, false, 0.0);
    const MessageDefinition message("Header", "Text", {e_MessageButton::Yes, e_MessageButton::No},
        e_MessageButton::No, nullptr, std::string());
    double start = GameTime();
    EXPECT_EQ(manager->ShowMessage(message, 2.0), e_ModalResult::Cancel);
    EXPECT_GE(GameTime() - start, 2.0);
    main->onFrame = [&](int) {
        auto * popup = dynamic_cast<TModalScreen *>(manager->GetRunner()->GetModalScreen());
        if (popup && popup->IsActive()) {
            popup->QuitScreenLoop(ModalResult(e_ModalResult::Yes));
        }
    };
    start = GameTime();
    EXPECT_EQ(manager->ShowMessage(message, 0.0), e_ModalResult::Yes);
    EXPECT_LT(GameTime() - start, 2.0);
    // The cached message screen goes before the data whose fonts and pictures it uses.
    manager->ReleaseScreens();
}

// The shade's opacity is 1 - "Transparency", kept within [0, 1].
TEST(ScreenShadeTest, OpacityComesFromTheTransparencySettingClamped)
{
    struct Case {
        const char * settings;
        float alpha;
    };
    const Case cases[] = {
        {"", 0.5f},
        {"<PauseShade><Transparency>0.25</Transparency></PauseShade>", 0.75f},
        {"<PauseShade><Transparency>1</Transparency></PauseShade>", 0.0f},
        {"<PauseShade><Transparency>1.5</Transparency></PauseShade>", 0.0f},
        {"<PauseShade><Transparency>-2</Transparency></PauseShade>", 1.0f},
    };
    for (const Case & c : cases) {
        test::GameDataFolder data;
        data.Write("xml/framework.xml", std::string("<framework>") + c.settings + "</framework>");
        test::ScreenSetup setup;
        const RefCounterPtr<test::ProbeScreen> shaded(new test::ProbeScreen(*setup.context, "M"));
        const RefCounterPtr<impl::ScreenShade> shade(new impl::ScreenShade(*shaded, *setup.context));
        EXPECT_FLOAT_EQ(shade->GetAlpha(), c.alpha) << c.settings;
        setup.renderer->ClearLogs();
        shade->RenderScene();
        EXPECT_EQ(setup.renderer->GetDrawLog().size(), c.alpha > 0.0f ? 1u : 0u) << c.settings;
    }
}

} // namespace
} // namespace zyn
