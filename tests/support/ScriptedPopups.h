#pragma once

#include "engine/runtime/Point.h"
#include "engine/screens/ScreenEventSink.h"

#include <SDL2/SDL.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace zyn {
class TButton;
class Window;
} // namespace zyn

namespace zyn::test {

// Plays the part of the player in a real window: each screen that has been shown (its open
// transition is over) takes the next step of the script, in order; what a step pushes to
// SDL's queue arrives with the next frame's messages. Screens that open after the script has
// run out are noted only.
class ScriptedPopups : public ScreenEventSink {
public:
    using Step = std::function<void(Screen &)>;

    explicit ScriptedPopups(Window & window);

    void OnScreenShow(Screen & screen) override;

    void Then(Step step) { m_Steps.push_back(std::move(step)); }
    // Every screen that opened, in order: "message:TEXT" for a message box, else the class.
    const std::vector<std::string> & Opened() const { return m_Opened; }

    void Type(const std::string & text) const;
    // A press and release of the key, with Alt held around it when asked.
    void Press(SDL_Scancode key, bool withAlt = false) const;
    // A left press and release at the button's centre.
    void Click(const TButton & button) const;
    // A left press and release at a world point of the screen.
    void ClickAt(const Screen & screen, const PointT<float> & world) const;

private:
    void PushKey(Uint32 type, SDL_Scancode key) const;

    Uint32 m_WindowId;
    std::deque<Step> m_Steps;
    std::vector<std::string> m_Opened;
};

// Clicks that wait, as the screen's sink, until the first button among them can be hit: a
// button is hit by where it was last drawn, and a screen that has just shown was drawn only
// by its open transition.
class PendingClicks : public ScreenEventSink {
public:
    void Queue(const std::string & name) { m_Names.push_back(name); }
    void OnScreenCalcScene(Screen & screen, float) override;

    ScriptedPopups * script = nullptr;

private:
    static bool IsDrawn(Screen & screen, const TButton & button);

    std::vector<std::string> m_Names;
};

// The button of that name on the screen; fails the test when there is none.
const TButton & ButtonOf(Screen & screen, const std::string & name);

} // namespace zyn::test
