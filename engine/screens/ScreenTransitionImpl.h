#pragma once

#include "engine/screens/ScreenTransition.h"

#include <cstdint>

namespace zyn {

// A transition that takes time: its progress runs from 0 to 1 when opening and from 1 to 0
// when closing, at the pace of its own clock. It is over two calculations after the progress
// reached its end, so that the final state is calculated and drawn before the screen hears
// of the end.
class ScreenTransitionImpl : public ScreenTransition {
public:
    ScreenTransitionImpl(Screen & screen, bool open, float duration);

    bool IsTransitionOver() const override { return m_OverCount >= 2; }
    void CalcScene() override;

    // 1 means the screen fully in place.
    float GetProgress() const { return m_Progress; }

private:
    void StepProgress();

    std::int32_t m_Direction;
    float m_Duration;
    float m_Progress;
    std::int32_t m_OverCount = 0;
};

} // namespace zyn
