#pragma once

#include "engine/runtime/Color.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/screens/TModalScreen.h"

#include <cstdint>
#include <string>

namespace zyn {
class ScreenManager;
class TButton;
class TText;
} // namespace zyn

namespace TarnelCore {

class GameState;
struct TutorialOffer;
class TutorialPopup;

// The popup of one tool that the tools row opens ("project/Popups/ToolIngame"): the tool's
// icon, title, description, price and the amount held; "Buy" buys one unit with coins (grayed
// while the coins are too few or the amount held is at the end of its row), "Use"
// applies the tool and ends the popup with yes, "Close" ends it with cancel. For the tool
// "tool_5" it teaches buying and using.
//
// Required objects: the buttons "Buy" and "Use", the texts "Header", "ToolDescription",
// "CoinBalance", "ToolCost", "ToolAmount" and the settings node "ToolIconSample", from which
// the icon is made: the tool's sprite in the atlas of the sample's picture. "Properties" may hold the colours
// "NonNullAmountColor" (of the amount while the tool is held, opaque black) and
// "NotEnoughCoinsColor" (of the balance while the price exceeds it, opaque red).
class ToolIngamePopup : public zyn::TModalScreen {
public:
    // Throws when a required object is missing. tutorialTemplate may be null: no tutorials.
    ToolIngamePopup(TutorialPopup * tutorialTemplate, zyn::ScreenManager & manager, GameState & state,
                    const std::string & tool);
    ~ToolIngamePopup() override;

    // After the usual frame, the buying tutorial once the popup has been open for a second.
    void CalcScene() override;
    void OnButtonClick(zyn::TButton & button) override;
    // A click on the grayed "Buy" asks for more coins, unless the stock held is full.
    void OnButtonClickEx(zyn::TButton & button, zyn::e_MouseButton mouseButton) override;

    std::int32_t GetPrice() const { return m_Price; }

protected:
    void OnInitScreenLoop(bool continued) override;

private:
    void Refresh();
    void Buy();
    void ShowMoreCoinsMessage() const;
    // Tutorials are on, there is a template and the popup is the one of "tool_5".
    bool IsTeaching() const;
    // The tutorials of "tool_5", pointing at an enabled button.
    void OfferToolTutorial(const TutorialOffer & offer, zyn::TButton & target);

    GameState & m_GameState;
    zyn::ScreenManager & m_Manager;
    std::string m_Tool;
    std::int32_t m_Price = 0;
    zyn::RefCounterPtr<zyn::TButton> m_pBuy;
    zyn::RefCounterPtr<zyn::TButton> m_pUse;
    zyn::RefCounterPtr<zyn::TText> m_pAmount;
    zyn::RefCounterPtr<zyn::TText> m_pCost;
    zyn::RefCounterPtr<zyn::TText> m_pBalance;
    zyn::ScreenRefCounterPtr<TutorialPopup> m_pTutorialTemplate;
    float m_TutorialCountdown = 0.0f;
    zyn::Color m_AmountColor = zyn::Color(0, 0, 0, 255);
    zyn::Color m_HeldColor = zyn::Color(0, 0, 0, 255);
    zyn::Color m_NotEnoughCoinsColor = zyn::Color(0, 0, 0, 255);
    zyn::Color m_BalanceColor = zyn::Color(0, 0, 0, 255);
};

} // namespace TarnelCore
