#include "AllocationCounter.h"
#include "engine/animation/KeyFrames.h"
#include "engine/animation/TimelineAnimation.h"
#include "engine/animation/TimelineSpriteCapableGraphic.h"
#include "support/BoxGraphic.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace zyn;

constexpr int c_Timelines = 1000;
constexpr int c_KeyFrames = 20;

// A looping timeline of 20 frames at 30 frames a second with position, rotation, scale and
// alpha tracks of 20 key frames each on a graphic of its own.
RefCounterPtr<TimelineAnimation> MakeTimeline(int index)
{
    RefCounterPtr<test::BoxGraphic> box = new test::BoxGraphic(32, 32);
    RefCounterPtr<TimelineSpriteCapableGraphic> sprite = new TimelineSpriteCapableGraphic(*box, nullptr);
    RefCounterPtr<TimelineAnimation> timeline = new TimelineAnimation;
    timeline->SetSprite(*sprite);
    timeline->SetFrameCount(c_KeyFrames);
    timeline->SetLoop(true);
    auto & speed = static_cast<SpeedKeyFrame &>(*timeline->GetObjectAnimations()[0]->GetKeyFrames(e_KeyFrameType::Speed)[0]);
    speed.SetValue(1.0f / 30);
    std::vector<RefCounterPtr<KeyFrame>> keyFrames;
    for (int i = 0; i < c_KeyFrames; ++i) {
        const auto frame = static_cast<float>(i);
        keyFrames.push_back(new PositionKeyFrame(frame, PointT<float>(frame * 10, static_cast<float>(index % 100))));
        keyFrames.push_back(new RotationKeyFrame(frame, frame * 18));
        keyFrames.push_back(new ScaleKeyFrame(frame, PointT<float>(1 + frame / 20, 1)));
        keyFrames.push_back(new AlphaKeyFrame(frame, (i % 2) ? 0.5f : 1.0f));
    }
    timeline->GetObjectAnimations()[1]->InsertKeyFrames(keyFrames);
    // Spread the timelines over the run so that the searches land everywhere.
    timeline->SetFrame(static_cast<float>(index % c_KeyFrames));
    return timeline;
}

// One 60 Hz frame of 1,000 timelines: the time per iteration divided by 1,000 (or the
// inverse of items_per_second) is the cost of one Animate, which applies the speed track and
// the four sprite tracks. "allocs_per_frame" must stay 0.
void BM_TimelineAnimate(benchmark::State & state)
{
    std::vector<RefCounterPtr<TimelineAnimation>> timelines;
    for (int i = 0; i < c_Timelines; ++i) {
        timelines.push_back(MakeTimeline(i));
    }
    const long long before = zyn::bench::AllocationCount();
    for (auto _ : state) {
        for (const RefCounterPtr<TimelineAnimation> & timeline : timelines) {
            timeline->Animate(1.0f / 60);
        }
    }
    const long long allocations = zyn::bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * c_Timelines);
}
BENCHMARK(BM_TimelineAnimate);

} // namespace
