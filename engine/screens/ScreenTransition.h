#pragma once

#include "engine/graphics/timing/RendererClock.h"
#include "engine/runtime/RefCounter.h"
#include "engine/screens/ScreenRefCounterPtr.h"

namespace zyn {

class Renderer;
class Screen;

// Wraps one screen while it opens or closes: calculates and draws it in the screen's place,
// tells it when the transition starts and ends, and may change how it is drawn meanwhile.
// The plain transition is instant: the screen hears its start and end in the same frame.
class ScreenTransition : public virtual RefCounter {
public:
    ScreenTransition(Screen & screen, bool open);
    ~ScreenTransition() override;
    ScreenTransition(const ScreenTransition &) = delete;
    ScreenTransition & operator=(const ScreenTransition &) = delete;

    // Whether the transition may start only once the one before it in a sequence is over.
    virtual bool IsWaitForPreviousOver() const { return false; }
    virtual bool IsTransitionOver() const { return true; }
    // Whether what lies below the screen stays visible while the transition runs.
    virtual bool IsTransparent() const { return false; }
    virtual bool CallScreenTransitionStarted();
    virtual bool CallScreenTransitionOver();
    // One call per frame by the sequence that holds the transition; calculates the screen.
    virtual void CalcScene();
    virtual void RenderScene();

    bool IsOpenTransition() const { return m_Open; }
    bool IsCloseTransition() const { return !m_Open; }
    Screen & GetScreen() const { return *m_pScreen; }
    Renderer & GetRenderer() const;
    RendererClock & GetClock() const { return *m_pClock; }

private:
    ScreenRefCounterPtr<Screen> m_pScreen;
    bool m_Open;
    RefCounterPtr<RendererClock> m_pClock;
    bool m_Started = false;
    bool m_Over = false;
};

} // namespace zyn
