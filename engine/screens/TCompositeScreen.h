#pragma once

#include "engine/screens/ScreenList.h"
#include "engine/screens/TScreen.h"

#include <vector>

namespace zyn {

// A described screen that also shows child screens: they are calculated before it and
// drawn below its own content, or above it when it is not on top.
class TCompositeScreen : public TScreen {
public:
    TCompositeScreen(GameContext & context, ProgressInfo progress, const TScreenSettings & settings);
    TCompositeScreen(GameContext & context, ProgressInfo progress, const TScreenSettings & settings,
                     const std::vector<ScreenRefCounterPtr<Screen>> & screens);
    ~TCompositeScreen() override;

    void SetActive(bool active) override;
    // A composite screen is not rebuilt.
    void Recreate(ProgressInfo) override {}
    void CalcScene() override;
    void RenderOffscreen() override;
    void RenderScene() override;

    ScreenList & GetScreens() const { return *m_pScreens; }
    void SetThisScreenOnTop(bool onTop) { m_ThisOnTop = onTop; }

protected:
    void OnCustomMessage(const std::string & message) override;

private:
    RefCounterPtr<ScreenList> m_pScreens;
    bool m_ThisOnTop = true;
};

} // namespace zyn
