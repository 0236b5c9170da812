#include "engine/graphics/recording/RecordingRenderer.h"
#include "game/trophies/TrophyList.h"
#include "game/ui/TrophyRoomScreen.h"

#include "support/ScreenSetup.h"
#include "support/TrophyScreenData.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The room of 60 trophies (8 pages of 4 x 2, every third trophy collected) on the recording
// renderer, its loop running.
struct RoomScene {
    RoomScene()
    {
        zyn::test::TrophyScreenOptions options;
        options.trophies = 60;
        zyn::test::WriteTrophyScreenData(data, options);
        setup = std::make_unique<zyn::test::ScreenSetup>();
        trophies = new TarnelCore::TrophyList;
        for (int i = 0; i < options.trophies; i += 3) {
            trophies->CollectTrophy(zyn::test::TrophyId(i));
        }
        room = new TarnelCore::TrophyRoomScreen(*setup->context, zyn::ProgressInfo::NoProgress(), *trophies);
        room->SetActive(true);
        room->InitScreenLoop(false);
    }
    // One frame of a sixtieth of a second: calculated and drawn.
    void Frame() const
    {
        setup->AdvanceClocks(1.0f / 60);
        room->CalcScene();
        setup->renderer->BeginScene();
        room->RenderScene();
        setup->renderer->EndScene();
        setup->renderer->ClearLogs();
    }

    zyn::test::GameDataFolder data;
    std::unique_ptr<zyn::test::ScreenSetup> setup;
    zyn::RefCounterPtr<TarnelCore::TrophyList> trophies;
    zyn::RefCounterPtr<TarnelCore::TrophyRoomScreen> room;
};

// Frames of a room that slides all the time between its first and its last page: every
// trophy's icon and texts are placed and faded again each frame.
void BM_TrophyRoomSlidingFrame(benchmark::State & state)
{
    RoomScene scene;
    TarnelCore::TrophyRoomScreen & room = *scene.room;
    for (auto _ : state) {
        if (room.GetSlidePosition() == static_cast<float>(room.GetPage())) {
            room.ChangePage(room.GetPage() == 0 ? room.GetPageCount() : -room.GetPageCount());
        }
        scene.Frame();
    }
}
BENCHMARK(BM_TrophyRoomSlidingFrame)->Unit(benchmark::kMicrosecond);

// Frames of the same room at rest on its first page.
void BM_TrophyRoomRestingFrame(benchmark::State & state)
{
    RoomScene scene;
    for (auto _ : state) {
        scene.Frame();
    }
}
BENCHMARK(BM_TrophyRoomRestingFrame)->Unit(benchmark::kMicrosecond);

} // namespace
