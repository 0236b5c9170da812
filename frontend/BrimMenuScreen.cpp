/*
 * Adapts the engine's menu screen to the game's main menu. It finds the "Play" button once at
 * construction and holds back button clicks and the cheat chord while that button is grayed. Each
 * time the menu shows, it stops the location ambient sounds. Recreate builds a fresh menu with the
 * new progress and passes it to the base class.
 */
#include "frontend/BrimMenuScreen.h"

#include "engine/controls/TButton.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/shell/KeyboardInput.h"
#include "engine/sound/CadiSoundExec.h"
#include "engine/sound/GameSound.h"
#include "engine/tobjects/TObjectList.h"
#include "game/ui/GameCheatList.h"

namespace Brim {

BrimMenuScreen::BrimMenuScreen(zyn::ScreenManager & manager, zyn::ProgressInfo progress)
    : zyn::MenuScreen(manager, progress, zyn::XmlPath(c_Path))
{
    // IsPlayGrayed dereferences m_pPlay without a check, so the layout needs a "Play" object of
    // this type.
    GetObjects().GetTypedObject("Play", m_pPlay);
}

BrimMenuScreen::~BrimMenuScreen() = default;

void BrimMenuScreen::Recreate(zyn::ProgressInfo progress)
{
    const zyn::RefCounterPtr<BrimMenuScreen> replacement(new BrimMenuScreen(GetScreenManager(), progress));
    HandleRecreate(replacement.Get());
}

bool BrimMenuScreen::IsPlayGrayed() const
{
    return m_pPlay->IsGrayed();
}

void BrimMenuScreen::OnKeyDown(zyn::KeyboardInput & input, zyn::e_Key key)
{
    // The base key handling runs even while Play is grayed; only the cheat chord is held back.
    zyn::MenuScreen::OnKeyDown(input, key);
    if (IsPlayGrayed()) {
        return;
    }
    if (TarnelCore::GameCheatList::IsConsoleChord(input)) {
        // Ends the menu's screen loop with "Cheat" as its result instead of a button's.
        QuitScreenLoop(zyn::ModalResult(std::string(c_CheatResult)));
    }
}

void BrimMenuScreen::OnButtonClick(zyn::TButton & button)
{
    if (IsPlayGrayed()) {
        return;
    }
    zyn::MenuScreen::OnButtonClick(button);
}

void BrimMenuScreen::OnScreenShow()
{
    zyn::MenuScreen::OnScreenShow();
    const zyn::GameContext & context = GetScreenManager().GetContext();
    // Without sound in the context there is no sound engine to stop anything in.
    if (!context.HasSound()) {
        return;
    }
    // The stop is queued in a batch and only takes effect when Run is called.
    zyn::CadiSoundExec batch(context.GetSound().CadiEngine());
    batch.BatchStopSoundsWithTag(c_LocationSoundTag, false);
    batch.Run();
}

} // namespace Brim
