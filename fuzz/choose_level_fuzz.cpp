// Takes arbitrary bytes as the project settings "xml/project.xml" of a fresh data folder that
// holds a catalogue of two boxes, one of twelve levels and one of none, a font, pictures and a
// star effect; builds the choose-level screen of "Screens/ChooseLevel" for the first box, pages,
// switches the mode, and brings it up to date for the second box, through frames that are
// calculated and drawn. Broken descriptions must give Exceptions; no property value may crash
// the screen or hang its drawing.
#include "engine/controls/TButton.h"
#include "engine/controls/TCheckBox.h"
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/runtime/Exception.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/tobjects/TObjectList.h"
#include "frontend/BrimChooseLevelScreen.h"
#include "game/flow/GameState.h"

#include "support/FakeWindow.h"
#include "support/GameDataFolder.h"
#include "support/ParticleEffectFiles.h"
#include "support/TestPictures.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace zyn;

void Frames(Brim::BrimChooseLevelScreen & screen, int count)
{
    for (int frame = 0; frame < count; ++frame) {
        screen.GetClock().SetFrameTime(0.1f);
        screen.CalcScene();
        screen.RenderScene();
    }
}

template <class T>
void ClickIfAny(Brim::BrimChooseLevelScreen & screen, const std::string & name)
{
    RefCounterPtr<T> object;
    if (screen.GetObjects().FindTypedObject(name, object)) {
        screen.OnButtonClick(*object);
    }
}

void Exercise(ScreenManager & manager)
{
    const RefCounterPtr<TarnelCore::GameState> state(new TarnelCore::GameState(ProgressInfo::NoProgress()));
    state->SetCurrentBox("box0");
    const RefCounterPtr<Brim::BrimChooseLevelScreen> screen(
        new Brim::BrimChooseLevelScreen(nullptr, manager, state.Get(), ProgressInfo::NoProgress()));
    screen->Update(ProgressInfo::NoProgress());
    manager.ShowMainScreen(*screen, false, 0.0);
    manager.WaitTransitionsEnd();
    screen->InitScreenLoop(false);
    Frames(*screen, 2);
    ClickIfAny<TButton>(*screen, "BrowseRight");
    Frames(*screen, 3);
    RefCounterPtr<TCheckBox> picture;
    if (screen->GetObjects().FindTypedObject("PictureListModeActive", picture)) {
        picture->SetChecked(true);
    }
    ClickIfAny<TButton>(*screen, "BrowseLeft");
    Frames(*screen, 3);
    state->SetCurrentBox("chest1");
    screen->Update(ProgressInfo::NoProgress());
    Frames(*screen, 2);
}

std::string Catalogue()
{
    std::string levels;
    for (int level = 0; level < 12; ++level) {
        const std::string name = "box0_level" + std::to_string(level);
        levels += "<Location><Name>" + name + "</Name><Source>gfx/" + name + "</Source></Location>";
    }
    return "<?xml version=\"1.0\"?><Locations><StartLocation>box0_level0</StartLocation>"
           "<Location><Name>box0</Name><Source>gfx/a</Source>" + levels + "</Location>"
           "<Location><Name>chest1</Name><Source>gfx/a</Source></Location></Locations>";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    test::GameDataFolder folder;
    folder.Write("xml/framework.xml", "<framework/>");
    folder.Write("xml/locations.xml", Catalogue());
    folder.Write("xml/project.xml", std::string(reinterpret_cast<const char *>(data), size));
    const std::string picture = test::BmpBytes(*test::MakeFilled(8, 8, Color(0, 0, 255, 255)));
    for (const char * name : {"gfx/a", "gfx/a_s", "gfx/a_false_s", "gfx/a_true_s", "gfx/bg", "gfx/bgt1"}) {
        folder.Write(std::string(name) + ".bmp", picture);
    }
    for (int level = 0; level < 12; ++level) {
        folder.Write("gfx/thumb_box0_level" + std::to_string(level) + ".bmp", picture);
    }
    test::WriteFixedFont(folder, "gfx/fonts/Fixed", "0123456789 /");
    const std::vector<std::string> star = {"rate 20", "life 0.3 0.3", "speed 0 0", "size 4 4"};
    folder.Write("fx/star.pyro", test::PyroFile(test::EffectEmitter("star", star)));
    RefCounterPtr<test::FakeWindow> window(new test::FakeWindow(VideoMode(800, 600, 32), false));
    RefCounterPtr<impl::RecordingRenderer> renderer(new impl::RecordingRenderer(*window));
    RefCounterPtr<GameContext> context(new GameContext(*renderer));
    const RefCounterPtr<ScreenManager> manager(new ScreenManager(*context, nullptr));
    try {
        Exercise(*manager);
    } catch (const Exception &) {
    }
    // The manager and its screens hold each other until they are released.
    manager->ReleaseScreens();
    return 0;
}
