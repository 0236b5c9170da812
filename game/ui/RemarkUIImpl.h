#pragma once

#include "engine/runtime/ProgressInfo.h"
#include "engine/screens/ScreenId.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "game/ui/RemarkMessageScreen.h"
#include "game/ui/RemarkUI.h"

#include <string>

namespace zyn {
class ScreenManager;
}

namespace TarnelCore {

// Shows each remark as a bubble popup (not modal) of the screen manager, made from the
// template "project/Screens/GameUI/RemarkUI". A text is only taken in by ShowText; the
// bubble opens, or the old one closes, in the next CalcScene, so a text that is asked to
// close in the same frame never shows.
class RemarkUIImpl : public RemarkUI {
public:
    static constexpr const char * c_TemplatePath = "project/Screens/GameUI/RemarkUI";

    // Builds the template; throws what its description throws.
    RemarkUIImpl(zyn::ScreenManager & manager, zyn::ProgressInfo progress);
    ~RemarkUIImpl() override;
    RemarkUIImpl(const RemarkUIImpl &) = delete;
    RemarkUIImpl & operator=(const RemarkUIImpl &) = delete;

    void ShowText(const std::string & text, const std::string & face, const std::string & font,
                  const std::string & sound) override;
    void RequestClose() override { m_CloseRequested = true; }
    void SetHidden(bool hidden) override;
    bool IsShowing() const override;
    zyn::RectT<float> GetRect() const override;

    // Shows what is pending, then carries out a close request.
    void CalcScene(float dt) override;
    // Closes at once.
    void Reset() override;

    // Null while no bubble is open.
    RemarkMessageScreen * GetShownBubble() const { return m_pShown.Get(); }

private:
    void ShowPending();
    void CloseShown();

    zyn::RefCounterPtr<zyn::ScreenManager> m_pManager;
    zyn::ScreenRefCounterPtr<RemarkMessageScreen> m_pTemplate;
    zyn::ScreenId m_ShownId;
    zyn::ScreenRefCounterPtr<RemarkMessageScreen> m_pShown;
    std::string m_PendingText;
    std::string m_PendingFace;
    std::string m_PendingFont;
    std::string m_PendingSound;
    bool m_CloseRequested = false;
    bool m_Hidden = false;
};

} // namespace TarnelCore
