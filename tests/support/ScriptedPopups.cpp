/*
 * Drives a real SDL window the way a player would. ScriptedPopups records each shown screen and
 * runs the next queued step on it; steps push text, key and mouse events onto SDL's queue,
 * addressed to the window's id. PendingClicks holds button names until the first one can be hit,
 * then clicks them all through its ScriptedPopups. ButtonOf looks up buttons by name and fails the
 * test when one is missing.
 */
#include "support/ScriptedPopups.h"

#include "engine/controls/TButton.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/screens/TScreen.h"
#include "engine/shell/Window.h"
#include "engine/standard_screens/MessageScreen.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cxxabi.h>
#include <stdexcept>
#include <typeinfo>

namespace zyn::test {
namespace {

std::string Describe(Screen & screen)
{
    // A message box is described by the text of its "Message" object, or by an empty text when it
    // has none.
    if (const auto * message = dynamic_cast<const MessageScreen *>(&screen)) {
        RefCounterPtr<TText> text;
        message->GetObjects().FindTypedObject("Message", text);
        return "message:" + (text ? text->GetText().GetText() : std::string());
    }
    int status = 0;
    // Demangles with the Itanium ABI call. On failure it returns null and the mangled name is used
    // instead; the result was allocated with malloc, so it is released with free.
    char * demangled = abi::__cxa_demangle(typeid(screen).name(), nullptr, nullptr, &status);
    std::string name = demangled ? demangled : typeid(screen).name();
    std::free(demangled);
    // Only a leading "zyn::" is stripped, so "zyn::Foo" becomes "Foo" while nested namespaces stay
    // in place.
    return name.rfind("zyn::", 0) == 0 ? name.substr(5) : name;
}

} // namespace

ScriptedPopups::ScriptedPopups(Window & window)
    : m_WindowId(SDL_GetWindowID(static_cast<SDL_Window *>(window.GetHandle())))
{
}

void ScriptedPopups::OnScreenShow(Screen & screen)
{
    m_Opened.push_back(Describe(screen));
    if (m_Steps.empty()) {
        return;
    }
    // The step is copied and popped before it runs, so a step that queues more steps or opens
    // another screen sees the queue already advanced.
    const Step step = m_Steps.front();
    m_Steps.pop_front();
    step(screen);
}

void ScriptedPopups::Type(const std::string & text) const
{
    SDL_Event typed {};
    typed.type = SDL_TEXTINPUT;
    typed.text.windowID = m_WindowId;
    // SDL_strlcpy cuts the text to SDL's fixed text buffer and always leaves it null-terminated.
    SDL_strlcpy(typed.text.text, text.c_str(), sizeof(typed.text.text));
    SDL_PushEvent(&typed);
}

void ScriptedPopups::Press(SDL_Scancode key, bool withAlt) const
{
    // Alt goes down before the key and comes up after it, the order of a real chord.
    if (withAlt) {
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_LALT);
    }
    PushKey(SDL_KEYDOWN, key);
    PushKey(SDL_KEYUP, key);
    if (withAlt) {
        PushKey(SDL_KEYUP, SDL_SCANCODE_LALT);
    }
}

void ScriptedPopups::Click(const TButton & button) const
{
    RectT<float> rect;
    button.GetParentObjectRect(rect);
    // Clicks the centre of the rectangle the button reports, for example (100, 50) for a rectangle
    // from 50 to 150 wide and 0 to 100 high.
    ClickAt(button.GetScreen(), PointT<float>((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
}

void ScriptedPopups::ClickAt(const Screen & screen, const PointT<float> & world) const
{
    // The world point is converted to window pixels once, so the motion event, the press and the
    // release all land on the same pixel.
    const PointT<int> at = screen.GetCoordConv().WorldToWindow(world);
    for (const Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event {};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = m_WindowId;
            event.motion.x = at.x;
            event.motion.y = at.y;
        } else {
            event.button.windowID = m_WindowId;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = at.x;
            event.button.y = at.y;
        }
        SDL_PushEvent(&event);
    }
}

void ScriptedPopups::PushKey(Uint32 type, SDL_Scancode key) const
{
    SDL_Event event {};
    event.type = type;
    event.key.windowID = m_WindowId;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = key;
    // The key code is derived from the scancode through SDL's current keyboard mapping.
    event.key.keysym.sym = SDL_GetKeyFromScancode(key);
    SDL_PushEvent(&event);
}

void PendingClicks::OnScreenCalcScene(Screen & screen, float)
{
    // Only the first queued button is checked; once it can be hit, every queued name is clicked in
    // this same frame.
    if (m_Names.empty() || !IsDrawn(screen, ButtonOf(screen, m_Names.front()))) {
        return;
    }
    // A moved-from vector has an unspecified state, so it is cleared explicitly to keep later
    // Queue calls starting from empty.
    const std::vector<std::string> names = std::move(m_Names);
    m_Names.clear();
    for (const std::string & name : names) {
        script->Click(ButtonOf(screen, name));
    }
}

bool PendingClicks::IsDrawn(Screen & screen, const TButton & button)
{
    RectT<float> rect;
    button.GetParentObjectRect(rect);
    const PointT<int> centre =
        screen.GetCoordConv().WorldToWindow(PointT<float>((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    // Hit-tests the button's centre in window pixels; any result other than ObjectZPosition(0, 0,
    // 0) counts as drawn.
    return screen.GetWindow().GetMouseInput().HitTest(centre) != ObjectZPosition(0, 0, 0);
}

const TButton & ButtonOf(Screen & screen, const std::string & name)
{
    RefCounterPtr<TButton> button;
    auto * described = dynamic_cast<TScreen *>(&screen);
    if (!described || !described->GetObjects().FindTypedObjectDeep(name, button)) {
        // ADD_FAILURE records the failure, and the throw stops the caller, because there is no
        // button to return a reference to.
        ADD_FAILURE() << "no button " << name;
        throw std::runtime_error("no button " + name);
    }
    return *button;
}

} // namespace zyn::test
