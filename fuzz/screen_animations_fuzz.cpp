// Takes arbitrary bytes as "xml/animations.xml" beside a fixed described screen of panels and
// probe objects, builds the screen's animation player, shows the screen, raises the events its
// animations wait for, plays a few frames and writes the screen's section back. Broken files
// must give Exceptions or left-out animations, never crashes.
#include "engine/animation/ScreenAnimationPlayer.h"
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/runtime/Exception.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/screens/TScreen.h"

#include "support/FakeWindow.h"
#include "support/GameDataFolder.h"
#include "support/ProbeTObjects.h"
#include "support/ScreenSetup.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace zyn;

const char c_Screens[] = "<screens><Scene><TObjects><TPanel><A><Width>10</Width><Height>10</Height></A>"
                         "<Box><TObjects><TPanel><B/></TPanel><TProbe><P/></TProbe></TObjects></Box>"
                         "</TPanel></TObjects></Scene></screens>";

void ExercisePlayer(GameContext & context)
{
    RefCounterPtr<TScreen> screen(new TScreen(context, ProgressInfo::NoProgress(),
                                              TScreenSettings(XmlPath("screens/Scene"), e_TScreenType::Screen, nullptr)));
    {
        ScreenAnimationPlayer player(*screen);
        RefCounterPtr<ScreenTransition> open(new ScreenTransition(*screen, true));
        open->CallScreenTransitionStarted();
        open->CallScreenTransitionOver();
        for (const ScreenAnimationList::Animations::value_type & animation : player.GetAnimations().GetVector()) {
            player.ExternalEvent(animation->GetStartConditionParam());
        }
        for (int frame = 0; frame < 8; ++frame) {
            test::AdvanceClocks(context.GetRenderer(), 0.25f);
            screen->CalcScene();
        }
        player.GetAnimations().Save();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    test::GameDataFolder folder;
    folder.Write("xml/framework.xml", "<framework/>");
    folder.Write("xml/screens.xml", c_Screens);
    folder.Write("xml/animations.xml", bytes);
    test::ProbeTypes probes;
    try {
        RefCounterPtr<test::FakeWindow> window(new test::FakeWindow(VideoMode(800, 600, 32), false));
        RefCounterPtr<impl::RecordingRenderer> renderer(new impl::RecordingRenderer(*window));
        RefCounterPtr<GameContext> context(new GameContext(*renderer));
        ExercisePlayer(*context);
    } catch (const Exception &) {
    }
    return 0;
}
