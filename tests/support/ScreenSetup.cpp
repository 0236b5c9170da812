/*
 * Builds a game context over a fake window and a recording renderer, and supplies probes that log
 * what the screen framework does to them. DrawFrameOf is the shared step: it renders only when
 * BeginScene succeeds. PresentFrameOf then displays the frame, while CloseTheGameIn quits the loop
 * instead. ProbeScreen and ScreenEventLog write to a caller-owned vector in the same "name:Event"
 * form, so a test can compare one interleaved sequence of hooks and sink events.
 */
#include "support/ScreenSetup.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/screens/ScreenTransition.h"

namespace zyn::test {
namespace {

// The suffix starts with a space, so a hook name gains it directly, for example "OnTransitionOver
// (close)".
std::string TransitionKind(const ScreenTransition & transition)
{
    return transition.IsOpenTransition() ? " (open)" : " (close)";
}

} // namespace

// The members are built in declaration order, and each one needs the one before it: the renderer
// wraps the window, and the context wraps the renderer.
ScreenSetup::ScreenSetup(const PointT<int> & size)
    : window(new FakeWindow(VideoMode(size.x, size.y, 32), false)),
      renderer(new impl::RecordingRenderer(*window)),
      context(new GameContext(*renderer))
{
}

namespace {

void DrawFrameOf(Screen & screen)
{
    Renderer & renderer = screen.GetRenderer();
    // EndScene is paired only with a successful BeginScene; when it fails, nothing is drawn and
    // the frame is empty.
    if (renderer.BeginScene()) {
        screen.RenderScene();
        renderer.EndScene();
    }
}

} // namespace

void PresentFrameOf(Screen & screen)
{
    DrawFrameOf(screen);
    screen.GetRenderer().Display();
}

void CloseTheGameIn(Screen & screen)
{
    DrawFrameOf(screen);
    screen.GetContext().QuitGameLoop();
}

void AdvanceClocks(const Renderer & renderer, float dt)
{
    // A paused clock gets a single call. An unpaused clock whose delta is not dt times the
    // overclocking factor gets a second call; with a factor of 1 and dt 0.016, any delta other
    // than 0.016 triggers it.
    for (const RefCounterPtr<RendererClock> & clock : renderer.GetClocks()) {
        clock->SetFrameTime(dt);
        // A clock that skipped its step has not taken the step's delta.
        if (clock->GetTimeDelta() != dt * RendererClock::GetOverclocking() && !clock->IsTimePaused()) {
            clock->SetFrameTime(dt);
        }
    }
}

std::vector<Color> ScreenSetup::TakeDrawnColors() const
{
    std::vector<Color> colours;
    // Gives one colour per draw record, in log order.
    for (const impl::DrawRecord & draw : renderer->GetDrawLog()) {
        colours.push_back(draw.params.color);
    }
    renderer->ClearLogs();
    return colours;
}

ProbeScreen::ProbeScreen(GameContext & context, const std::string & name, std::vector<std::string> * log,
                         const Color & colour)
    : Screen(context), m_Name(name), m_pLog(log), m_Colour(colour),
      m_pRect(new FillRect(context.GetRenderer(), 800.0f, 600.0f, colour))
{
}

void ProbeScreen::Write(const std::string & line) const
{
    // A probe made without a log writes nothing, but it still counts calculations and records
    // offsets and keys.
    if (m_pLog) {
        m_pLog->push_back(m_Name + ":" + line);
    }
}

void ProbeScreen::CalcScene()
{
    // Counted before the base call, so each call is counted even if the base returns early.
    ++m_CalcCount;
    Screen::CalcScene();
}

void ProbeScreen::RenderScene()
{
    Screen::RenderScene();
    // The offset is taken after the base has drawn and before the probe's own rectangle, one entry
    // per RenderScene.
    drawnOffsets.push_back(GetRenderer().GetOffset());
    m_pRect->Render();
}

void ProbeScreen::Recreate(ProgressInfo progress)
{
    // Ranges are stored flat as pairs, from then to; a progress from 0.2 to 0.5 appends 0.2 and
    // 0.5.
    m_RecreateRanges.push_back(progress.GetFrom());
    m_RecreateRanges.push_back(progress.GetTo());
    // The replacement shares the log and colour. Its name gains a quote each time, so "a" becomes
    // "a'" and then "a''".
    RefCounterPtr<ProbeScreen> replacement(new ProbeScreen(GetContext(), m_Name + "'", m_pLog, m_Colour));
    HandleRecreate(replacement.Get());
}

void ProbeScreen::OnInitScreenLoop(bool) { Write("OnInitScreenLoop"); }
void ProbeScreen::OnQuitScreenLoop() { Write("OnQuitScreenLoop"); }
void ProbeScreen::OnScreenShow() { Write("OnScreenShow"); }
void ProbeScreen::OnScreenHide() { Write("OnScreenHide"); }
void ProbeScreen::OnActivate() { Write("OnActivate"); }
void ProbeScreen::OnDeactivate() { Write("OnDeactivate"); }
void ProbeScreen::OnTransitionStarted(ScreenTransition & transition)
{
    Write("OnTransitionStarted" + TransitionKind(transition));
}
void ProbeScreen::OnTransitionOver(ScreenTransition & transition)
{
    Write("OnTransitionOver" + TransitionKind(transition));
}
void ProbeScreen::OnCustomMessage(const std::string & message) { Write("OnCustomMessage " + message); }
// Only key names are kept; key releases are not recorded.
void ProbeScreen::OnKeyDown(KeyboardInput &, e_Key key) { keys.push_back(KeyboardInput::GetKeyName(key)); }

void ScreenEventLog::OnScreenTransitionStarted(Screen & screen, RefCounterPtr<ScreenTransition> transition)
{
    Write(screen, "OnScreenTransitionStarted" + TransitionKind(*transition));
}

void ScreenEventLog::OnScreenTransitionOver(Screen & screen, RefCounterPtr<ScreenTransition> transition)
{
    Write(screen, "OnScreenTransitionOver" + TransitionKind(*transition));
}

void ScreenEventLog::Write(Screen & screen, const std::string & event)
{
    // Probes are found by dynamic_cast; any other screen is logged as "?".
    const auto * probe = dynamic_cast<const ProbeScreen *>(&screen);
    m_Log.push_back((probe ? probe->GetName() : std::string("?")) + ":" + event);
}

} // namespace zyn::test
