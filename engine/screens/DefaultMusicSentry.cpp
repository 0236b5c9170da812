#include "engine/screens/DefaultMusicSentry.h"

#include "engine/screens/GameContext.h"
#include "engine/sound/GameSound.h"

#include <string>

namespace zyn {

DefaultMusicSentry::DefaultMusicSentry(GameContext & context, bool push) : m_Context(context), m_Push(push)
{
    Apply(m_Push);
}

DefaultMusicSentry::~DefaultMusicSentry()
{
    // After the game loop has ended the game is closing: a music started now would only be
    // cut off by the context, which stops the whole stack.
    if (m_Context.IsGameLoopRunning()) {
        Apply(!m_Push);
    }
}

void DefaultMusicSentry::Apply(bool push) const
{
    if (!m_Context.HasSound()) {
        return;
    }
    GameSound & sound = m_Context.GetSound();
    if (push) {
        sound.PushPlayMusic(std::string());
    } else {
        sound.PopMusic();
    }
}

} // namespace zyn
