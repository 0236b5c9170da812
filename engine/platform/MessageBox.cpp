#include "engine/platform/MessageBox.h"

#include "engine/runtime/FrameworkLog.h"

#include <SDL.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zyn {
namespace {

struct ButtonSpec {
    e_MessageBoxResult result;
    const char * label;
};

std::vector<ButtonSpec> ButtonsOf(e_MessageBoxButtons buttons)
{
    switch (buttons) {
    case e_MessageBoxButtons::OkCancel:
        return {{e_MessageBoxResult::Ok, "OK"}, {e_MessageBoxResult::Cancel, "Cancel"}};
    case e_MessageBoxButtons::YesNo:
        return {{e_MessageBoxResult::Yes, "Yes"}, {e_MessageBoxResult::No, "No"}};
    case e_MessageBoxButtons::YesNoCancel:
        return {{e_MessageBoxResult::Yes, "Yes"}, {e_MessageBoxResult::No, "No"},
                {e_MessageBoxResult::Cancel, "Cancel"}};
    case e_MessageBoxButtons::Ok:
    default:
        return {{e_MessageBoxResult::Ok, "OK"}};
    }
}

Uint32 FlagsOf(e_MessageBoxIcon icon)
{
    switch (icon) {
    case e_MessageBoxIcon::Error:
        return SDL_MESSAGEBOX_ERROR;
    case e_MessageBoxIcon::Warning:
    case e_MessageBoxIcon::Question:
        return SDL_MESSAGEBOX_WARNING;
    case e_MessageBoxIcon::Information:
        return SDL_MESSAGEBOX_INFORMATION;
    default:
        return 0;
    }
}

// SDL draws an X11 box in a process of its own, a fork that the showing thread waits for,
// and may start a helper program for it. Such a process must not outlive the program that
// asked for the box (a crash, a kill, an end from another thread): every process that the
// showing thread forks while the box is up dies with that thread, which waits for it to the
// end. The process id of the program whose thread shows a box; 0 on other threads.
thread_local pid_t t_BoxOwner = 0;

void DieWithTheBoxOwner()
{
    if (t_BoxOwner == 0) {
        return;
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The owner may have ended before the line above took hold.
    if (getppid() != t_BoxOwner) {
        _exit(1);
    }
}

// SDL's box, shown by a thread whose forks die with it.
int ShowOwnedBox(const SDL_MessageBoxData & data, int & pressed)
{
    static const int registered = pthread_atfork(nullptr, nullptr, &DieWithTheBoxOwner);
    (void)registered;
    t_BoxOwner = getpid();
    const int result = SDL_ShowMessageBox(&data, &pressed);
    t_BoxOwner = 0;
    return result;
}

bool IsHeadlessDriver(const char * driver)
{
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

e_MessageBoxResult AnswerWithoutDisplay(const std::string & caption, const std::string & text,
                                        const std::vector<ButtonSpec> & choices)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    WriteFrameworkRecord(e_LogRecord::Info, "Message box \"" + caption + "\" answered without display: " + text);
    return choices.front().result;
}

} // namespace

bool MessageBox::IsDisplayAvailable()
{
    const char * driver = std::getenv("SDL_VIDEODRIVER");
    if (IsHeadlessDriver(driver)) {
        return false;
    }
    const char * display = std::getenv("DISPLAY");
    const char * wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

e_MessageBoxResult MessageBox::Show(const std::string & caption, const std::string & text,
                                    e_MessageBoxIcon icon, e_MessageBoxButtons buttons)
{
    const std::vector<ButtonSpec> choices = ButtonsOf(buttons);
    if (!IsDisplayAvailable()) {
        return AnswerWithoutDisplay(caption, text, choices);
    }

    std::vector<SDL_MessageBoxButtonData> sdlButtons;
    for (size_t i = 0; i < choices.size(); ++i) {
        Uint32 flags = 0;
        if (i == 0) {
            flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        }
        if (choices[i].result == e_MessageBoxResult::Cancel || choices.size() == 1) {
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
        sdlButtons.push_back({flags, static_cast<int>(i), choices[i].label});
    }

    SDL_MessageBoxData data{};
    data.flags = FlagsOf(icon);
    data.window = nullptr;
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = static_cast<int>(sdlButtons.size());
    data.buttons = sdlButtons.data();

    int pressed = -1;
    if (ShowOwnedBox(data, pressed) != 0) {
        return AnswerWithoutDisplay(caption, text, choices);
    }
    if (pressed < 0 || pressed >= static_cast<int>(choices.size())) {
        // Closing the box without a button: Cancel where the box offers one, else the
        // answer that is not listed, which reads as OK.
        for (const ButtonSpec & choice : choices) {
            if (choice.result == e_MessageBoxResult::Cancel) {
                return choice.result;
            }
        }
        return e_MessageBoxResult::Ok;
    }
    return choices[static_cast<size_t>(pressed)].result;
}

} // namespace zyn
