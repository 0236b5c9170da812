#pragma once

#include "engine/runtime/Color.h"
#include "engine/screens/TModalScreen.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zyn {
class ScreenManager;
class TImage;
class TObject;
class TText;
} // namespace zyn

namespace TarnelCore {

class GameState;
class TutorialPopup;

// The shop of "project/Popups/ToolsShop" that the choose screens open: every tool of the tool
// manager as a row of icon, title, description, price, amount held and buy button, cloned
// from the description's samples and laid out "RowsCount" to a page, "ToolsOffsetX" apart.
// The rows fade in by "FadeSpeed" per drawn frame once the opening transition is over and
// fade out when the closing one starts. "Close" answers the named result "Close".
class ToolsShopPopup : public zyn::TModalScreen {
public:
    // The opening screens pass their tutorial template along; the shop itself teaches nothing.
    ToolsShopPopup(TutorialPopup * tutorialTemplate, zyn::ScreenManager & manager, GameState & state);
    ~ToolsShopPopup() override;

    void RenderScene() override;
    void OnButtonClick(zyn::TButton & button) override;

    int GetPage() const { return m_Page; }
    float GetFadeAlpha() const { return m_FadeAlpha; }
    // The row's six objects in their order: icon, title, description, price, amount, buy button.
    std::vector<zyn::TObject *> GetRowObjects(int row) const;
    int GetRowCount() const { return static_cast<int>(m_Rows.size()); }

protected:
    void OnInitScreenLoop(bool continued) override;
    void OnTransitionStarted(zyn::ScreenTransition & transition) override;
    void OnTransitionOver(zyn::ScreenTransition & transition) override;

private:
    struct ToolRow {
        std::string tool;
        zyn::RefCounterPtr<zyn::TImage> icon;
        zyn::RefCounterPtr<zyn::TText> name;
        zyn::RefCounterPtr<zyn::TText> description;
        zyn::RefCounterPtr<zyn::TText> cost;
        zyn::RefCounterPtr<zyn::TText> amount;
        zyn::RefCounterPtr<zyn::TButton> buy;
    };

    void ReadProperties();
    ToolRow MakeRow(const std::string & tool, std::int32_t cost, int index);
    void ShowAmount(ToolRow & row) const;
    void ShowCoinBalance() const;
    void UpdatePage();
    void Buy(ToolRow & row);
    void StepFade();
    // The rows of the current page that exist.
    int FirstRowOfPage() const { return m_Page * m_RowsCount; }
    int EndRowOfPage() const;
    static std::vector<zyn::TObject *> ObjectsOf(const ToolRow & row);

    zyn::RefCounterPtr<zyn::ScreenManager> m_pManager;
    zyn::RefCounterPtr<GameState> m_pState;
    std::vector<ToolRow> m_Rows;
    float m_FadeAlpha = 0.0f;
    float m_ToolsOffsetX = 220.0f;
    float m_FadeSpeed = 1.0f;
    std::int32_t m_RowsCount = 4;
    std::int32_t m_ToolsCount = 8;
    zyn::Color m_NonNullAmountColor{0, 0, 0, 255};
    zyn::Color m_NullAmountColor{0, 0, 0, 255};
    std::int32_t m_Page = 0;
    zyn::RefCounterPtr<zyn::TText> m_pCoinBalance;
    zyn::RefCounterPtr<zyn::TButton> m_pBrowseLeft;
    zyn::RefCounterPtr<zyn::TButton> m_pBrowseRight;
    bool m_FadeIn = false;
    bool m_FadeOut = false;
};

} // namespace TarnelCore
