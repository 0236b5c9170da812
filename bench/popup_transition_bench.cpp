/*
 * Writes a small game data folder (an empty framework, an animation catalogue holding one "Grow"
 * animation, a 32 x 32 red picture and a popup description of a background and 29 parts) and
 * creates the popup as a TScreen. The popup's Transition node is looked up once. Each timed pass
 * then asks the popup transition factory for a new opening transition over the popup with that
 * node and calculates its first frame.
 */
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/screens/TScreen.h"
#include "frontend/PopupTransitionFactory.h"

#include "support/GameDataFolder.h"
#include "support/ScreenSetup.h"
#include "support/TestPictures.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace zyn;

// One frame of timeline: the speed key at frame 0 gives a frame time of 0.3, and the sprite's
// scale goes from 0, 0 at frame 0 to 1, 1 at frame 1.
std::string GrowAnimation()
{
    return "<Animation><Name>Grow</Name><TimelineAnimation><FrameCount>1</FrameCount>"
           "<ObjectAnimation><ObjectId>TimelineSpeed</ObjectId><KeyFrame><Type>speed</Type><Frame>0</Frame>"
           "<FrameTime>0.3</FrameTime></KeyFrame></ObjectAnimation>"
           "<ObjectAnimation><ObjectId>TimelineSprite</ObjectId>"
           "<KeyFrame><Type>scale</Type><Frame>0</Frame><Scale>0, 0</Scale></KeyFrame>"
           "<KeyFrame><Type>scale</Type><Frame>1</Frame><Scale>1, 1</Scale></KeyFrame>"
           "</ObjectAnimation></TimelineAnimation></Animation>";
}

// A popup of a background and 29 images, each given its animation: the opening transition
// is made (every element placed about its centre and its animation copied from the catalogue)
// and calculated for its first frame.
void BM_PopupFxOpening30Objects(benchmark::State & state)
{
    const test::GameDataFolder data;
    data.Write("xml/framework.xml", "<framework/>");
    // The popup's InAnimations below name Grow for the background and for the elements, so both
    // are found in this catalogue entry.
    data.Write("xml/animations.xml",
               "<animations><ScreenAnimation><ScreenName>development/Screens/PopupTransition</ScreenName>" +
                   GrowAnimation() + "</ScreenAnimation></animations>");
    data.Write("gfx/part.bmp", test::BmpBytes(*test::MakeFilled(32, 32, Color(200, 0, 0, 255))));
    std::string images = "<Background><Source>gfx/part</Source></Background>";
    // Counting from 1 to 29 gives 29 parts, which with the background makes the 30 objects of the
    // benchmark's name; part i sits at x = 20 * i, so Part29 is at abs 580.
    for (int i = 1; i < 30; ++i) {
        images += "<Part" + std::to_string(i) + "><Source>gfx/part</Source><Position>abs " + std::to_string(i * 20) +
                  ", abs 40</Position></Part" + std::to_string(i) + ">";
    }
    data.Write("xml/popups.xml", "<popups><Box><Transition><Type>popupfx</Type><Duration>0.3</Duration>"
                                 "<InAnimations><Background>Grow</Background><Element>Grow</Element></InAnimations>"
                                 "</Transition><TObjects><TImage>" + images + "</TImage></TObjects></Box></popups>");
    const test::ScreenSetup setup;
    GameContext & context = *setup.context;
    const RefCounterPtr<TScreen> popup(new TScreen(context, ProgressInfo::NoProgress(),
                                                   TScreenSettings(XmlPath("popups/Box"), e_TScreenType::Popup, nullptr)));
    const RefCounterPtr<Brim::PopupTransitionFactory> factory(new Brim::PopupTransitionFactory);
    const RefCounterPtr<SettingsNode> node = &popup->GetObjectNode();
    RefCounterPtr<SettingsNode> transition;
    // The node is fetched outside the loop, so only the transition's creation and first frame are
    // timed.
    node->GetChild("Transition", false, transition);
    for (auto _ : state) {
        RefCounterPtr<ScreenTransition> opening;
        // A fresh transition is built in every pass, so the timed work includes its construction
        // as well as the frame.
        factory->CreateTransition(*popup, true, nullptr, 0.3f, transition.Get(), opening);
        opening->CalcScene();
        // DoNotOptimize keeps the result in use, so the calculation cannot be discarded.
        benchmark::DoNotOptimize(opening->IsTransitionOver());
    }
}
BENCHMARK(BM_PopupFxOpening30Objects)->Unit(benchmark::kMicrosecond);

} // namespace
