// Takes the bytes up to the first NUL as the project settings of a painted location's data
// folder (the described screen "project/Screens/Location", the view's speeds and zoom
// limits, the drag threshold) and the rest as a script of view requests, frames, pointer
// presses and drawings on its location screen. A broken description must give an
// Exception; whatever the settings and requests, the view's zoom and centre must stay
// finite numbers and the zoom at or above its floor.
#include "FuzzDataFolder.h"

#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/runtime/Exception.h"
#include "engine/screens/GameContext.h"
#include "engine/shell/Window.h"
#include "game/locations/LocLayer.h"
#include "game/locations/screen/LocationScreen.h"

#include "support/FakeWindow.h"
#include "support/PaintedLocation.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace zyn;

// Reads the script one byte at a time; an exhausted script reads zeros.
class Script {
public:
    explicit Script(const std::string & bytes) : m_Bytes(bytes) {}

    bool AtEnd() const { return m_Next >= m_Bytes.size(); }
    int Byte() { return AtEnd() ? 0 : static_cast<unsigned char>(m_Bytes[m_Next++]); }
    // Spans the world of 1600 x 1200 and some way beyond it.
    PointT<float> WorldPoint() { return PointT<float>(Byte() * 8.0f - 200.0f, Byte() * 6.0f - 150.0f); }
    PointT<int> WindowPoint() { return PointT<int>(Byte() * 4, Byte() * 3); }

private:
    const std::string & m_Bytes;
    std::size_t m_Next = 0;
};

void CheckView(const TarnelCore::LocationScreen & screen)
{
    const PointT<float> center = screen.GetViewCenter();
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(screen.GetZoom()) ||
        screen.GetZoom() < screen.GetZoomFloor()) {
        std::abort();
    }
}

void Play(TarnelCore::LocationScreen & screen, const impl::RecordingRenderer & renderer, Script & script)
{
    MouseInput & mouse = screen.GetWindow().GetMouseInput();
    const bool released[MouseInput::c_ButtonCount] = {false, false, false};
    mouse.FireMouseEnter(PointT<int>(0, 0), released);
    while (!script.AtEnd()) {
        switch (script.Byte() % 7) {
        case 0: {
            const int mode = script.Byte() % 6;
            const PointT<float> point = script.WorldPoint();
            screen.ZoomTo(mode, point, script.Byte() / 32.0f, script.Byte() / 16.0f - 1.0f);
            break;
        }
        case 1: {
            const int mode = script.Byte() % 6;
            const PointT<float> point = script.WorldPoint();
            screen.ScrollTo(point, mode, script.Byte() * 4.0f - 10.0f);
            break;
        }
        case 2:
            for (const RefCounterPtr<RendererClock> & clock : renderer.GetClocks()) {
                clock->SetFrameTime(script.Byte() / 256.0f);
            }
            screen.CalcScene();
            break;
        case 3:
            mouse.FireMouseMove(script.WindowPoint());
            mouse.FireMouseButtonDown(e_MouseButton::Left);
            mouse.FireMouseMove(script.WindowPoint());
            mouse.FireMouseButtonUp(e_MouseButton::Left);
            break;
        case 4:
            screen.ResetZoom();
            break;
        case 5:
            screen.SetInputBlocked(script.Byte() % 2 == 0, "script");
            break;
        default:
            screen.RenderScene();
            break;
        }
        CheckView(screen);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    std::string rest(reinterpret_cast<const char *>(data), size);
    const std::string project = fuzz::TakePart(rest);
    test::LocationDataFolder folder;
    test::WritePaintedLocation(folder, "fuzz", 2, 2);
    folder.WriteDocument("xml/project.xml", project);
    try {
        RefCounterPtr<test::FakeWindow> window(new test::FakeWindow(VideoMode(800, 600, 32), false));
        RefCounterPtr<impl::RecordingRenderer> renderer(new impl::RecordingRenderer(*window));
        RefCounterPtr<GameContext> context(new GameContext(*renderer));
        test::PaintedLocationScene scene(*context, "fuzz", false, {TarnelCore::LocRenderLayer});
        scene.location->Signal(&TarnelCore::LocationEventSink::OnBeginLocationLoop, *scene.location);
        Script script(rest);
        Play(*scene.screen, *renderer, script);
    } catch (const Exception &) {
    }
    return 0;
}
