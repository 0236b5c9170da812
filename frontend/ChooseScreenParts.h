#pragma once

#include "engine/runtime/Point.h"
#include "engine/runtime/Rect.h"
#include "engine/runtime/RefCounter.h"
#include "engine/tobjects/TObject.h"

#include <string>
#include <vector>

namespace zyn {
class ScreenManager;
class TButton;
class TImage;
class TModalScreen;
class TText;
class Window;
} // namespace zyn

namespace TarnelCore {
class GameState;
class TutorialPopup;
} // namespace TarnelCore

// What the choose-box and choose-level screens do alike: their page dots, browse arrows,
// counters, coin balance, tools shop and debug-word entry.
namespace Brim {

template <class T>
zyn::RefCounterPtr<T> CloneOf(const zyn::TObject & sample)
{
    const zyn::RefCounterPtr<zyn::TObject> clone = sample.Clone();
    return zyn::RefCounterPtr<T>(dynamic_cast<T *>(clone.Get()));
}

// Assigned only when it differs, so that an unchanged text is not measured again.
void AssignText(zyn::TText * object, const std::string & text);
// The game state's coin balance with the texts' thousands separator.
void ShowCoinBalance(zyn::TText * object, const TarnelCore::GameState & state);

// No object of any screen lies under the window point: a swipe there browses.
bool IsNothingHit(zyn::Window & window, const zyn::PointT<int> & point);

// count clones of the dot, centred on its place and distance apart.
std::vector<zyn::RefCounterPtr<zyn::TImage>> MakePageDots(const zyn::TImage & dot, int count, float distance);
// Each arrow, when present, is grayed exactly at its end of the pages.
void GrayBrowseButtons(zyn::TButton * left, zyn::TButton * right, int index, int count);

// Shows the tools shop over the screen; the portal's main-menu notification ends the
// screen's loop with the same result.
void OpenToolsShop(zyn::TModalScreen & screen, TarnelCore::TutorialPopup * tutorialTemplate,
                   zyn::ScreenManager & manager, TarnelCore::GameState & state);

// Enables every level of every box.
void EnableAllLevels(TarnelCore::GameState & state);

bool HasPrefix(const std::string & word, const std::string & prefix);

} // namespace Brim
