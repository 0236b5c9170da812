/*
 * Plays the object's music through the game sound while its screen is shown, by pushing on show
 * and popping on hide.
 */
#include "engine/tobjects/TMusic.h"

#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/sound/GameSound.h"

namespace zyn {

void TMusic::OnScreenShow(Screen & screen)
{
    if (screen.GetContext().HasSound()) {
        // Show and hide both check HasSound, so a push and its pop either both run or neither
        // does.
        screen.GetContext().GetSound().PushPlayMusic(GetCadiEvent());
    }
}

void TMusic::OnScreenHide(Screen & screen)
{
    if (screen.GetContext().HasSound()) {
        screen.GetContext().GetSound().PopMusic();
    }
}

void impl::TMusicFactory::Create(Screen & screen, SettingsNode & node, ProgressInfo,
                                 RefCounterPtr<TObjectBase> & out) const
{
    out = new TMusic(screen, node);
}

} // namespace zyn
