#pragma once

#include "engine/animation/ScreenAnimationPlayer.h"
#include "engine/runtime/Point.h"
#include "engine/standard_screens/SlideShowScreen.h"

namespace zyn {

class TButton;

// The instruction pages as a slide show paged by "Back" and "Forward" or by a horizontal
// swipe, left by "Menu" or "Play" (or Back on the first page, Forward on the last). The
// pages never move by themselves on clicks or keys. Style bits: 1 Menu replaces Back on the
// first page, 2 Play replaces Forward on the last, 4 Back is grey on the first page, 8
// Forward is grey on the last.
class InstructionsScreen : public SlideShowScreen {
public:
    InstructionsScreen(GameContext & context, const XmlPath & path);
    ~InstructionsScreen() override;

    void SetInstructionsScreenStyle(unsigned style) { m_Style = style; }
    unsigned GetInstructionsScreenStyle() const { return m_Style; }

    void Recreate(ProgressInfo progress) override;
    void CalcScene() override;
    void OnButtonClick(TButton & button) override;
    void OnTouchesBegan(TouchInput & input, const std::vector<TouchInfo> & touches) override;
    void OnTouchesMoved(TouchInput & input, const std::vector<TouchInfo> & touches) override;
    void OnTouchesEnded(TouchInput & input, const std::vector<TouchInfo> & touches) override;

    // Least horizontal travel of a swipe in window points, and its longest duration.
    static constexpr float c_SwipeDistance = 50.0f;
    static constexpr float c_SwipeTime = 0.5f;

protected:
    void HandleRecreate(Screen * replacement) override;

private:
    void UpdateButtons();
    void OnClick(const MouseHitTestInfo & hit);
    void OnMove(const MouseHitTestInfo & hit);
    void OnRelease(const MouseHitTestInfo & hit);

    ScreenAnimationPlayer m_Player;
    unsigned m_Style = 0;
    RefCounterPtr<TButton> m_pMenu;
    RefCounterPtr<TButton> m_pBack;
    RefCounterPtr<TButton> m_pForward;
    RefCounterPtr<TButton> m_pPlay;
    PointT<int> m_StartPoint{-1, -1};
    PointT<int> m_LastPoint{-1, -1};
    float m_StartTime = 0.0f;
};

} // namespace zyn
