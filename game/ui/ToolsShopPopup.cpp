/*
 * Builds the tool shop popup and lets the player buy tools from it. The constructor reads the
 * properties, then clones one row of sample objects per tool of the tool manager and adds only the
 * buy buttons to the screen's object list. UpdatePage enables only the current page's rows.
 * RenderScene draws those rows' other five objects itself, at the fade alpha that StepFade moves
 * each frame. The transition hooks start the fade in and the fade out. A click on a buy button of
 * the current page runs Buy, which refreshes that row's amount and the coin balance.
 */
#include "game/ui/ToolsShopPopup.h"

#include "engine/controls/TButton.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/resources/TextFormat.h"
#include "engine/screens/ScreenManager.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TObjectValues.h"
#include "engine/tobjects/TText.h"
#include "game/flow/GameState.h"
#include "game/services/ProjectText.h"
#include "game/tools/GameToolManager.h"

#include <algorithm>

namespace TarnelCore {
namespace {

zyn::TScreenSettings ShopSettings()
{
    // Built on each call, so the base class constructor gets its settings before any member
    // exists.
    return zyn::TScreenSettings(zyn::XmlPath("project/Popups/ToolsShop"), zyn::e_TScreenType::Popup, nullptr);
}

template <class T>
zyn::RefCounterPtr<T> CloneOf(const T & sample)
{
    // The clone comes back as a TObject; the cast gives null when the clone is not a T.
    const zyn::RefCounterPtr<zyn::TObject> clone = sample.Clone();
    return zyn::RefCounterPtr<T>(dynamic_cast<T *>(clone.Get()));
}

template <class T>
zyn::RefCounterPtr<T> Sample(const zyn::TObjectList & objects, const std::string & name)
{
    zyn::RefCounterPtr<T> sample;
    // Looks the named sample up in the list of objects, checking its type.
    objects.GetTypedObject(name, sample);
    return sample;
}

void SetTextColor(zyn::TText & text, const zyn::Color & color)
{
    text.GetText().SetColor(color, text.GetText().GetColorMode());
}

// Moves the object's anchor to where all its position terms put it now, plus the offset, in
// term 0 alone.
void ShiftPosition(zyn::TObject & object, float dx)
{
    // Term 0 gets the summed position plus dx, so the result does not depend on how the sample's
    // position was split over the terms.
    zyn::RectPlacement & placement = object.GetGraphic()->Placement();
    const zyn::PointT<float> summed = placement.GetPositionTerm(zyn::e_ValueTerm::Combined);
    placement.SetPosition(summed.x + dx, summed.y, zyn::e_ValueTerm::Term0);
}

} // namespace

ToolsShopPopup::ToolsShopPopup(TutorialPopup * /*tutorialTemplate*/, zyn::ScreenManager & manager, GameState & state)
    : TModalScreen(manager.GetContext(), zyn::ProgressInfo::NoProgress(), ShopSettings()),
      m_pManager(&manager),
      m_pState(&state)
{
    const zyn::TObjectList & objects = GetObjects();
    // The coin balance is optional, since ShowCoinBalance checks for null, while the browse
    // buttons are used without a check.
    objects.FindTypedObject("CoinBalance", m_pCoinBalance);
    objects.GetTypedObject("BrowseLeft", m_pBrowseLeft);
    objects.GetTypedObject("BrowseRight", m_pBrowseRight);
    ReadProperties();
    // The colour of an empty amount is the colour the cost sample already has, and the property
    // gives only the colour of a non-zero amount.
    m_NullAmountColor = Sample<zyn::TText>(objects, "ToolCostSample")->GetText().GetColor();

    const std::vector<GameToolRecord> & tools = state.GetToolManager().GetTools();
    zyn::TObjectList::Objects buttons;
    for (std::size_t i = 0; i < tools.size(); ++i) {
        m_Rows.push_back(MakeRow(tools[i].name, tools[i].cost, static_cast<int>(i)));
        // Only the buy buttons join the object list, so they get clicks and are drawn by the base
        // class; RenderScene draws the other objects of each row.
        buttons.emplace_back(m_Rows.back().buy.Get());
    }
    zyn::AddObjects(buttons, GetObjects());
    UpdatePage();
}

ToolsShopPopup::~ToolsShopPopup() = default;

void ToolsShopPopup::ReadProperties()
{
    const zyn::RefCounterPtr<zyn::SettingsNode> properties = GetPropertiesNode();
    // Fewer than one row per page would leave no page to show.
    m_RowsCount = std::max(1, properties->GetInt("RowsCount", m_RowsCount));
    m_ToolsOffsetX = properties->GetFloat("ToolsOffsetX", m_ToolsOffsetX);
    m_ToolsCount = properties->GetInt("ToolsCount", m_ToolsCount);
    m_FadeSpeed = properties->GetFloat("FadeSpeed", m_FadeSpeed);
    m_NonNullAmountColor = properties->GetValue<zyn::Color>("NonNullAmountColor", m_NonNullAmountColor);
}

ToolsShopPopup::ToolRow ToolsShopPopup::MakeRow(const std::string & tool, std::int32_t cost, int index)
{
    const zyn::TObjectList & objects = GetObjects();
    zyn::RefCounterPtr<zyn::SettingsNode> iconNode;
    // Throws when the description has no icon sample, before any part of the row is built.
    if (!GetObjectNode().GetChild("ToolIconSample", false, iconNode)) {
        GetObjectNode().ThrowInvalidChildException("ToolIconSample");
    }
    ToolRow row;
    row.tool = tool;
    // The icon is the tool's sprite in the atlas of the sample's picture.
    row.icon = new zyn::TImage(*this, *iconNode, std::string(), tool);
    row.name = CloneOf(*Sample<zyn::TText>(objects, "ToolNameSample"));
    row.description = CloneOf(*Sample<zyn::TText>(objects, "ToolDescriptionSample"));
    row.cost = CloneOf(*Sample<zyn::TText>(objects, "ToolCostSample"));
    row.amount = CloneOf(*Sample<zyn::TText>(objects, "ToolAmountSample"));
    row.buy = CloneOf(*Sample<zyn::TButton>(objects, "BuyButtonSample"));

    row.name->GetText().SetText(ProjectText("Tools/" + tool + "/Title"), false);
    row.description->GetText().SetText(ProjectText("Tools/" + tool + "/Text"), false);
    // The price is fixed for the popup's lifetime; only the amount is refreshed after a purchase.
    row.cost->GetText().SetText(zyn::IntToStringWithThousandsSeparator(cost), false);
    ShowAmount(row);
    // Rows on different pages share slots: with 4 rows a page and an offset of 220, index 5 gets 5
    // % 4 * 220 = 220, the same x as index 1.
    const float dx = static_cast<float>(index % m_RowsCount) * m_ToolsOffsetX;
    for (zyn::TObject * object : ObjectsOf(row)) {
        ShiftPosition(*object, dx);
    }
    return row;
}

std::vector<zyn::TObject *> ToolsShopPopup::ObjectsOf(const ToolRow & row)
{
    return {row.icon.Get(), row.name.Get(), row.description.Get(), row.cost.Get(), row.amount.Get(), row.buy.Get()};
}

std::vector<zyn::TObject *> ToolsShopPopup::GetRowObjects(int row) const
{
    return ObjectsOf(m_Rows.at(static_cast<std::size_t>(row)));
}

void ToolsShopPopup::ShowAmount(ToolRow & row) const
{
    const std::int32_t amount = m_pState->GetToolManager().GetToolAmount(row.tool);
    // Uses the configured colour for any non-zero amount and the sample's own colour for zero.
    SetTextColor(*row.amount, amount != 0 ? m_NonNullAmountColor : m_NullAmountColor);
    row.amount->GetText().SetText(std::to_string(amount), false);
}

void ToolsShopPopup::ShowCoinBalance() const
{
    if (m_pCoinBalance) {
        m_pCoinBalance->GetText().SetText(zyn::IntToStringWithThousandsSeparator(m_pState->GetCoinBalance()), false);
    }
}

int ToolsShopPopup::EndRowOfPage() const
{
    // Clamped to the row count, so a last page that is only partly filled ends at the last row:
    // with 6 rows and 4 a page, page 1 ends at 6.
    return std::min(static_cast<int>(m_Rows.size()), (m_Page + 1) * m_RowsCount);
}

void ToolsShopPopup::UpdatePage()
{
    // The last page is the one that holds the last row, however few rows it has.
    const int lastPage = std::max(0, (m_ToolsCount + m_RowsCount - 1) / m_RowsCount - 1);
    m_pBrowseLeft->SetEnabled(m_Page != 0);
    m_pBrowseRight->SetEnabled(m_Page < lastPage);
    // Rows past ToolsCount keep whatever enabled state they were given.
    const int rows = std::min(m_ToolsCount, static_cast<int>(m_Rows.size()));
    for (int i = 0; i < rows; ++i) {
        const bool shown = i >= FirstRowOfPage() && i < (m_Page + 1) * m_RowsCount;
        for (zyn::TObject * object : ObjectsOf(m_Rows[static_cast<std::size_t>(i)])) {
            object->SetEnabled(shown);
        }
    }
}

void ToolsShopPopup::StepFade()
{
    // Once the closing fade has begun, the opening fade stops stepping for good.
    if (m_FadeOut) {
        if (m_FadeAlpha > 0.0f) {
            m_FadeAlpha -= m_FadeSpeed;
        }
        return;
    }
    // Alpha goes up by FadeSpeed per drawn frame until it reaches 1. With the default speed of 1
    // the rows are fully shown on the first frame.
    if (m_FadeIn && m_FadeAlpha < 1.0f) {
        m_FadeAlpha += m_FadeSpeed;
    }
}

void ToolsShopPopup::RenderScene()
{
    TModalScreen::RenderScene();
    // Stepped here, so the fade is counted in drawn frames, not in time.
    StepFade();
    zyn::Renderer & renderer = GetRenderer();
    // The rows are drawn in the screen's own projection, and the renderer's previous projection is
    // put back at the end.
    const zyn::RefCounterPtr<zyn::WorldProjection> previous = renderer.SetWorldProjection(&GetWorldProjection());
    for (int i = FirstRowOfPage(); i < EndRowOfPage(); ++i) {
        const ToolRow & row = m_Rows[static_cast<std::size_t>(i)];
        const std::vector<zyn::TObject *> objects = ObjectsOf(row);
        for (zyn::TObject * object : objects) {
            // The buy button gets the alpha too, even though the object list draws it.
            zyn::SetAlpha(*object, m_FadeAlpha);
        }
        // The buy button, last, is drawn with the object list.
        for (std::size_t k = 0; k + 1 < objects.size(); ++k) {
            objects[k]->Render();
        }
    }
    renderer.SetWorldProjection(previous.Get());
}

void ToolsShopPopup::OnInitScreenLoop(bool continued)
{
    TModalScreen::OnInitScreenLoop(continued);
    // The balance is refreshed each time the loop starts, because coins may have changed while the
    // popup was closed.
    ShowCoinBalance();
}

void ToolsShopPopup::OnTransitionOver(zyn::ScreenTransition & transition)
{
    TModalScreen::OnTransitionOver(transition);
    m_FadeIn = true;
}

void ToolsShopPopup::OnTransitionStarted(zyn::ScreenTransition & transition)
{
    TModalScreen::OnTransitionStarted(transition);
    // Only a transition after the fade in has started counts as the closing one, so the opening
    // transition's start does not trigger a fade out.
    if (m_FadeIn) {
        m_FadeOut = true;
    }
}

void ToolsShopPopup::OnButtonClick(zyn::TButton & button)
{
    if (button.GetObjectName() == "Close") {
        QuitScreenLoop(zyn::ModalResult(std::string("Close")));
        return;
    }
    if (&button == m_pBrowseLeft.Get()) {
        --m_Page;
        UpdatePage();
        return;
    }
    if (&button == m_pBrowseRight.Get()) {
        ++m_Page;
        UpdatePage();
        return;
    }
    // Only the buy buttons of the current page are matched, so a click on a hidden row's button
    // does nothing.
    for (int i = FirstRowOfPage(); i < EndRowOfPage(); ++i) {
        ToolRow & row = m_Rows[static_cast<std::size_t>(i)];
        if (row.buy.Get() == &button) {
            Buy(row);
            return;
        }
    }
}

void ToolsShopPopup::Buy(ToolRow & row)
{
    GameToolManager & tools = m_pState->GetToolManager();
    if (tools.IsToolAmountFull(row.tool)) {
        // A full stock takes no more, whatever the coins: nothing is bought and nothing asked.
        return;
    }
    // A failed purchase shows the error message and leaves the row and the balance as they were.
    if (!tools.BuyTool(row.tool)) {
        m_pManager->ShowErrorMessage(ProjectText("Tutorial/tutorial_morecoins_full"));
        return;
    }
    ShowAmount(row);
    ShowCoinBalance();
}

} // namespace TarnelCore
