#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/screens/GameContext.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"
#include "game/services/DefaultUIBinding.h"
#include "game/services/PositionBindingTObject.h"
#include "game/ui/ClickPenaltyPopup.h"
#include "game/ui/FadeAnimator.h"
#include "game/ui/FadeShieldScreen.h"
#include "game/ui/TutorialPopup.h"

#include "support/FakeWindow.h"
#include "support/InGamePopupData.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zyn;

struct PopupScene {
    PopupScene()
    {
        test::WriteInGamePopupData(data);
        window = new test::FakeWindow(VideoMode(800, 600, 32), false);
        renderer = new impl::RecordingRenderer(*window);
        context = new GameContext(*renderer);
    }

    test::LocationDataFolder data;
    RefCounterPtr<test::FakeWindow> window;
    RefCounterPtr<impl::RecordingRenderer> renderer;
    RefCounterPtr<GameContext> context;
};

// One frame of an active tutorial popup bound to the text of another popup: the binding's
// centre taken from the text's placement, converted twice and put on the popup.
void BM_TutorialPopupFollowsItsBinding(benchmark::State & state)
{
    PopupScene scene;
    const RefCounterPtr<TarnelCore::ClickPenaltyPopup> other(
        new TarnelCore::ClickPenaltyPopup(*scene.context, ProgressInfo::NoProgress()));
    RefCounterPtr<TText> message;
    other->GetObjects().GetTypedObject("Message", message);
    const RefCounterPtr<TarnelCore::TutorialPopup> templatePopup(new TarnelCore::TutorialPopup(
        *scene.context, ProgressInfo::NoProgress(), XmlPath("project/Screens/GameUI/TutorialPopup")));
    const RefCounterPtr<TarnelCore::TutorialPopup> popup =
        TarnelCore::TutorialPopup::Create(std::string(), PointT<int>(0, -1), *templatePopup, "hello");
    const RefCounterPtr<TarnelCore::UIBinding> binding(
        new TarnelCore::DefaultUIBinding(new TarnelCore::PositionBindingTObject(*message)));
    popup->PlaceAt(binding.Get(), PointT<float>(0, 10));
    popup->SetActive(true);
    float shift = 0.0f;
    for (auto _ : state) {
        shift = shift > 100.0f ? 0.0f : shift + 1.0f;
        message->GetGraphic()->Placement().SetTranslation(shift, 0.0f, e_ValueTerm::Term1);
        popup->CalcScene();
    }
    popup->SetActive(false);
}
BENCHMARK(BM_TutorialPopupFollowsItsBinding);

// One step of a running fade out: the alpha, the cover's colour and its window-sized rectangle,
// the loading text's alpha; a fade that is over starts again.
void BM_FadeAnimatorUpdate(benchmark::State & state)
{
    PopupScene scene;
    const RefCounterPtr<TarnelCore::ClickPenaltyPopup> owner(
        new TarnelCore::ClickPenaltyPopup(*scene.context, ProgressInfo::NoProgress()));
    const RefCounterPtr<TarnelCore::FadeShieldScreen> shield(new TarnelCore::FadeShieldScreen(*owner));
    TarnelCore::FadeAnimator & animator = shield->GetAnimator();
    for (auto _ : state) {
        if (animator.IsOver()) {
            animator.StartFadeOut(TarnelCore::FadeAnimator::c_Black, true, 0.0f);
        }
        animator.Update(0.01f);
    }
}
BENCHMARK(BM_FadeAnimatorUpdate);

} // namespace
