// Takes arbitrary bytes as the description document "xml/slides.xml" of a fresh data folder
// that also holds numbered pictures; runs the slide show, the instructions screen and the
// credits screen of its node "slides/Show" through frames, clicks, keys, swipes and a
// recreation. Broken descriptions must give Exceptions or pass over slides, never crash or hang.
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/runtime/Exception.h"
#include "engine/screens/GameContext.h"
#include "engine/standard_screens/CreditsScreen.h"
#include "engine/standard_screens/InstructionsScreen.h"
#include "engine/standard_screens/SlideShowScreen.h"

#include "support/FakeWindow.h"
#include "support/GameDataFolder.h"
#include "support/TestPictures.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace zyn;

// Each frame forces a frame time of 0.75 s before calculating and drawing, so three frames move
// the screen's clock on by 2.25 s whatever the real time.
void Frames(SlideShowScreen & show, int count)
{
    for (int frame = 0; frame < count; ++frame) {
        show.GetClock().SetFrameTime(0.75f);
        show.CalcScene();
        show.RenderScene();
    }
}

// Shared by all three screens: instructions and credits screens are passed here as slide shows.
// Each one is activated, its loop is started and three frames are drawn before any input arrives.
void Start(SlideShowScreen & show)
{
    show.SetActive(true);
    show.InitScreenLoop(false);
    Frames(show, 3);
}

void ExerciseShow(GameContext & context)
{
    // All three exercises build from the same node, slides/Show, of the fuzzed document.
    const RefCounterPtr<SlideShowScreen> show(new SlideShowScreen(context, XmlPath("slides/Show")));
    Start(*show);
    const MouseInputButtonEvent click(e_MouseButton::Left, MouseHitTestInfo(PointT<int>(5, 5)));
    show->OnMouseButtonDown(context.GetWindow().GetMouseInput(), click);
    show->OnKeyDown(context.GetWindow().GetKeyboardInput(), e_Key::Space);
    Frames(*show, 3);
    // After the click, the key and three more frames, this steps back one slide from wherever the
    // show stands, and then rebuilds the screen.
    show->Navigate(-1);
    show->Recreate(ProgressInfo::NoProgress());
}

void ExerciseInstructions(GameContext & context)
{
    const RefCounterPtr<InstructionsScreen> instructions(new InstructionsScreen(context, XmlPath("slides/Show")));
    instructions->SetInstructionsScreenStyle(15);
    Start(*instructions);
    TouchInput & touch = context.GetWindow().GetTouchInput();
    // Both swipes start at x 300 and pass 200. The first ends at 100, left of its start, and the
    // second ends at 500, right of it, so both horizontal directions reach the screen.
    for (const int to : {100, 500}) {
        instructions->OnTouchesBegan(touch, {TouchInfo(PointT<int>(300, 10), e_TouchPhase::Began)});
        instructions->OnTouchesMoved(touch, {TouchInfo(PointT<int>(200, 10), e_TouchPhase::Moved)});
        instructions->OnTouchesEnded(touch, {TouchInfo(PointT<int>(to, 10), e_TouchPhase::Ended)});
        Frames(*instructions, 2);
    }
}

void ExerciseCredits(GameContext & context)
{
    ScreenRefCounterPtr<CreditsScreen> credits(
        new CreditsScreen(context, ProgressInfo::NoProgress(), XmlPath("slides/Show")));
    Start(*credits);
    // Moves forward one page, then rebuilds, and draws two frames so the rebuilt credits are
    // rendered.
    credits->Navigate(1);
    credits->Recreate(ProgressInfo::NoProgress());
    Frames(*credits, 2);
}

} // namespace

// Only the slides document comes from the input; the framework document is fixed and empty. Four 4
// by 4 blue bitmaps give descriptions that name these pictures something to load.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    test::GameDataFolder folder;
    folder.Write("xml/framework.xml", "<framework/>");
    folder.Write("xml/slides.xml", std::string(reinterpret_cast<const char *>(data), size));
    const std::string picture = test::BmpBytes(*test::MakeFilled(4, 4, Color(0, 0, 255, 255)));
    for (const char * name : {"gfx/pic_PC", "gfx/pic1", "gfx/pic2", "gfx/back"}) {
        folder.Write(std::string(name) + ".bmp", picture);
    }
    RefCounterPtr<test::FakeWindow> window(new test::FakeWindow(VideoMode(800, 600, 32), false));
    RefCounterPtr<impl::RecordingRenderer> renderer(new impl::RecordingRenderer(*window));
    RefCounterPtr<GameContext> context(new GameContext(*renderer));
    // Each exercise has its own try, so an Exception in one still lets the others run on the same
    // context. Anything other than an Exception escapes and fails the run.
    for (auto exercise : {ExerciseShow, ExerciseInstructions, ExerciseCredits}) {
        try {
            exercise(*context);
        } catch (const Exception &) {
        }
    }
    return 0;
}
