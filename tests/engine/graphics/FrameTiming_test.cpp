/*
 * Tests the frame-timing chain: FrameTimeMeter turns display times into a frame time, the
 * renderer's clocks advance by it through AfterDisplay, RendererTimer fires from clock time, and
 * PerformanceProfiler rates cycles into a slowness level and check verdicts. ManualGraphicsTime
 * lets ClockTest and the hook test set the time each frame sees. Overclocking is static and shared
 * by all clocks, so ClockTest restores it to 1 on teardown.
 */
#include "engine/graphics/timing/FrameTimeMeter.h"
#include "engine/graphics/timing/PerformanceProfiler.h"
#include "engine/graphics/timing/RendererTimer.h"
#include "engine/runtime/SystemInfo.h"
#include "support/ManualGraphicsTime.h"
#include "support/RecordingFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace zyn {
namespace {

TEST(FrameTimeMeterTest, MedianOfTheLastThreeIntervalsCapped)
{
    struct Case {
        std::vector<double> intervals;
        float frameTime;
    };
    // The result is the median of the last three intervals, capped at 0.05. Examples: a single 0.1
    // gives 0.05; with two intervals 0.01 and 0.03 the larger, 0.03, is taken; for 0.5, 0.5, 0.01,
    // 0.02, 0.03 only the last three count, giving 0.02.
    const Case cases[] = {
        {{0.016, 0.2, 0.017}, 0.017f},
        {{0.1}, 0.05f},
        {{0.01, 0.03}, 0.03f},
        {{0.5, 0.5, 0.01, 0.02, 0.03}, 0.02f},
        {{0.049}, 0.049f},
    };
    for (const Case & c : cases) {
        // A non-zero start shows that only differences between times matter.
        double now = 50.0;
        FrameTimeMeter meter(now);
        float frameTime = -1;
        for (double interval : c.intervals) {
            now += interval;
            frameTime = meter.Measure(now);
        }
        EXPECT_NEAR(frameTime, c.frameTime, 1e-6) << c.intervals.size() << " intervals ending " << c.intervals.back();
    }
}

TEST(GraphicsTimeTest, DefaultsToTheSystemTime)
{
    const double before = SystemInfo::Instance().GetTime();
    const double now = GetGraphicsTime();
    EXPECT_LE(before, now);
    EXPECT_LE(now, SystemInfo::Instance().GetTime());
}

class ClockTest : public ::testing::Test {
protected:
    // Overclocking is static, so leaving it at 2 would change the clock tests that run afterwards.
    ~ClockTest() override { RendererClock::SetOverclocking(1.0f); }

    // One presented frame, dt seconds after the previous one.
    void Frame(double dt)
    {
        time.Advance(dt);
        setup.renderer->AfterDisplay(true);
    }

    test::ManualGraphicsTime time;
    test::RecordingSetup setup;
    RendererClock & clock = setup.renderer->GetMainClock();
};

TEST_F(ClockTest, FirstStepIsSkippedThenClocksFollowTheFrameTime)
{
    // The first frame sets the baseline and adds no time.
    Frame(0.0);
    EXPECT_EQ(clock.GetTime(), 0.0f);
    Frame(0.02);
    EXPECT_FLOAT_EQ(clock.GetTime(), 0.02f);
    EXPECT_FLOAT_EQ(clock.GetTimeDelta(), 0.02f);
}

TEST_F(ClockTest, OverclockingMultipliesTheCappedFrameTime)
{
    RendererClock::SetOverclocking(2.0f);
    Frame(0.0);
    Frame(0.01);
    EXPECT_FLOAT_EQ(clock.GetTimeDelta(), 0.02f);
    // Two long frames are needed so the median of the last three intervals is itself long.
    Frame(0.5);
    Frame(0.5);
    // Frame time capped at 0.05, then doubled.
    EXPECT_FLOAT_EQ(clock.GetTimeDelta(), 0.1f);
    EXPECT_EQ(RendererClock::GetOverclocking(), 2.0f);
}

TEST_F(ClockTest, PausesNestAndResumingSkipsOneStep)
{
    Frame(0.0);
    clock.PauseTime();
    clock.PauseTime();
    clock.ResumeTime();
    EXPECT_TRUE(clock.IsTimePaused());
    Frame(0.02);
    EXPECT_EQ(clock.GetTime(), 0.0f);
    EXPECT_EQ(clock.GetTimeDelta(), 0.0f);
    clock.ResumeTime();
    clock.ResumeTime();
    EXPECT_FALSE(clock.IsTimePaused());
    // The first frame after a full resume is skipped, just as the first frame ever is.
    Frame(0.02);
    EXPECT_EQ(clock.GetTime(), 0.0f);
    Frame(0.02);
    EXPECT_FLOAT_EQ(clock.GetTime(), 0.02f);
    // A third resume leaves the count at 0: one pause pauses again.
    clock.PauseTime();
    EXPECT_TRUE(clock.IsTimePaused());
}

TEST_F(ClockTest, TimerFiresEveryTimeoutOfClockTime)
{
    class Counter : public RendererTimerEventSink {
    public:
        void OnRendererTimer(RendererTimer &) override { fired.push_back(step); }
        std::vector<int> fired;
        int step = 0;
    } counter;
    // The timer listens to the clock; SetFrameTime drives that clock directly, without the
    // renderer.
    RefCounterPtr<RendererTimer> timer(new RendererTimer(clock, 1.0f));
    timer->AddSink(counter);
    // This first step is skipped, so the clock time stays 0.
    clock.SetFrameTime(0.4f);
    EXPECT_EQ(clock.GetTime(), 0.0f);
    // Not running yet: nothing is counted.
    clock.SetFrameTime(5.0f);
    timer->Start();
    // With 0.4 s steps, firing at steps 3 and 6 fits counting each timeout from the step that
    // fired: 1.2 s, then 1.2 s more.
    for (counter.step = 1; counter.step <= 7; ++counter.step) {
        clock.SetFrameTime(0.4f);
    }
    EXPECT_EQ(counter.fired, (std::vector<int>{3, 6}));
    timer->Stop();
    clock.SetFrameTime(5.0f);
    EXPECT_EQ(counter.fired.size(), 2u);
    timer->RemoveSink(counter);
}

TEST_F(ClockTest, TickListenersMayCreateAndReleaseClocks)
{
    Renderer & renderer = *setup.renderer;
    RefCounterPtr<RendererClock> second;
    RefCounterPtr<RendererClock> created;
    renderer.CreateClock(second);
    class Releaser : public RendererClockEventSink {
    public:
        Releaser(Renderer & r, RefCounterPtr<RendererClock> & s, RefCounterPtr<RendererClock> & c)
            : renderer(r), second(s), created(c)
        {
        }
        // It releases one clock, releases the ticking clock and creates another, all within the
        // renderer's tick loop.
        void OnRendererClockTick(RendererClock & ticking) override
        {
            renderer.ReleaseClock(second.Get());
            second.Reset();
            renderer.ReleaseClock(&ticking);
            renderer.CreateClock(created);
        }
        Renderer & renderer;
        RefCounterPtr<RendererClock> & second;
        RefCounterPtr<RendererClock> & created;
    } releaser(renderer, second, created);
    // The extra reference keeps the main clock alive after the sink releases it, so its time can
    // still be read.
    RefCounterPtr<RendererClock> main(&clock);
    Frame(0.0);
    clock.AddSink(releaser);
    Frame(0.02);
    clock.RemoveSink(releaser);
    EXPECT_FLOAT_EQ(main->GetTime(), 0.02f);
    ASSERT_EQ(renderer.GetClocks().size(), 1u);
    EXPECT_EQ(renderer.GetClocks()[0], created);
    // The clock created during the tick has not advanced yet.
    EXPECT_EQ(created->GetTime(), 0.0f);
    // A null release leaves the clock list unchanged.
    renderer.ReleaseClock(nullptr);
    EXPECT_EQ(renderer.GetClocks().size(), 1u);
}

// Thirty cycles of which slowCount are slow.
void RunWindow(PerformanceProfiler & profiler, int slowCount)
{
    for (int i = 0; i < PerformanceProfiler::c_CyclesPerWindow; ++i) {
        const double calculate = i < slowCount ? 0.017 : 0.010;
        // The arguments are cumulative times within a cycle: start, end of render, end of
        // calculate, end of display. A 0.017 calculate marks a cycle as slow and 0.010 does not.
        profiler.AnalyzeCycleData(0.0, 0.001, 0.001 + calculate, 0.001 + calculate + 0.001);
    }
}

TEST(PerformanceProfilerTest, SlownessLevelClimbsAndFalls)
{
    RefCounterPtr<impl::RecordingWindow> window(new impl::RecordingWindow(PointT<int>(800, 600)));
    PerformanceProfiler profiler(*window);
    // Two slow cycles in a window are tolerated; three raise the level by one.
    RunWindow(profiler, 2);
    EXPECT_EQ(profiler.GetSlownessLevel(), 0);
    RunWindow(profiler, 3);
    EXPECT_EQ(profiler.GetSlownessLevel(), 1);
    for (int i = 2; i <= 6; ++i) {
        RunWindow(profiler, 3);
        EXPECT_EQ(profiler.GetSlownessLevel(), i);
        EXPECT_FALSE(profiler.IsLowFrameRate());
    }
    // Beyond 6 the level jumps to 14, and the low frame rate flag turns on.
    RunWindow(profiler, 3);
    EXPECT_EQ(profiler.GetSlownessLevel(), 14);
    EXPECT_TRUE(profiler.IsLowFrameRate());
    RunWindow(profiler, 30);
    EXPECT_EQ(profiler.GetSlownessLevel(), 14);
    // Fast windows lower the level by one each down to 7, and the next one drops it to 0.
    const int expected[] = {13, 12, 11, 10, 9, 8, 7, 0};
    for (int level : expected) {
        RunWindow(profiler, 0);
        EXPECT_EQ(profiler.GetSlownessLevel(), level);
    }
    // Each cycle takes 0.001 + 0.010 + 0.001 = 0.012 s; the calculate rate counts only the 0.010.
    EXPECT_NEAR(profiler.GetFrameRate(), 1 / 0.012, 1e-2);
    EXPECT_NEAR(profiler.GetCalcFrameRate(), 100, 1e-2);
}

TEST(PerformanceProfilerTest, CycleHooksMeasureWithTheTimeSource)
{
    test::ManualGraphicsTime time;
    RefCounterPtr<impl::RecordingWindow> window(new impl::RecordingWindow(PointT<int>(800, 600)));
    PerformanceProfiler profiler(*window);
    // Before any full window the frame rate reads 0.
    EXPECT_EQ(profiler.GetFrameRate(), 0.0f);
    for (int i = 0; i < PerformanceProfiler::c_CyclesPerWindow; ++i) {
        profiler.OnGameCycleBegin();
        profiler.OnDrawIndexedPrimitives();
        time.Advance(0.01);
        profiler.OnGameCycleRender();
        time.Advance(0.007);
        profiler.OnGameCycleCalc();
        profiler.OnGameCycleDisplay();
        // A display hook without a started cycle is ignored.
        profiler.OnGameCycleDisplay();
    }
    // One draw call per cycle gives a count of 1.
    EXPECT_EQ(profiler.GetDIPCount(), 1);
    // Render 0.01 + calculate 0.007 is a slow cycle.
    EXPECT_EQ(profiler.GetSlownessLevel(), 1);
    // The display hook follows calculate with no time advanced, so a cycle lasts 0.01 + 0.007 =
    // 0.017 s.
    EXPECT_NEAR(profiler.GetFrameRate(), 1 / 0.017, 1e-2);
}

struct CheckCase {
    double render;
    double calculate;
    double display;
};

void RunCycles(PerformanceProfiler & profiler, const CheckCase & c, int count)
{
    for (int i = 0; i < count; ++i) {
        profiler.AnalyzeCycleData(0, c.render, c.render + c.calculate, c.render + c.calculate + c.display);
    }
}

TEST(PerformanceProfilerTest, ChecksReachVerdicts)
{
    RefCounterPtr<impl::RecordingWindow> window(new impl::RecordingWindow(PointT<int>(800, 600)));
    PerformanceProfiler profiler(*window);
    // Cycles last 0.015 s (display bound) or 0.025 s (slow).
    const CheckCase displayBound{0.002, 0.003, 0.01};
    const CheckCase slow{0.002, 0.003, 0.02};

    RefCounterPtr<PerformanceCheck> fast(new PerformanceCheck("fast", 3.0));
    profiler.StartPerformanceCheck(fast);
    // 0.015 s per cycle: the verdict window of 3 s closes after about 200 cycles.
    RunCycles(profiler, displayBound, 195);
    EXPECT_EQ(fast->GetPerformance(), 0);
    // 195 cycles are 2.925 s, short of the 3 s window; 205 are 3.075 s, past it.
    RunCycles(profiler, displayBound, 10);
    EXPECT_EQ(fast->GetPerformance(), 1);
    EXPECT_FALSE(profiler.IsLowPerformance("fast"));

    // The default check: 11 % slow cycles make it slow.
    profiler.StartPerformanceCheck(nullptr);
    EXPECT_FALSE(profiler.IsLowPerformance(""));
    // 33 slow cycles out of 300 is the 11 %.
    for (int i = 0; i < 3; ++i) {
        RunCycles(profiler, slow, 11);
        RunCycles(profiler, displayBound, 89);
    }
    EXPECT_TRUE(profiler.IsLowPerformance(""));

    // A finished check cannot start again until a recheck; the recheck waits its delay.
    RefCounterPtr<PerformanceCheck> again(new PerformanceCheck("", 0.5));
    profiler.StartPerformanceCheck(again);
    RunCycles(profiler, displayBound, 10);
    EXPECT_EQ(again->GetPerformance(), 0);
    // The delay is 1.0 s: 60 cycles (0.9 s) fall inside it, and 120 cycles (1.8 s) cover the delay
    // plus the 0.5 s check.
    profiler.RecheckPerformance(1.0f);
    profiler.StartPerformanceCheck(again);
    RunCycles(profiler, displayBound, 60);
    EXPECT_EQ(again->GetPerformance(), 0);
    EXPECT_TRUE(profiler.IsLowPerformance(""));
    RunCycles(profiler, displayBound, 60);
    // The new check has the same name "" as the default check, so its fast verdict replaces the
    // slow one.
    EXPECT_EQ(again->GetPerformance(), 1);
    EXPECT_FALSE(profiler.IsLowPerformance(""));
}

TEST(PerformanceProfilerTest, WindowModeChangeDelaysTheChecks)
{
    RefCounterPtr<impl::RecordingWindow> window(new impl::RecordingWindow(PointT<int>(800, 600)));
    PerformanceProfiler profiler(*window);
    RefCounterPtr<PerformanceCheck> check(new PerformanceCheck("mode", 0.1));
    profiler.StartPerformanceCheck(check);
    // The mode change after the check starts keeps it from reaching a verdict, even though 150
    // cycles last 2.25 s against a 0.1 s check.
    window->SetVideoModeSize(PointT<int>(1024, 768));
    RunCycles(profiler, CheckCase{0.002, 0.003, 0.01}, 150);
    EXPECT_EQ(check->GetPerformance(), 0);
    profiler.EndPerformanceCheck("mode");
    // An ended check gets no verdict, however long the cycles run.
    RunCycles(profiler, CheckCase{0.002, 0.003, 0.01}, 200);
    EXPECT_EQ(check->GetPerformance(), 0);
}

} // namespace
} // namespace zyn
