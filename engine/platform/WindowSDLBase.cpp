/*
 * Shares event dispatch and input feeding among the engine's SDL windows. Attach registers a
 * window by its SDL id in a process-wide map, and the destructor removes it. PumpEvents first
 * turns a pending quit-signal request into SDL_QUIT and then hands each polled event to its window
 * through DispatchEvent, which answers quit with a close event for each window and passes display
 * events to all of them. Keyboard and mouse events arrive in HandleEvent, and mouse coordinates
 * are scaled between client pixels and video-mode pixels.
 */
#include "engine/platform/WindowSDLBase.h"

#include "engine/platform/KeyScanCodes.h"
#include "engine/platform/QuitSignals.h"
#include "engine/runtime/CharConv.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace zyn::impl {

namespace {

// Engine windows by SDL window id, for handing events to their window.
std::unordered_map<unsigned, WindowSDLBase *> & Windows()
{
    // Holds raw pointers; a window leaves the map only in its destructor.
    static std::unordered_map<unsigned, WindowSDLBase *> s_Windows;
    return s_Windows;
}

// Only left, middle and right are mapped; other buttons give no button event.
bool ButtonOfSDL(Uint8 sdlButton, e_MouseButton & button)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: button = e_MouseButton::Left; return true;
    case SDL_BUTTON_MIDDLE: button = e_MouseButton::Middle; return true;
    case SDL_BUTTON_RIGHT: button = e_MouseButton::Right; return true;
    default: return false;
    }
}

} // namespace

WindowSDLBase::~WindowSDLBase()
{
    Windows().erase(m_WindowId);
}

void WindowSDLBase::Attach(SDL_Window * window)
{
    m_pWindow = window;
    m_WindowId = SDL_GetWindowID(window);
    // An id that is already registered is taken over by the newer window.
    Windows()[m_WindowId] = this;
}

bool WindowSDLBase::HandleEvent(const SDL_Event & event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        HandleKeyboardEvent(event);
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        HandleMouseEvent(event);
        break;
    default:
        break;
    }
    return false;
}

std::string WindowSDLBase::GetTitle() const
{
    return SDL_GetWindowTitle(m_pWindow);
}

void WindowSDLBase::SetCursorPosition(const PointT<int> & point)
{
    const PointT<int> client = GetClientSize();
    int x = point.x, y = point.y;
    if (m_Mode.GetWidth() > 0 && m_Mode.GetHeight() > 0) {
        // Mode pixels become client pixels; mode 800x600 in a 1600x1200 client moves point 100,50
        // to 200,100. The product is taken in long long so large values cannot overflow int.
        x = static_cast<int>(static_cast<long long>(point.x) * client.x / m_Mode.GetWidth());
        y = static_cast<int>(static_cast<long long>(point.y) * client.y / m_Mode.GetHeight());
    }
    SDL_WarpMouseInWindow(m_pWindow, x, y);
    // The mouse path gets the point in video-mode pixels, as it would from a motion event.
    EnterAndMove(point, SDL_GetMouseState(nullptr, nullptr));
}

void WindowSDLBase::PumpEvents()
{
    // The quit is queued first so this same loop polls it.
    QueueSignalledQuit();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        DispatchEvent(event);
    }
}

bool WindowSDLBase::QueueSignalledQuit()
{
    if (!QuitSignals::TakeRequest()) {
        return false;
    }
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return true;
}

bool WindowSDLBase::IsQuitPending()
{
    SDL_PumpEvents();
    QueueSignalledQuit();
    if (SDL_HasEvent(SDL_QUIT)) {
        return true;
    }
    // Only the first 64 window events are peeked at; a close event behind them is not seen.
    SDL_Event events[64];
    const int count = SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    return std::any_of(events, events + std::max(count, 0),
                       [](const SDL_Event & event) { return event.window.event == SDL_WINDOWEVENT_CLOSE; });
}

bool WindowSDLBase::DispatchEvent(const SDL_Event & event)
{
    unsigned id = 0;
    switch (event.type) {
    case SDL_WINDOWEVENT: id = event.window.windowID; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: id = event.key.windowID; break;
    case SDL_TEXTINPUT: id = event.text.windowID; break;
    case SDL_MOUSEMOTION: id = event.motion.windowID; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: id = event.button.windowID; break;
    case SDL_QUIT: {
        // The system asks the program to end (SIGTERM, Ctrl+C in its terminal): each window
        // hears it as the press of its close button, so the game ends the way it would then.
        std::vector<unsigned> ids;
        for (const auto & entry : Windows()) {
            ids.push_back(entry.first);
        }
        for (unsigned windowId : ids) {
            SDL_Event close = {};
            close.type = SDL_WINDOWEVENT;
            close.window.event = SDL_WINDOWEVENT_CLOSE;
            close.window.windowID = windowId;
            DispatchEvent(close);
        }
        // True when at least one window heard the close.
        return !ids.empty();
    }
    case SDL_DISPLAYEVENT: {
        // Every window hears of display changes; copy first, a listener may close one.
        std::vector<WindowSDLBase *> windows;
        for (const auto & entry : Windows()) {
            windows.push_back(entry.second);
        }
        for (WindowSDLBase * window : windows) {
            window->HandleEvent(event);
        }
        return !windows.empty();
    }
    default: return false;
    }
    const auto found = Windows().find(id);
    if (found == Windows().end()) {
        return false;
    }
    // The reference keeps the window alive while it handles the event, even when its handler
    // releases it.
    RefCounterPtr<WindowSDLBase> keepAlive(found->second);
    keepAlive->HandleEvent(event);
    return true;
}

void WindowSDLBase::HandleKeyboardEvent(const SDL_Event & event)
{
    KeyboardInput & keyboard = GetKeyboardInput();
    if (event.type == SDL_TEXTINPUT) {
        // Text carries no repeat flag of its own: it repeats when the key that made it did.
        std::u16string units;
        // Text that does not convert from UTF-8 is dropped entirely.
        if (!CharConv::TryU8ToW(event.text.text, units)) {
            return;
        }
        for (char16_t unit : units) {
            // Each UTF-16 unit is fired on its own, so a character beyond the basic plane arrives
            // as two calls.
            keyboard.FireTextInput(unit, m_LastKeyWasRepeat);
        }
        return;
    }
    e_Key key;
    if (event.type == SDL_KEYDOWN) {
        // Recorded before translation, so a key without an engine code still sets the repeat state
        // of the text it makes.
        m_LastKeyWasRepeat = event.key.repeat != 0;
    }
    if (!TranslateScanCode(event.key.keysym.scancode, key)) {
        return;
    }
    if (event.type == SDL_KEYDOWN) {
        keyboard.FireKeyDown(key, event.key.repeat != 0);
    } else {
        keyboard.FireKeyUp(key);
    }
}

PointT<int> WindowSDLBase::GetClientSize() const
{
    int width = 0, height = 0;
    SDL_GetWindowSize(m_pWindow, &width, &height);
    return PointT<int>(width, height);
}

PointT<int> WindowSDLBase::ScaleToVideoMode(int x, int y) const
{
    const PointT<int> client = GetClientSize();
    // A minimised window has no client area to scale from.
    if (client.x <= 0 || client.y <= 0) {
        return PointT<int>(x, y);
    }
    // A client of the mode's exact size needs no scaling.
    if (client.x == m_Mode.GetWidth() && client.y == m_Mode.GetHeight()) {
        return PointT<int>(x, y);
    }
    // Client pixels become mode pixels: client 1600x1200 with mode 800x600 turns 200,100 into
    // 100,50.
    const long long scaledX = static_cast<long long>(x) * m_Mode.GetWidth() / client.x;
    const long long scaledY = static_cast<long long>(y) * m_Mode.GetHeight() / client.y;
    return PointT<int>(static_cast<int>(scaledX), static_cast<int>(scaledY));
}

void WindowSDLBase::Enter(const PointT<int> & point, unsigned buttonState)
{
    MouseInput & mouse = GetMouseInput();
    // Entering fires once; later events only move.
    if (mouse.IsMouseInside()) {
        return;
    }
    // Ordered left, middle, right, the order of the masks tested.
    const bool buttons[MouseInput::c_ButtonCount] = {(buttonState & SDL_BUTTON_LMASK) != 0,
        (buttonState & SDL_BUTTON_MMASK) != 0, (buttonState & SDL_BUTTON_RMASK) != 0};
    mouse.FireMouseEnter(point, buttons);
}

void WindowSDLBase::EnterAndMove(const PointT<int> & point, unsigned buttonState)
{
    Enter(point, buttonState);
    GetMouseInput().FireMouseMove(point);
}

void WindowSDLBase::HandleMouseEvent(const SDL_Event & event)
{
    MouseInput & mouse = GetMouseInput();
    if (event.type == SDL_MOUSEMOTION) {
        EnterAndMove(ScaleToVideoMode(event.motion.x, event.motion.y), event.motion.state);
        return;
    }
    const PointT<int> point = ScaleToVideoMode(event.button.x, event.button.y);
    if (!mouse.IsMouseInside()) {
        // The buttons as they were before this event: the event itself reports the change.
        unsigned state = SDL_GetMouseState(nullptr, nullptr) & ~SDL_BUTTON(event.button.button);
        if (event.type == SDL_MOUSEBUTTONUP) {
            state |= SDL_BUTTON(event.button.button);
        }
        Enter(point, state);
    }
    e_MouseButton button;
    if (!ButtonOfSDL(event.button.button, button)) {
        return;
    }
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        mouse.FireMouseButtonDown(button);
    } else {
        mouse.FireMouseButtonUp(button);
    }
}

void * WindowSDLBase::GetHandle() const
{
    return m_pWindow;
}

} // namespace zyn::impl
