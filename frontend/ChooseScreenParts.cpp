/*
 * Free helpers shared by the choose screens. They keep texts, page dots and browse buttons in step
 * with the game state, test hits and open the tools shop. Each takes what it works on as arguments
 * and keeps no state of its own.
 */
#include "frontend/ChooseScreenParts.h"

#include "engine/controls/TButton.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/resources/TextFormat.h"
#include "engine/screens/ScreenManager.h"
#include "engine/screens/TModalScreen.h"
#include "engine/shell/MouseInput.h"
#include "engine/shell/Window.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TText.h"
#include "game/flow/BoxManager.h"
#include "game/flow/GameState.h"
#include "game/flow/LocationManager.h"
#include "game/locations/Location.h"
#include "game/play/GameRunner.h"
#include "game/ui/ToolsShopPopup.h"

#include <algorithm>

namespace Brim {

void AssignText(zyn::TText * object, const std::string & text)
{
    // A null object is ignored, and an equal text is not set again, so repeated calls leave an
    // unchanged text untouched.
    if (object && object->GetText().GetText() != text) {
        object->GetText().SetText(text, false);
    }
}

void ShowCoinBalance(zyn::TText * object, const TarnelCore::GameState & state)
{
    // The balance is grouped by thousands, so 12345 shows with a separator between 12 and 345.
    AssignText(object, zyn::IntToStringWithThousandsSeparator(state.GetCoinBalance()));
}

bool IsNothingHit(zyn::Window & window, const zyn::PointT<int> & point)
{
    // A zero z-position from the hit test means that no object lies under the point.
    return window.GetMouseInput().HitTest(point) == zyn::ObjectZPosition(0, 0, 0);
}

std::vector<zyn::RefCounterPtr<zyn::TImage>> MakePageDots(const zyn::TImage & dot, int count, float distance)
{
    // The dots are centred on zero: count 3 and distance 10 give -10, 0 and 10. The max keeps the
    // first offset at 0 when count is 0 or 1.
    const float first = -static_cast<float>(std::max(count - 1, 0)) * distance / 2.0f;
    std::vector<zyn::RefCounterPtr<zyn::TImage>> dots;
    for (int i = 0; i < count; ++i) {
        // Each dot is a clone placed along x, so the template itself never enters the list.
        const zyn::RefCounterPtr<zyn::TImage> clone = CloneOf<zyn::TImage>(dot);
        clone->GetGraphic()->Placement().SetTranslationX(first + static_cast<float>(i) * distance, zyn::e_ValueTerm::Term0);
        dots.push_back(clone);
    }
    return dots;
}

void GrayBrowseButtons(zyn::TButton * left, zyn::TButton * right, int index, int count)
{
    if (left) {
        // Left grays on the first page and right on the last. With count 0 or 1, both gray at
        // index 0.
        left->SetGrayed(index == 0);
    }
    if (right) {
        right->SetGrayed(index >= count - 1);
    }
}

void OpenToolsShop(zyn::TModalScreen & screen, TarnelCore::TutorialPopup * tutorialTemplate,
                   zyn::ScreenManager & manager, TarnelCore::GameState & state)
{
    const zyn::RefCounterPtr<TarnelCore::ToolsShopPopup> shop(new TarnelCore::ToolsShopPopup(tutorialTemplate, manager, state));
    manager.ShowPopupModal(*shop, true, 0.0);
    const zyn::ModalResult result = shop->GetModalResult();
    // Only the main-menu notification leaves the shop's caller: it ends that screen's loop with
    // the same result. Any other result just closes the shop.
    if (result == TarnelCore::GameRunner::c_MainMenuNotification) {
        screen.QuitScreenLoop(result);
    }
}

void EnableAllLevels(TarnelCore::GameState & state)
{
    TarnelCore::BoxManager & boxes = state.GetBoxManager();
    // Every level of every box gets its location enabled; level names with no location are
    // skipped.
    for (int i = 0; i < boxes.GetBoxCount(); ++i) {
        for (const std::string & level : boxes.GetBoxLevels(i)) {
            if (const zyn::RefCounterPtr<TarnelCore::Location> location = state.GetLocationManager().FindLocation(level)) {
                location->GetGameState().SetEnabled(true);
            }
        }
    }
}

bool HasPrefix(const std::string & word, const std::string & prefix)
{
    // An empty prefix gives true. A word shorter than the prefix gives false, because the compared
    // lengths differ.
    return word.compare(0, prefix.size(), prefix) == 0;
}

} // namespace Brim
