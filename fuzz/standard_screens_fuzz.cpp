// Takes arbitrary bytes, split at NUL bytes, as the framework settings and the framework
// texts of a fresh data folder that also holds a font and a button picture; preloads every
// standard screen, shows a message with every answer button from the message popup, feeds it
// keys and a click, recreates it, counts the video-mode question down and drives the loading
// screen's bar. Broken descriptions must give Exceptions, never crashes.
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/runtime/Exception.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/standard_screens/ConfirmVideoModeScreen.h"
#include "engine/standard_screens/LoadingScreen.h"
#include "engine/standard_screens/MessageScreen.h"
#include "engine/standard_screens/StandardScreens.h"

#include "FuzzDataFolder.h"
#include "support/FakeWindow.h"
#include "support/GameDataFolder.h"
#include "support/TestPictures.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace zyn;

// One calculation and one draw. Unlike the slide show helper, it leaves the clock alone.
void Frame(Screen & screen)
{
    screen.CalcScene();
    screen.RenderScene();
}

// Returns quietly when preloading produced no message screen. Otherwise it shows an instance made
// from that prototype.
void ExerciseMessage(GameContext & context, ScreenManager & manager)
{
    ScreenRefCounterPtr<MessageScreen> prototype;
    if (!manager.GetStandardScreens().GetScreen(e_StandardScreenType::Message, prototype)) {
        return;
    }
    // Five buttons, with Ok listed twice, so a repeated answer is exercised. The texts use only
    // the glyphs written into the test font, plus a break marker.
    const MessageDefinition definition("Ab", "Ab{br}Ab Ab",
        {e_MessageButton::Ok, e_MessageButton::Yes, e_MessageButton::No, e_MessageButton::Cancel, e_MessageButton::Ok},
        e_MessageButton::Ok, nullptr, "Ab");
    ScreenRefCounterPtr<MessageScreen> message(prototype->CreateInstance(definition, 3).Get());
    message->SetActive(true);
    message->InitScreenLoop(false);
    Frame(*message);
    KeyboardInput & keyboard = context.GetWindow().GetKeyboardInput();
    // Keys and mouse go through the window's inputs rather than the screen, so they reach the
    // message by the same routing as real input.
    keyboard.FireKeyDown(e_Key::Escape, false);
    keyboard.FireKeyDown(e_Key::NumpadReturn, false);
    MouseInput & mouse = context.GetWindow().GetMouseInput();
    const bool released[MouseInput::c_ButtonCount] = {false, false, false};
    // Enters at the centre of the 800 by 600 window with no button held, then clicks left.
    mouse.FireMouseEnter(PointT<int>(400, 300), released);
    mouse.FireMouseButtonDown(e_MouseButton::Left);
    mouse.FireMouseButtonUp(e_MouseButton::Left);
    message->Recreate(ProgressInfo::NoProgress());
    Frame(*message);
}

void ExerciseQuestion(GameContext & context)
{
    // Built directly rather than taken from the standard screens. It reads two popup nodes of the
    // fuzzed framework document and is never set active.
    RefCounterPtr<impl::ConfirmVideoModeScreen> question(new impl::ConfirmVideoModeScreen(
        context, ProgressInfo::NoProgress(), XmlPath("framework/Popups/Message"),
        XmlPath("framework/Popups/ConfirmVideoMode")));
    question->InitScreenLoop(false);
    for (int frame = 0; frame < 3; ++frame) {
        // Three frames of 4 s each move the question's clock on by 12 s in all, driving its
        // countdown in large steps.
        question->GetClock().SetFrameTime(4.0f);
        Frame(*question);
    }
}

void ExerciseLoading(ScreenManager & manager)
{
    ScreenRefCounterPtr<LoadingScreen> loading;
    if (!manager.GetStandardScreens().GetScreen(e_StandardScreenType::Loading, loading)) {
        return;
    }
    // Values below 0 and above 1 are set alongside two in range, so the bar is also drawn with
    // out-of-range progress.
    for (const float value : {-1.0f, 0.25f, 0.75f, 2.0f}) {
        loading->SetProgress(value);
        Frame(*loading);
    }
}

} // namespace

// Each TakePart call takes the next NUL-separated part of the input: the first becomes the
// framework settings, the second the framework texts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    std::string rest(reinterpret_cast<const char *>(data), size);
    test::GameDataFolder folder;
    folder.Write("xml/framework.xml", fuzz::TakePart(rest));
    folder.Write("xml/text_framework.xml", fuzz::TakePart(rest));
    // The font covers the characters the message uses. An 8 by 4 green bitmap stands as the button
    // picture.
    test::WriteFixedFont(folder, "gfx/font", "Ab ?");
    folder.Write("gfx/b_s.bmp", test::BmpBytes(*test::MakeFilled(8, 4, Color(0, 255, 0, 255))));
    RefCounterPtr<test::FakeWindow> window(new test::FakeWindow(VideoMode(800, 600, 32), false));
    RefCounterPtr<impl::RecordingRenderer> renderer(new impl::RecordingRenderer(*window));
    RefCounterPtr<GameContext> context(new GameContext(*renderer));
    RefCounterPtr<ScreenManager> manager(new ScreenManager(*context, nullptr));
    try {
        manager->GetStandardScreens().PreloadScreens(ProgressInfo::NoProgress());
        ExerciseMessage(*context, *manager);
        ExerciseQuestion(*context);
        ExerciseLoading(*manager);
    } catch (const Exception &) {
    }
    // Called outside the try, so screens are released even when an Exception cut the exercises
    // short. This happens before the manager, context, renderer and window are destroyed in
    // reverse order.
    manager->ReleaseScreens();
    return 0;
}
