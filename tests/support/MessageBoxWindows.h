#pragma once

#include <string>
#include <vector>

namespace zyn::test {

// The message boxes that SDL draws on the test's X display, found as a player sees them:
// top-level dialog windows named after the box's title. Without a window manager SDL keeps
// no other trace of them (no class, no process id), and its text is drawn, not named.

// The X server's font paths of the two kinds of display (see ExclusiveDisplay::SetFontPath):
// with the core fonts of xfonts-base, on which SDL draws its boxes, and with the server's
// built-in fonts alone, on which it cannot.
constexpr const char * c_CoreFontPath = "built-ins,/usr/share/fonts/X11/misc";
constexpr const char * c_NoCoreFontPath = "built-ins";
// The environment (for env) of a program that is to meet the display without core fonts: where
// SDL cannot draw its own box it starts the program zenity, which a desktop machine may have;
// without a search path it finds none, and the text goes to standard error on every machine.
constexpr const char * c_WithoutBoxPrograms = "PATH=/nonexistent ";

// A shell command that shows the engine's message box of that caption and text with the
// buttons named ("ok", "okcancel" or "yesno"), through MessageBoxChild in a process of the
// running integration test program, which writes the answer ("answer N", N the value of
// e_MessageBoxResult) on standard output. environment: further variables (VARIABLE=VALUE and a
// blank each) for the process.
std::string ShowMessageBoxCommand(const std::string & caption, const std::string & text,
                                  const std::string & buttons = "ok", const std::string & environment = "");

// The boxes of that title shown now, each by its window id as xwininfo writes it (0x...).
std::vector<std::string> MessageBoxesTitled(const std::string & title);
// The first box of that title once one shows; "" when none shows within the seconds given
// (a hang guard, times the factor).
std::string WaitForMessageBox(const std::string & title, double seconds);
// True once no box of that title is left, within the seconds given (times the factor).
bool WaitUntilNoMessageBox(const std::string & title, double seconds);
// The box's picture as a PNG file; true when it was written.
bool SaveMessageBoxPicture(const std::string & window, const std::string & file);
// Presses a key (xdotool's names: Return, Escape) on the box, as a player answers it.
bool PressKeyOnMessageBox(const std::string & window, const std::string & key);

} // namespace zyn::test
