#pragma once

#include "engine/screens/Screen.h"

namespace zyn {

// An opaque black main screen without description or objects, shown behind the window's wait
// indicator during a long step. Its loop ends as soon as it is on show.
class BlackScreen : public Screen {
public:
    explicit BlackScreen(GameContext & context) : Screen(context) {}

    void CalcScene() override;
    void RenderScene() override;

protected:
    void OnScreenShow() override;
};

} // namespace zyn
