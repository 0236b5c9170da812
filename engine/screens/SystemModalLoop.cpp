#include "engine/screens/SystemModalLoop.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/platform/RunHook.h"
#include "engine/runtime/ParticleFrameBudget.h"
#include "engine/runtime/PlatformServices.h"
#include "engine/runtime/SystemInfo.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"

namespace zyn {

SystemModalLoop::SystemModalLoop(Screen & screen) : m_pScreen(&screen), m_MessageLoop(false)
{
    m_pScreen->GetWindow().AddSink(*this);
}

SystemModalLoop::~SystemModalLoop()
{
    m_pScreen->GetWindow().RemoveSink(*this);
}

void SystemModalLoop::RunModalLoop(ModalLoopExitCondition & condition, bool limitFrameRate, bool wait)
{
    m_pScreen->CalcScene();
    while (!condition.IsExit()) {
        GameCycle(wait);
        WaitCycle(limitFrameRate);
    }
    if (!IsGameEnding()) {
        RenderScene();
        Present();
    }
}

bool SystemModalLoop::IsGameEnding() const
{
    return !m_pScreen->GetContext().IsGameLoopRunning();
}

void SystemModalLoop::WaitCycle(bool limitFrameRate)
{
    SystemInfo & system = SystemInfo::Instance();
    const double now = system.GetTime();
    const double elapsed = now - m_LastCycleTime;
    // Frames of a fixed length follow one another as fast as the machine makes them.
    const impl::RunHook * hook = impl::RunHook::Get();
    const bool fixedFrames = hook && hook->HasFixedFrameTime();
    if (limitFrameRate && !fixedFrames && elapsed < c_FrameRateLimit) {
        system.Sleep(c_FrameRateLimit - elapsed);
    }
    m_LastCycleTime = now;
}

void SystemModalLoop::GameCycle(bool wait)
{
    Renderer & renderer = m_pScreen->GetRenderer();
    PerformanceProfiler & profiler = renderer.GetProfiler();
    profiler.OnGameCycleBegin();
    // Every effect that this cycle draws and steps shares one frame's particles.
    ParticleFrameBudget::Current().BeginFrame();
    RenderScene();
    profiler.OnGameCycleRender();
    m_MessageLoop.ProcessMessages(wait);
    m_pScreen->CalcScene();
    profiler.OnGameCycleCalc();
    Present();
    profiler.OnGameCycleDisplay();
}

void SystemModalLoop::RenderScene()
{
    // Once the game ends, or is asked to (a closed window, a quit signal that the cycle's
    // messages will take), no frame is drawn: no one would see it, and where frames are slow
    // its drawing, which the graphics driver finishes even when the frame is never shown,
    // and one more for every loop that the end unwinds through would hold back the end and
    // its save.
    if (m_pScreen->GetWindow().IsSuspended() || IsGameEnding() || PlatformServices::IsQuitRequested()) {
        return;
    }
    m_pScreen->RenderOffscreen();
    Renderer & renderer = m_pScreen->GetRenderer();
    if (renderer.BeginScene()) {
        m_pScreen->RenderScene();
        renderer.EndScene();
    }
}

void SystemModalLoop::Present()
{
    if (!m_pScreen->GetWindow().IsSuspended() && !IsGameEnding()) {
        m_pScreen->GetRenderer().Display();
    }
}

void SystemModalLoop::RenderUpdate(float seconds)
{
    ParticleFrameBudget::Current().BeginFrame();
    m_pScreen->GetRenderer().AdvanceClocks(seconds);
    m_MessageLoop.ProcessMessages(false);
    m_pScreen->CalcScene();
    RenderScene();
    Present();
}

void SystemModalLoop::OnWindowWantToClose(Window &, bool)
{
    m_MessageLoop.SetWaitMode(false);
}

void SystemModalLoop::OnWindowActivityChanged(Window & window)
{
    m_MessageLoop.SetWaitMode(!window.IsActive());
}

} // namespace zyn
