#pragma once

namespace zyn {

class GameContext;

// Plays the main music for its lifetime, or with push false silences the current music for
// its lifetime: it pushes the main music (or pops the top music) when made and undoes that
// when destroyed, unless the game loop has ended by then. A context without sound plays
// nothing.
class DefaultMusicSentry {
public:
    DefaultMusicSentry(GameContext & context, bool push);
    ~DefaultMusicSentry();
    DefaultMusicSentry(const DefaultMusicSentry &) = delete;
    DefaultMusicSentry & operator=(const DefaultMusicSentry &) = delete;

private:
    // Pushes the main music when push, pops the top music otherwise.
    void Apply(bool push) const;

    GameContext & m_Context;
    bool m_Push;
};

} // namespace zyn
