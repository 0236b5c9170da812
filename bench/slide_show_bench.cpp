#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/resources/Locale.h"
#include "engine/screens/GameContext.h"
#include "engine/standard_screens/LocalizedResourceName.h"
#include "engine/standard_screens/SlideShowScreen.h"

#include "support/GameDataFolder.h"
#include "support/PackageBytes.h"
#include "support/ScreenSetup.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using namespace zyn;

const char c_Show[] = R"(<slides><Show><Speed>0</Speed><SlideScreens>
  <Pictures><SlideSource>gfx/slide</SlideSource></Pictures>
</SlideScreens></Show></slides>)";

// The frame in which the next slide, a 2048 x 1536 picture, is loaded in advance: the show
// starts again before each frame (not timed), so that every timed frame preloads. The
// steady frame after it is measured beside it.
void SlideShowFrame(benchmark::State & state, bool preload)
{
    const test::GameDataFolder data;
    data.Write("xml/framework.xml", "<framework/>");
    data.Write("xml/slides.xml", c_Show);
    const std::string picture = test::BmpBytes(*test::MakeFilled(2048, 1536, Color(30, 60, 90, 255)));
    data.Write("gfx/slide0.bmp", picture);
    data.Write("gfx/slide1.bmp", picture);
    const test::ScreenSetup scene(PointT<int>(1024, 768));
    const RefCounterPtr<SlideShowScreen> show(new SlideShowScreen(*scene.context, XmlPath("slides/Show")));
    show->SetActive(true);
    show->InitScreenLoop(false);
    show->CalcScene();
    for (auto _ : state) {
        if (preload) {
            state.PauseTiming();
            show->QuitScreenLoop();
            show->InitScreenLoop(false);
            state.ResumeTiming();
        }
        show->CalcScene();
    }
}

void BM_SlideShowFramePreloadingBigSlide(benchmark::State & state)
{
    SlideShowFrame(state, true);
}
BENCHMARK(BM_SlideShowFramePreloadingBigSlide)->Unit(benchmark::kMillisecond);

void BM_SlideShowFrameSteady(benchmark::State & state)
{
    SlideShowFrame(state, false);
}
BENCHMARK(BM_SlideShowFrameSteady)->Unit(benchmark::kMicrosecond);

// The name of a picture slide resolved in a package of 5,000 records; the name exists only
// in its plain form, the last of the five variants tried.
void BM_ResolveLocalizedNameInPackage(benchmark::State & state)
{
    const test::GameDataFolder data;
    test::PackageLayout layout;
    for (int i = 0; i < 5000; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "pic%04d.bmp", i);
        layout.m_Records.emplace_back(name, "x", false);
    }
    test::WriteFileBytes(data.Path() + "/pics.pak", test::MakePackageBytes(layout));
    if (ResolveLocalizedName("pics/pic2500").empty()) {
        state.SkipWithError("the package was not found");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ResolveLocalizedName("pics/pic2500"));
    }
}
BENCHMARK(BM_ResolveLocalizedNameInPackage)->Unit(benchmark::kMicrosecond);

} // namespace
