#pragma once

#include "engine/screens/ScreenEventSink.h"
#include "engine/screens/ScreenId.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "game/flow/GameWaitedOp.h"

namespace zyn {
class ScreenManager;
}

namespace TarnelCore {

class TutorialPopup;

// A tutorial popup that a script shows without waiting in it ("tutorial"): done once the
// player has closed it and no transition runs. Its end, or its cancellation, closes the popup.
// The popup's steps and drawing are charged to the script whose call showed it.
class TutorialWaitedOp : public GameWaitedOp, public zyn::ScreenEventSink {
public:
    static constexpr const char * c_Name = "tutorial";

    // Shows the popup, not modal.
    TutorialWaitedOp(zyn::ScreenManager & manager, TutorialPopup & popup);
    ~TutorialWaitedOp() override;
    TutorialWaitedOp(const TutorialWaitedOp &) = delete;
    TutorialWaitedOp & operator=(const TutorialWaitedOp &) = delete;

    const char * GetName() const override { return c_Name; }
    bool IsDone() const override;

    void OnQuitScreenLoop(zyn::Screen & screen) override;
    void OnScreenHide(zyn::Screen & screen) override;

private:
    zyn::RefCounterPtr<zyn::ScreenManager> m_pManager;
    zyn::ScreenRefCounterPtr<TutorialPopup> m_pPopup;
    zyn::ScreenId m_PopupId = -1;
    bool m_Open = true;
};

} // namespace TarnelCore
