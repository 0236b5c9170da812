#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/shell/Window.h"
#include "engine/tobjects/TObjectList.h"

#include "support/FakeWindow.h"
#include "support/GameDataFolder.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace zyn;

constexpr int c_Screens = 3;
constexpr int c_ButtonsPerScreen = 100;

// Three screens of 100 invisible 20 x 20 buttons each, in rows of ten 30 units apart; the
// screens lie over each other.
std::string ButtonScreens()
{
    std::string xml = "<screens>";
    for (int screen = 0; screen < c_Screens; ++screen) {
        xml += "<Screen" + std::to_string(screen) + "><TButton>";
        for (int i = 0; i < c_ButtonsPerScreen; ++i) {
            const std::string name = "B" + std::to_string(i);
            xml += "<" + name + "><SourceMask>rect:20, 20</SourceMask><Position>" + std::to_string(10 + 30 * (i % 10)) +
                   ", " + std::to_string(10 + 30 * (i / 10)) + "</Position></" + name + ">";
        }
        xml += "</TButton></Screen" + std::to_string(screen) + ">";
    }
    return xml + "</screens>";
}

struct ButtonScene {
    ButtonScene()
    {
        data.Write("xml/framework.xml", "<framework/>");
        data.Write("xml/screens.xml", ButtonScreens());
        for (int i = 0; i < c_Screens; ++i) {
            screens.emplace_back(new Screen(*context));
            screens.back()->SetActive(true);
            lists.push_back(TObjectList::Create(*screens.back(), XmlPath("screens/Screen" + std::to_string(i)),
                                                ProgressInfo::NoProgress()));
        }
        // Draws once so that every button has a draw stamp.
        renderer->Display();
        renderer->BeginScene();
        for (const RefCounterPtr<TObjectList> & list : lists) {
            list->Render();
        }
        renderer->EndScene();
        const bool buttons[MouseInput::c_ButtonCount] = {};
        window->GetMouseInput().FireMouseEnter(PointT<int>(0, 0), buttons);
    }
    ~ButtonScene()
    {
        lists.clear();
        for (const RefCounterPtr<Screen> & screen : screens) {
            screen->SetActive(false);
        }
    }

    test::GameDataFolder data;  // first: it starts the engine's singletons afresh
    RefCounterPtr<test::FakeWindow> window{new test::FakeWindow(VideoMode(800, 600, 32), false)};
    RefCounterPtr<impl::RecordingRenderer> renderer{new impl::RecordingRenderer(*window)};
    RefCounterPtr<GameContext> context{new GameContext(*renderer)};
    std::vector<RefCounterPtr<Screen>> screens;
    std::vector<RefCounterPtr<TObjectList>> lists;
};

// One mouse move between two buttons: every button of the three screens answers the hit test,
// and the two under the old and the new point change their state.
void BM_MouseMoveOver300Buttons(benchmark::State & state)
{
    ButtonScene scene;
    MouseInput & mouse = scene.window->GetMouseInput();
    const PointT<int> points[2] = {PointT<int>(15, 15), PointT<int>(285, 285)};
    int next = 0;
    for (auto _ : state) {
        mouse.FireMouseMove(points[next]);
        next = 1 - next;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MouseMoveOver300Buttons)->Unit(benchmark::kMicrosecond);

} // namespace
