#pragma once

namespace zyn::impl {

// SIGTERM, SIGINT and SIGHUP (the terminal that started the program was closed) each ask the
// program to end as the close of its windows does, so that the game ends its way, with its
// exit save: the handler notes the request, which the event loop takes as the system's own
// request to end (SDL_QUIT), and a script that runs at that moment is interrupted at its next
// instruction (ScriptClock) rather than at the next look of the clock. The handler needs
// nothing that the program inherited or that SDL installed, so every one of the signals ends
// the game alike whatever was ignored or handled before it started; only a signal that the
// program was started to ignore (nohup, a supervisor) stays ignored.
class QuitSignals {
public:
    // Installs the handlers over SDL's own, once SDL has started its events.
    static void Install();
    // Gives the signals back to the handlers they had, before SDL ends its events.
    static void Uninstall();
    // Whether a signal asked the program to end since the last call; clears the request.
    static bool TakeRequest();
};

} // namespace zyn::impl
