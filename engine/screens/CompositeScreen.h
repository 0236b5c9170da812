#pragma once

#include "engine/screens/Screen.h"
#include "engine/screens/ScreenList.h"

#include <vector>

namespace zyn {

// A screen that shows a list of child screens as one: the children are calculated and drawn
// in list order and share the composite's activity. Input is not routed: every child hears
// it through its own relays.
class CompositeScreen : public Screen {
public:
    explicit CompositeScreen(GameContext & context);
    CompositeScreen(GameContext & context, const std::vector<ScreenRefCounterPtr<Screen>> & screens);
    ~CompositeScreen() override;

    ScreenList & GetScreens() const { return *m_pScreens; }

    // The children first, even when the composite's own flag does not change.
    void SetActive(bool active) override;
    bool IsTransparent() const override;
    // The children are replaced; the composite stays.
    void Recreate(ProgressInfo progress) override;
    // The children only; the composite fires no calculation event of its own.
    void CalcScene() override;
    void RenderOffscreen() override;
    // The children, then the composite's own stamp, so that it lies above them.
    void RenderScene() override;

protected:
    void OnCustomMessage(const std::string & message) override;

private:
    RefCounterPtr<ScreenList> m_pScreens;
};

} // namespace zyn
