/*
 * Builds the modal popup of one tool from its description: the constructor fills the header,
 * description and price from the project texts and the tool manager, adds the tool's icon and
 * calls Refresh, which sets the balance, the amount and the graying of "Buy" and "Use" and runs
 * again after a buy and after a click on "Use". OnInitScreenLoop restarts a one-second countdown
 * that CalcScene runs down before it offers the buying tutorial, and a successful Buy offers the
 * using tutorial. "Close" and "Use" end the loop with cancel and yes, and a click on a grayed
 * "Buy" asks for more coins.
 */
#include "game/ui/ToolIngamePopup.h"

#include "engine/controls/TButton.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/resources/TextFormat.h"
#include "engine/runtime/StringUtils.h"
#include "engine/screens/ScreenManager.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"
#include "game/flow/GameState.h"
#include "game/services/GameExtraSettingsObserver.h"
#include "game/services/PositionBindingTObject.h"
#include "game/services/ProjectText.h"
#include "game/ui/OfferTutorial.h"
#include "game/ui/TutorialPopup.h"

namespace TarnelCore {
namespace {

const char c_Path[] = "project/Popups/ToolIngame";
const char c_TutorialTool[] = "tool_5";
const float c_TutorialDelay = 1.0f;

// Writes only when the shown string differs, so repeated Refresh calls with the same value leave
// the text untouched.
void SetTextIfChanged(zyn::TText & object, const std::string & text)
{
    if (object.GetText().GetText() != text) {
        object.GetText().SetText(text, false);
    }
}

// Only the colour changes; the text keeps its current colour mode.
void SetColor(zyn::TText & object, const zyn::Color & color)
{
    zyn::Text & text = object.GetText();
    text.SetColor(color, text.GetColorMode());
}

} // namespace

ToolIngamePopup::ToolIngamePopup(TutorialPopup * tutorialTemplate, zyn::ScreenManager & manager, GameState & state,
                                 const std::string & tool)
    : zyn::TModalScreen(manager.GetContext(), zyn::ProgressInfo::NoProgress(),
                        zyn::TScreenSettings(zyn::XmlPath(c_Path), zyn::e_TScreenType::Popup, nullptr)),
      m_GameState(state), m_Manager(manager), m_Tool(tool), m_pTutorialTemplate(tutorialTemplate)
{
    zyn::TObjectList & objects = GetObjects();
    // These lookups are the class's required objects; the class description says a missing one
    // makes the constructor throw.
    objects.GetTypedObject("Buy", m_pBuy);
    objects.GetTypedObject("Use", m_pUse);
    zyn::RefCounterPtr<zyn::TText> header;
    objects.GetTypedObject("Header", header);
    zyn::RefCounterPtr<zyn::TText> description;
    objects.GetTypedObject("ToolDescription", description);
    objects.GetTypedObject("CoinBalance", m_pBalance);
    objects.GetTypedObject("ToolCost", m_pCost);
    objects.GetTypedObject("ToolAmount", m_pAmount);
    zyn::RefCounterPtr<zyn::SettingsNode> iconSample;
    // The icon sample is a settings node, not an object: the TImage below is built from it.
    GetObjectNode().GetExistingChild("ToolIconSample", false, iconSample);

    const zyn::RefCounterPtr<zyn::SettingsNode> properties = GetPropertiesNode();
    // The defaults given here apply when "Properties" lacks the key.
    m_HeldColor = properties->GetValue("NonNullAmountColor", zyn::Color(0, 0, 0, 255));
    m_NotEnoughCoinsColor = properties->GetValue("NotEnoughCoinsColor", zyn::Color(255, 0, 0, 255));
    // The description's own colours of amount and balance are kept so that Refresh can switch back
    // to them.
    m_AmountColor = m_pAmount->GetText().GetColor();
    m_BalanceColor = m_pBalance->GetText().GetColor();

    SetTextIfChanged(*description, ProjectText("Tools/" + tool + "/Text"));
    SetTextIfChanged(*header, ProjectText("Tools/" + tool + "/Title"));
    const GameToolRecord * record = state.GetToolManager().FindRecord(tool);
    // A tool without a record gets price 0, which Refresh treats as not for sale and grays "Buy"
    // for.
    m_Price = record ? record->cost : 0;
    SetTextIfChanged(*m_pCost, zyn::IntToStringWithThousandsSeparator(m_Price));
    // The icon image takes the tool's name as its sprite, and it is added to this screen's
    // objects.
    zyn::AddObjects({zyn::RefCounterPtr<zyn::TObjectBase>(new zyn::TImage(*this, *iconSample, std::string(), tool))},
                    objects);
    // The first fill of balance, amount and button states; later calls come from the click
    // handlers.
    Refresh();
}

ToolIngamePopup::~ToolIngamePopup() = default;

void ToolIngamePopup::Refresh()
{
    const std::int32_t balance = m_GameState.GetCoinBalance();
    SetTextIfChanged(*m_pBalance, zyn::IntToStringWithThousandsSeparator(balance));
    // With price 300 and balance 250 this is false: the balance turns NotEnoughCoinsColor and
    // "Buy" is grayed.
    const bool affordable = m_Price <= balance;
    SetColor(*m_pBalance, affordable ? m_BalanceColor : m_NotEnoughCoinsColor);
    GameToolManager & tools = m_GameState.GetToolManager();
    // A price of 0 is a tool that the manager cannot sell, and a full stock takes no more:
    // buying would always fail.
    m_pBuy->SetGrayed(!affordable || m_Price == 0 || tools.IsToolAmountFull(m_Tool));

    const std::int32_t amount = tools.GetToolAmount(m_Tool);
    // Any non-zero amount, held, leaves "Use" to CanApplyTool; with none held "Use" is always
    // grayed.
    if (amount != 0) {
        SetTextIfChanged(*m_pAmount, zyn::ToString(amount));
        SetColor(*m_pAmount, m_HeldColor);
        m_pUse->SetGrayed(!tools.CanApplyTool(m_Tool));
        return;
    }
    SetTextIfChanged(*m_pAmount, "0");
    SetColor(*m_pAmount, m_AmountColor);
    m_pUse->SetGrayed(true);
}

void ToolIngamePopup::OnInitScreenLoop(bool continued)
{
    zyn::TModalScreen::OnInitScreenLoop(continued);
    // Every start or continuation of the loop gives the tutorial a fresh one-second delay.
    m_TutorialCountdown = c_TutorialDelay;
}

void ToolIngamePopup::CalcScene()
{
    zyn::TModalScreen::CalcScene();
    // The countdown keeps falling below zero, so once the delay is over the checks below run on
    // every frame.
    m_TutorialCountdown -= GetClock().GetTimeDelta();
    if (m_TutorialCountdown >= 0.0f || !IsTeaching()) {
        return;
    }
    if (m_GameState.GetToolManager().GetToolAmount(m_Tool) > 0) {
        // Whoever already holds the tool has learnt to buy it.
        m_GameState.SetStateFlag("tutorial_buytool2_shown", true);
        return;
    }
    // Points at "Buy"; OfferToolTutorial skips the offer while "Buy" is grayed.
    OfferToolTutorial(TutorialOffer{"tutorial_buytool2", zyn::PointT<int>(-1, 1), zyn::PointT<float>(45, -45)}, *m_pBuy);
}

bool ToolIngamePopup::IsTeaching() const
{
    return m_Tool == c_TutorialTool && m_pTutorialTemplate && GameExtraSettingsObserver::Instance().IsTutorialEnabled();
}

void ToolIngamePopup::OfferToolTutorial(const TutorialOffer & offer, zyn::TButton & target)
{
    // A grayed target would point the player at a button that does nothing.
    if (!IsTeaching() || target.IsGrayed()) {
        return;
    }
    // The binding ties the tutorial's position to the target button.
    const zyn::RefCounterPtr<PositionBinding> binding(new PositionBindingTObject(target));
    OfferTutorial(m_Manager, m_GameState, m_pTutorialTemplate.Get(), offer, binding.Get());
}

void ToolIngamePopup::OnButtonClick(zyn::TButton & button)
{
    // "Close" is found by its object name, "Buy" and "Use" by identity.
    const std::string name = button.GetObjectName();
    if (name == "Close") {
        QuitScreenLoop(zyn::ModalResult(zyn::e_ModalResult::Cancel));
        return;
    }
    if (&button == m_pBuy.Get()) {
        Buy();
        return;
    }
    if (&button == m_pUse.Get()) {
        m_GameState.GetToolManager().ApplyTool(m_Tool);
        // The loop is quit with yes after the tool is applied, and Refresh below still runs
        // afterwards.
        QuitScreenLoop(zyn::ModalResult(zyn::e_ModalResult::Yes));
    }
    Refresh();
}

void ToolIngamePopup::Buy()
{
    // A failed purchase asks for more coins and refreshes, so the shown state matches the manager
    // again.
    if (!m_GameState.GetToolManager().BuyTool(m_Tool)) {
        ShowMoreCoinsMessage();
        Refresh();
        return;
    }
    // Refresh comes first so that the graying of "Use" is current when OfferToolTutorial checks
    // it.
    Refresh();
    OfferToolTutorial(TutorialOffer{"tutorial_usetool", zyn::PointT<int>(1, 1), zyn::PointT<float>(-45, -45)}, *m_pUse);
}

void ToolIngamePopup::OnButtonClickEx(zyn::TButton & button, zyn::e_MouseButton mouseButton)
{
    // The base handling runs before the extra message.
    zyn::TModalScreen::OnButtonClickEx(button, mouseButton);
    // Grayed for too few coins asks for more; grayed for a full stock there is nothing to ask.
    if (&button == m_pBuy.Get() && button.IsGrayed() && !m_GameState.GetToolManager().IsToolAmountFull(m_Tool)) {
        ShowMoreCoinsMessage();
    }
}

void ToolIngamePopup::ShowMoreCoinsMessage() const
{
    m_Manager.ShowErrorMessage(ProjectText("Tutorial/tutorial_morecoins_full"));
}

} // namespace TarnelCore
