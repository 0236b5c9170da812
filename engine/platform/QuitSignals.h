#pragma once

namespace zyn::impl {

// SIGTERM, SIGINT and SIGHUP (the terminal that started the program was closed) each ask the
// program to end as the close of its windows does, so that the game ends its way, with its
// exit save: SDL hears each of them as its own request to end, and a script that runs at that
// moment is interrupted at its next instruction (ScriptClock) rather than at the next look of
// the clock. A signal that the program was started to ignore (nohup) stays ignored.
class QuitSignals {
public:
    // Installs the handlers over SDL's own, once SDL has started its events; where SDL has
    // none, a signal ends the program by its default action, as before.
    static void Install();
    // Gives the signals back to the handlers they had, before SDL ends its events.
    static void Uninstall();
};

} // namespace zyn::impl
