// Takes arbitrary bytes as both the framework settings and the screen settings of a fresh
// data folder, builds the modal popup described at screens/Screen with probe objects and
// message objects, draws it and feeds it input, reads every child of the root as a message
// definition and orders every combination of message buttons. Broken descriptions must give
// Exceptions, never crashes.
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/Exception.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/MessageDefinition.h"
#include "engine/screens/TModalScreen.h"
#include "engine/tobjects/TObjectList.h"

#include "support/FakeWindow.h"
#include "support/GameDataFolder.h"
#include "support/ProbeControls.h"
#include "support/ProbeTObjects.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace zyn;

void ExerciseScreen(GameContext & context)
{
    RefCounterPtr<TModalScreen> screen(new TModalScreen(
        context, ProgressInfo::NoProgress(), TScreenSettings(XmlPath("screens/Screen"), e_TScreenType::Popup, nullptr)));
    screen->SetActive(true);
    screen->InitScreenLoop(false);
    MouseInput & mouse = context.GetWindow().GetMouseInput();
    const bool released[MouseInput::c_ButtonCount] = {false, false, false};
    mouse.FireMouseEnter(PointT<int>(1, 1), released);
    mouse.FireMouseButtonDown(e_MouseButton::Left);
    mouse.FireMouseButtonUp(e_MouseButton::Left);
    context.GetWindow().FireCustomMessage("Quit");
    screen->CalcScene();
    screen->RenderScene();
    RectT<float> rect;
    screen->GetScreenRect(rect);
    MessageDefinition message;
    screen->GetObjects().GetMessageW("Message", message);
}

void ExerciseMessages()
{
    RefCounterPtr<SettingsNode> root = EasySettings(XmlPath("screens"));
    RefCounterPtr<SettingsNodeEnumerator> children;
    root->EnumChildren(children);
    RefCounterPtr<SettingsNode> child;
    while (children->Next(child)) {
        MessageDefinition definition(*child, nullptr);
        definition.UpdateLocalizedResources(*child, nullptr);
    }
    for (unsigned flags = 0; flags < 16; ++flags) {
        MessageButtons(flags);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    test::GameDataFolder folder;
    folder.Write("xml/framework.xml", bytes);
    folder.Write("xml/screens.xml", bytes);
    test::ProbeTypes probes;
    test::ProbeControlTypes controls;
    try {
        RefCounterPtr<test::FakeWindow> window(new test::FakeWindow(VideoMode(800, 600, 32), false));
        RefCounterPtr<impl::RecordingRenderer> renderer(new impl::RecordingRenderer(*window));
        RefCounterPtr<GameContext> context(new GameContext(*renderer));
        ExerciseMessages();
        ExerciseScreen(*context);
    } catch (const Exception &) {
    }
    return 0;
}
