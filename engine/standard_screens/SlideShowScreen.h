#pragma once

#include "engine/runtime/XmlPath.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/screens/TModalScreen.h"
#include "engine/screens/TransitionInfo.h"
#include "engine/standard_screens/SlideScreenLoader.h"

#include <memory>
#include <vector>

namespace zyn {

class TObject;

namespace impl {
class TransitionSequence;
}

// A modal screen that shows slides one after another, each a whole screen that comes in
// and goes out through transitions: described screens, or pictures named by a "SlideSource"
// with numbered, localised variants. The slides are the children of "SlideScreens" (its
// "Transition", "OpenTransition" and "CloseTransition" are the slides' transitions). They
// advance on a timer ("Speed" seconds, 0 for never), on a click or touch (style bit 1) or on
// a key (style bit 2); the show ends with ok after the last slide and with cancel on Escape.
// Objects named "Background" stay behind every slide; the screen's other objects lie over them.
class SlideShowScreen : public TModalScreen {
public:
    SlideShowScreen(GameContext & context, const XmlPath & path);
    ~SlideShowScreen() override;

    void SetSlideShowScreenStyle(unsigned style) { m_Style = style; }
    unsigned GetSlideShowScreenStyle() const { return m_Style; }
    void SetSlideSpeed(float speed) { m_Speed = speed; }
    float GetSlideSpeed() const { return m_Speed; }

    unsigned GetSlideCount() const;
    unsigned GetCurrentSlideIndex() const { return static_cast<unsigned>(m_CurrentIndex); }
    bool IsFirstSlide() const { return m_CurrentIndex == 0; }
    bool IsLastSlide() const { return m_CurrentIndex + 1 == static_cast<int>(GetSlideCount()); }
    // Moves by step slides; past the last one the show ends with ok.
    void Navigate(int step);

    void SetActive(bool active) override;
    void Recreate(ProgressInfo progress) override;
    void CalcScene() override;
    void RenderScene() override;
    void OnMouseButtonDown(MouseInput & input, const MouseInputButtonEvent & event) override;
    void OnTouchesBegan(TouchInput & input, const std::vector<TouchInfo> & touches) override;
    void OnKeyDown(KeyboardInput & input, e_Key key) override;

protected:
    impl::TransitionSequence & GetTransition() const;
    // Whether a slide transition is still running.
    bool IsTransitionRunning() const;
    // False when there is no slide step slides away or none of them can be built; the slide
    // shown stays then.
    bool SelectSlide(int step);
    const XmlPath & GetSettingsPath() const { return m_Path; }

    void HandleRecreate(Screen * replacement) override;
    void OnInitScreenLoop(bool continued) override;

private:
    using Loaders = std::vector<std::unique_ptr<impl::SlideScreenLoader>>;

    void CreateSlideLoaders();
    static std::unique_ptr<impl::SlideScreenLoader> CreateSlideLoader(SettingsNode & node);
    void LoadSlideTransition();
    TransitionInfo GetSlideTransition(Screen & slide, bool none, bool open) const;
    void TimeOutNavigate(int step);
    bool FindSlide(int step, impl::SlideScreenLoader *& loader, unsigned & index) const;
    void PreloadNextSlide();
    // The slide at step slides away: the preloaded one, else newly loaded; empty when it
    // cannot be built.
    ScreenRefCounterPtr<Screen> TakeSlide(int step, impl::SlideScreenLoader & loader, unsigned index);
    void ShowSlide(int step, impl::SlideScreenLoader & loader, Screen & slide);
    void RestartSlideShow();
    void TakeBackgrounds();

    XmlPath m_Path;
    unsigned m_Style = 3;
    Loaders m_Loaders;
    ScreenRefCounterPtr<impl::TransitionSequence> m_pTransition;
    TransitionInfo m_SlideTransitions[2];
    float m_Speed = 1.0f;
    int m_CurrentIndex = -1;
    ScreenRefCounterPtr<Screen> m_pCurrentSlide;
    impl::SlideScreenLoader * m_pCurrentLoader = nullptr;
    float m_Countdown = 0.0f;
    int m_PreloadedIndex = -1;
    ScreenRefCounterPtr<Screen> m_pPreloadedSlide;
    std::vector<RefCounterPtr<TObject>> m_Backgrounds;
};

} // namespace zyn
