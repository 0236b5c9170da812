#include "engine/screens/SystemModalLoop.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/platform/RunHook.h"
#include "engine/runtime/SystemInfo.h"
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
    if (!m_pScreen->GetWindow().IsSuspended()) {
        RenderScene();
        m_pScreen->GetRenderer().Display();
    }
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
    if (m_pScreen->GetWindow().IsSuspended()) {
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
    if (!m_pScreen->GetWindow().IsSuspended()) {
        m_pScreen->GetRenderer().Display();
    }
}

void SystemModalLoop::RenderUpdate(float seconds)
{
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
