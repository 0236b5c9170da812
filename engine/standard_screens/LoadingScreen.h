#pragma once

#include "engine/graphics/sprites/ProgressBar.h"
#include "engine/screens/TScreen.h"
#include "engine/tobjects/TSprite.h"

namespace zyn {

// The standard loading screen: a progress bar made of an empty and a full sprite
// ("ProgressBarEmpty", "ProgressBarFull", both optional), the full one clipped to the
// progress in the direction "ProgressDirection" gives, over an opaque black background unless
// the description sets a colour. It takes no input. Setting the progress redraws the window at
// most about ten times a second, and always at 0 and at 1, so that a long step on the game
// loop's thread shows its progress.
class LoadingScreen : public TScreen {
public:
    // The time between forced redraws, in seconds.
    static constexpr double c_RedrawInterval = 0.1;

    LoadingScreen(GameContext & context, ProgressInfo progress, const XmlPath & path);

    // Kept within [0, 1]; a value that is no number is ignored.
    void SetProgress(float value);
    float GetProgress() const { return m_Progress; }

    void Recreate(ProgressInfo progress) override;
    // Throws the quit exception once the game is being closed, so that the long step that
    // reports progress ends.
    void CalcScene() override;

private:
    e_ProgressBarDirection m_Direction;
    RefCounterPtr<TSprite> m_pEmpty;
    RefCounterPtr<TSprite> m_pFull;
    float m_Progress = 0.0f;
    double m_LastRedraw = 0.0;
};

} // namespace zyn
