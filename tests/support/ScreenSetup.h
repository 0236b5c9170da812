#pragma once

#include "engine/graphics/drawables/FillRect.h"
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"

#include "support/FakeWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn::test {

// Advances every clock of the renderer by dt, as a displayed frame of that length would;
// clocks that would skip this step (new or just resumed) take it all the same.
void AdvanceClocks(const Renderer & renderer, float dt);

// Draws the screen and presents the frame, as the game's loop does once a popup opens, for
// closers that end a popup's loop as it starts: what counts only once the player could have
// seen it (a tip counts as shown) counts as it would in the game.
void PresentFrameOf(Screen & screen);
// Draws the screen and ends the game as the window's close taken in that frame does: the
// frame is never presented, and what counts only once the player could have seen it does not.
void CloseTheGameIn(Screen & screen);

// A game context on a recording renderer over a window without a system window.
struct ScreenSetup {
    explicit ScreenSetup(const PointT<int> & size = PointT<int>(800, 600));

    void AdvanceClocks(float dt) const { test::AdvanceClocks(*renderer, dt); }
    // The colours of the draws recorded since the last call, in order; clears the log.
    std::vector<Color> TakeDrawnColors() const;

    RefCounterPtr<FakeWindow> window;
    RefCounterPtr<impl::RecordingRenderer> renderer;
    RefCounterPtr<GameContext> context;
};

// A screen that writes its hooks as "name:Hook" lines to a shared log, counts its
// calculations and draws one window-sized rectangle of its own colour.
class ProbeScreen : public Screen {
public:
    ProbeScreen(GameContext & context, const std::string & name, std::vector<std::string> * log = nullptr,
                const Color & colour = Color(255, 0, 0, 255));

    void CalcScene() override;
    void RenderScene() override;
    // Hands over to a new probe named after this one with a "'" appended.
    void Recreate(ProgressInfo progress) override;

    const std::string & GetName() const { return m_Name; }
    int GetCalcCount() const { return m_CalcCount; }
    const std::vector<float> & GetRecreateRanges() const { return m_RecreateRanges; }
    // Lets a test hand over to a screen of its choice.
    void HandOverTo(Screen * replacement) { HandleRecreate(replacement); }
    bool IsOpaque() const { return m_Opaque; }
    void SetOpaque(bool opaque) { m_Opaque = opaque; }
    bool IsTransparent() const override { return !m_Opaque; }

    std::vector<std::string> keys;
    // The renderer's offset at each drawing.
    std::vector<PointT<float>> drawnOffsets;

protected:
    void OnInitScreenLoop(bool continued) override;
    void OnQuitScreenLoop() override;
    void OnScreenShow() override;
    void OnScreenHide() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnTransitionStarted(ScreenTransition & transition) override;
    void OnTransitionOver(ScreenTransition & transition) override;
    void OnCustomMessage(const std::string & message) override;
    void OnKeyDown(KeyboardInput & input, e_Key key) override;

private:
    void Write(const std::string & line) const;

    std::string m_Name;
    std::vector<std::string> * m_pLog;
    Color m_Colour;
    RefCounterPtr<FillRect> m_pRect;
    int m_CalcCount = 0;
    bool m_Opaque = false;
    std::vector<float> m_RecreateRanges;
};

// Writes the screen events it hears as "name:Event" lines, naming probes by their name.
class ScreenEventLog : public ScreenEventSink {
public:
    explicit ScreenEventLog(std::vector<std::string> & log) : m_Log(log) {}

    void OnInitScreenLoop(Screen & screen, bool) override { Write(screen, "OnInitScreenLoop"); }
    void OnQuitScreenLoop(Screen & screen) override { Write(screen, "OnQuitScreenLoop"); }
    void OnScreenShow(Screen & screen) override { Write(screen, "OnScreenShow"); }
    void OnScreenHide(Screen & screen) override { Write(screen, "OnScreenHide"); }
    void OnScreenActivate(Screen & screen) override { Write(screen, "OnScreenActivate"); }
    void OnScreenDeactivate(Screen & screen) override { Write(screen, "OnScreenDeactivate"); }
    void OnScreenTransitionStarted(Screen & screen, RefCounterPtr<ScreenTransition> transition) override;
    void OnScreenTransitionOver(Screen & screen, RefCounterPtr<ScreenTransition> transition) override;
    void OnScreenCalcScene(Screen & screen, float) override { Write(screen, "OnScreenCalcScene"); }
    void OnScreenRecreate(Screen & screen, Screen *) override { Write(screen, "OnScreenRecreate"); }
    void OnScreenCustomMessage(Screen & screen, const std::string & message) override
    {
        Write(screen, "OnScreenCustomMessage " + message);
    }

private:
    void Write(Screen & screen, const std::string & event);

    std::vector<std::string> & m_Log;
};

// Tests of screens on one setup, with probes that write to one shared log.
class ScreenTestBase : public ::testing::Test {
protected:
    RefCounterPtr<ProbeScreen> MakeProbe(const std::string & name)
    {
        return RefCounterPtr<ProbeScreen>(new ProbeScreen(*setup.context, name, &log));
    }

    ScreenSetup setup;
    std::vector<std::string> log;
};

} // namespace zyn::test
