/*
 * Checks impl::RunHook, which plays an input script into the window as SDL events frame by frame,
 * closes the window after the script ends or a frame limit, and writes frame pictures and drawn
 * texts. RunHookTest's poster describes each event into the current frame's list, and Present
 * drives OnFramePresented once per frame. RunHookStartTest builds the hook from the VELMO_
 * variables through Start.
 */
#include "engine/platform/RunHook.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/pictures/ImageLoader.h"
#include "engine/graphics/timing/GraphicsTime.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/Random.h"

#include "support/ScopedDataLocation.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zyn {
namespace {

using Events = std::vector<std::string>;

// Every variable RunHook::Start reads; RunHookStartTest clears them all, so only what a test sets
// is seen.
const char * const c_Variables[] = {"VELMO_FRAME_TIME", "VELMO_SEED", "VELMO_INPUT_SCRIPT", "VELMO_FRAMES_DIR",
    "VELMO_FRAME_EVERY", "VELMO_RUN_FRAMES"};

// The events a hook posts, in words.
std::string Describe(const SDL_Event & event)
{
    // The window id is read through event.window for every event kind; the expected lists show it
    // as 9 for mouse, key and text events alike.
    const std::string window = " @" + std::to_string(event.window.windowID);
    switch (event.type) {
    case SDL_MOUSEMOTION:
        // The state is SDL's button mask: 0 before the first press, and 1 while the left button is
        // held, as in the moves after "2 press".
        return "move " + std::to_string(event.motion.x) + "," + std::to_string(event.motion.y) + " state " +
               std::to_string(event.motion.state) + window;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return std::string(event.type == SDL_MOUSEBUTTONDOWN ? "down " : "up ") + std::to_string(event.button.button) +
               " " + std::to_string(event.button.x) + "," + std::to_string(event.button.y) + window;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return std::string(event.type == SDL_KEYDOWN ? "key down " : "key up ") +
               SDL_GetScancodeName(event.key.keysym.scancode) + window;
    case SDL_TEXTINPUT: return std::string("text ") + event.text.text + window;
    case SDL_WINDOWEVENT:
        return std::string(event.window.event == SDL_WINDOWEVENT_CLOSE ? "close" : "window") + window;
    default: return "other";
    }
}

// A frame of width x height whose pixel x, y has the red x * 10, the green y * 10 and the blue 7.
impl::RunHook::FrameReader Picture(int width, int height)
{
    // Rows run top to bottom at four bytes a pixel, with alpha 0. In a 3 by 2 frame, pixel 2,0 is
    // 20, 0, 7 and pixel 1,1 is 10, 10, 7, the values checked in menu.png.
    return [width, height](impl::FramePicture & picture) {
        picture.width = width;
        picture.height = height;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                picture.rgba.insert(picture.rgba.end(), {static_cast<std::uint8_t>(x * 10),
                                                            static_cast<std::uint8_t>(y * 10), 7, 0});
            }
        }
        return true;
    };
}

class RunHookTest : public ::testing::Test {
protected:
    void Make(const impl::RunHookSettings & settings, const std::string & script)
    {
        // The poster appends to posted.back(), so Present must open a frame's list before calling
        // OnFramePresented for that frame.
        hook = std::make_unique<impl::RunHook>(settings, impl::InputScript::Parse(script, "play.txt"),
            [this](const SDL_Event & event) { posted.back().push_back(Describe(event)); });
    }
    // The events posted by each frame.
    std::vector<Events> Present(int frames, const impl::RunHook::FrameReader & reader = Picture(2, 2))
    {
        posted.clear();
        for (int i = 0; i < frames; ++i) {
            posted.emplace_back();
            hook->OnFramePresented(9, reader);
        }
        return posted;
    }

    std::unique_ptr<impl::RunHook> hook;
    std::vector<Events> posted;
};

TEST_F(RunHookTest, ScriptLinesBecomeWindowEventsAtTheirFramesAndTheWindowClosesAfterTheLast)
{
    // 31 bytes fit an SDL text event; the long text is cut before the two-byte "é" that would
    // pass them.
    const std::string longText = std::string(30, 'a') + "\xC3\xA9" + "b";
    // Script lines start with a frame number counted from 1. A press posts a move then a button
    // down, a release posts a move then a button up, and a key posts both its down and its up in
    // the same frame.
    Make(impl::RunHookSettings(), "2 press 10 20\n"
                                  "3 release 11 21 right\n"
                                  "3 press 12 22 right\n"
                                  "3 key Return\n"
                                  "5 text " + longText + "\n");
    // The close comes in frame 6, one frame after the last line, and is posted only once; frame 7
    // stays empty.
    const std::vector<Events> expected = {
        {},
        {"move 10,20 state 0 @9", "down 1 10,20 @9"},
        {"move 11,21 state 1 @9", "up 3 11,21 @9", "move 12,22 state 1 @9", "down 3 12,22 @9",
            "key down Return @9", "key up Return @9"},
        {},
        {"text " + std::string(30, 'a') + " @9", "text \xC3\xA9" "b @9"},
        {"close @9"},
        {},
    };
    EXPECT_EQ(Present(7), expected);
    EXPECT_EQ(hook->GetFrame(), 7);
}

TEST_F(RunHookTest, TheFrameLimitClosesTheWindowWhateverTheScriptStillHolds)
{
    impl::RunHookSettings settings;
    settings.runFrames = 2;
    Make(settings, "1 key A\n5 key B\n");
    EXPECT_EQ(Present(6), (std::vector<Events> {{"key down A @9", "key up A @9"}, {"close @9"}, {}, {}, {}, {}}));

    // Without a script and without a limit nothing ever closes.
    Make(impl::RunHookSettings(), "");
    EXPECT_EQ(Present(3), (std::vector<Events>(3)));
}

TEST_F(RunHookTest, FramesAreWrittenEveryNFramesAndAtNamedLinesUntilTheClose)
{
    test::TempFolder folder;
    impl::RunHookSettings settings;
    settings.framesFolder = folder / "frames";
    // With frameEvery 2 and runFrames 5, pictures come at frames 2 and 4 and the named shot at
    // frame 3. After the close at frame 5, frames 6 to 8 write nothing, so there is no
    // frame-000006.
    settings.frameEvery = 2;
    settings.runFrames = 5;
    Make(settings, "3 shot menu\n");
    std::filesystem::create_directory(settings.framesFolder);
    // The texts drawn for each frame; only the named frame's are written, beside its picture,
    // with where each was drawn.
    impl::DrawnText drawn;
    drawn.box = RectT<float>(10.0f, 20.0f, 130.5f, 40.0f);
    drawn.view = RectT<float>(0.0f, 0.0f, 800.0f, 600.0f);
    drawn.targetSize = PointT<int>(800, 600);
    drawn.screen = 2;
    for (int frame = 1; frame <= 8; ++frame) {
        // Frame 3 draws three texts, one of them empty. Each other frame draws one text of its
        // own, and none of those is ever written.
        for (const std::string & text : frame == 3 ? std::vector<std::string>{"Play", "", "Zwei\tZeilen\nSpieler wechseln"}
                                                 : std::vector<std::string>{"frame " + std::to_string(frame)}) {
            drawn.text = text;
            drawn.ink = text.empty() ? RectT<float>() : RectT<float>(30.0f, 20.0f, 70.0f, 40.0f);
            // NoteText comes before Present, so the texts belong to the frame that the next
            // OnFramePresented ends.
            hook->NoteText(drawn);
        }
        Present(1, Picture(3, 2));
    }
    EXPECT_EQ(test::ReadWholeFile(settings.framesFolder + "/menu.txt"), "Play\n\nZwei\tZeilen\nSpieler wechseln\n");
    // Numbers print without trailing zeros, as in 10 and 130.5. In the layout's text, a tab
    // becomes a space and a newline becomes the two characters \n, so each drawn text stays on one
    // line.
    const std::string where = "screen 2\talpha 1\twindow 800 600\tbox 10 20 130.5 40\t";
    EXPECT_EQ(test::ReadWholeFile(settings.framesFolder + "/menu.layout"),
              where + "ink 30 20 70 40\tview 0 0 800 600\tPlay\n" + where + "ink none\tview 0 0 800 600\t\n" + where +
                  "ink 30 20 70 40\tview 0 0 800 600\tZwei Zeilen\\nSpieler wechseln\n");
    const std::vector<std::string> written = {"frame-000002.png", "frame-000004.png", "menu.layout", "menu.png",
                                              "menu.txt"};
    std::vector<std::string> found;
    for (const auto & entry : std::filesystem::directory_iterator(settings.framesFolder)) {
        found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, written) << "nothing after the close at frame 5";

    Image image;
    // menu.png is read back with the engine's loader. The three pixels checked follow Picture's
    // formula, which shows the rows are not flipped and the colours are not swapped.
    ImageLoader::Instance().LoadImageFromFile(settings.framesFolder + "/menu.png", image);
    ASSERT_EQ(image.GetWidth(), 3);
    ASSERT_EQ(image.GetHeight(), 2);
    for (const PointT<int> & p : {PointT<int>(0, 0), PointT<int>(2, 0), PointT<int>(1, 1)}) {
        const std::uint8_t * pixel = image.GetPixels(p);
        EXPECT_EQ(pixel[0], p.x * 10) << p.x << "," << p.y;
        EXPECT_EQ(pixel[1], p.y * 10) << p.x << "," << p.y;
        EXPECT_EQ(pixel[2], 7) << p.x << "," << p.y;
    }
}

TEST_F(RunHookTest, AFrameThatCannotBeReadOrWrittenIsNamed)
{
    test::TempFolder folder;
    impl::RunHookSettings settings;
    settings.framesFolder = folder.Path();
    Make(settings, "1 shot unread\n");
    try {
        // A reader that returns false makes the named shot throw an Exception naming frame 1 and
        // the path folder/unread.png.
        Present(1, [](impl::FramePicture &) { return false; });
        FAIL() << "a frame without a picture was written";
    } catch (const Exception & exception) {
        EXPECT_NE(std::string(exception.what()).find("The frame 1 could not be read back for the picture \"" +
                                                     folder / "unread.png" + "\""),
            std::string::npos)
            << exception.what();
    }
    // The hook made here does not create a missing frames folder, and writing lost.png into it
    // throws with that path in the message.
    settings.framesFolder = folder / "no/such/folder";
    Make(settings, "1 shot lost\n");
    try {
        Present(1);
        FAIL() << "a picture was written into a missing folder";
    } catch (const Exception & exception) {
        EXPECT_NE(std::string(exception.what()).find(settings.framesFolder + "/lost.png"), std::string::npos)
            << exception.what();
    }
}

// Starting from the environment: the settings, the seed, the frame clock that the engine's
// graphics time follows, and the faults of values that do not read.
class RunHookStartTest : public ::testing::Test {
protected:
    // Each variable is unset for the test's life. The destructor restores them first and then
    // calls Start again, so the hook left for later tests matches the restored environment.
    RunHookStartTest()
    {
        for (const char * name : c_Variables) {
            cleared.push_back(std::make_unique<test::ScopedEnvironment>(name, nullptr));
        }
    }
    ~RunHookStartTest() override
    {
        cleared.clear();
        impl::RunHook::Start();
    }

    std::vector<std::unique_ptr<test::ScopedEnvironment>> cleared;
};

TEST_F(RunHookStartTest, WithoutVariablesThereIsNoHook)
{
    impl::RunHook::Start();
    EXPECT_EQ(impl::RunHook::Get(), nullptr);
    EXPECT_FALSE(impl::RunHookSettings::FromEnvironment().IsActive());
}

TEST_F(RunHookStartTest, TheSeedAndTheFrameTimeDriveTheGeneratorAndTheGraphicsTime)
{
    test::TempFolder folder;
    test::WriteFileBytes(folder / "play.txt", "4 key A\n");
    // At 0.25 seconds a frame, two presented frames move GetGraphicsTime on by 0.5.
    test::ScopedEnvironment time("VELMO_FRAME_TIME", "0.25");
    test::ScopedEnvironment seed("VELMO_SEED", "4294967295");
    test::ScopedEnvironment script("VELMO_INPUT_SCRIPT", (folder / "play.txt").c_str());
    test::ScopedEnvironment frames("VELMO_FRAMES_DIR", (folder / "new/frames").c_str());
    // The first number after seeding with this value becomes the expected one. Reseeding with 1
    // then means only Start can bring the generator back to it.
    Random::Seed(4294967295u);
    const int first = Random::Next();
    Random::Seed(1);

    impl::RunHook::Start();
    impl::RunHook * hook = impl::RunHook::Get();
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(Random::Next(), first);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "new/frames"));
    const double start = GetGraphicsTime();
    EXPECT_EQ(GetGraphicsTime(), start) << "the clock stands between frames";
    hook->OnFramePresented(1, Picture(1, 1));
    hook->OnFramePresented(1, Picture(1, 1));
    EXPECT_DOUBLE_EQ(GetGraphicsTime() - start, 0.5);
}

TEST_F(RunHookStartTest, ValuesThatDoNotReadAreNamed)
{
    struct Case {
        const char * name;
        const char * value;
        const char * fault;
    };
    // The fault texts give the accepted ranges: a frame time above 0 and at most 1, whole numbers
    // written with no sign or other characters, a seed up to 4294967295, and frame counts up to
    // 1000000000.
    const Case cases[] = {
        {"VELMO_FRAME_TIME", "0", "The environment variable VELMO_FRAME_TIME is \"0\", not a number of seconds"},
        {"VELMO_FRAME_TIME", "1.5", "is \"1.5\", not a number of seconds above 0, at most 1"},
        {"VELMO_FRAME_TIME", "0.02s", "is \"0.02s\""},
        {"VELMO_FRAME_TIME", "nan", "is \"nan\""},
        {"VELMO_SEED", "-1", "VELMO_SEED is \"-1\", not a whole number from 0 to 4294967295"},
        {"VELMO_SEED", "4294967296", "VELMO_SEED is \"4294967296\""},
        {"VELMO_FRAME_EVERY", "6O", "VELMO_FRAME_EVERY is \"6O\", not a whole number from 0 to 1000000000"},
        {"VELMO_RUN_FRAMES", "+600", "VELMO_RUN_FRAMES is \"+600\""},
        {"VELMO_INPUT_SCRIPT", "/no/such/script.txt", "Input script \"/no/such/script.txt\" cannot be read"},
    };
    for (const Case & c : cases) {
        test::ScopedEnvironment variable(c.name, c.value);
        try {
            impl::RunHook::Start();
            ADD_FAILURE() << c.name << "=" << c.value << " started";
        } catch (const Exception & exception) {
            EXPECT_NE(std::string(exception.what()).find(c.fault), std::string::npos) << exception.what();
        }
        EXPECT_EQ(impl::RunHook::Get(), nullptr) << "a fault leaves no hook behind";
    }
}

} // namespace
} // namespace zyn
