/*
 * Builds resolution texts such as "1920x1080" and "16:9" and runs a dropdown popup listing the
 * window mode controller's design modes, one row per mode. Each row is a background sprite plus
 * clones of template text, ratio and check box objects, stacked downward by the background's
 * height. On each loop start the rows are rebuilt and the preferred mode preselected. Keys move
 * the selection, Return answers ok for a selected mode, and checking a row's box selects it and
 * answers ok. A release anywhere off the rows cancels. Row placements use this screen as censor,
 * so they are measured from the panel's rectangle.
 */
#include "engine/standard_screens/ResolutionDropdown.h"

#include "engine/controls/TCheckBox.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/sprites/GraphicCache.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/resources/ResourceLocator.h"
#include "engine/runtime/FlagGuard.h"
#include "engine/runtime/StringUtils.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/shell/KeyboardInput.h"
#include "engine/shell/TouchInput.h"
#include "engine/shell/WindowModeController.h"
#include "engine/tobjects/TObjectPlacement.h"
#include "engine/tobjects/TPanel.h"
#include "engine/tobjects/TText.h"

#include <algorithm>
#include <cmath>

namespace zyn {

namespace {

// A copy of a template object at a position of its own.
template <class T>
RefCounterPtr<T> CloneAt(const T & object, const PointT<float> & position)
{
    // The clone is cast back to the template's type and given its own Term0 position.
    RefCounterPtr<T> copy(static_cast<T *>(object.Clone().Get()));
    copy->GetGraphic()->Placement().SetPosition(position, e_ValueTerm::Term0);
    return copy;
}

PointT<float> PositionOf(const TObject & object)
{
    return object.GetGraphic()->Placement().GetPositionTerm(e_ValueTerm::Term0);
}

void SetTextIfDifferent(TText * object, const std::string & text)
{
    // The text is only set when it changes, so an unchanged row is not re-laid out every refresh.
    if (object && object->GetText().GetText() != text) {
        object->GetText().SetText(text, false);
    }
}

void SetTextColor(const RefCounterPtr<TText> & object, const Color & colour)
{
    if (object) {
        Text & text = object->GetText();
        // Only the colour changes; the text's colour mode is kept.
        text.SetColor(colour, text.GetColorMode());
    }
}

void RenderIfPresent(const RefCounterPtr<TText> & object)
{
    if (object) {
        object->Render();
    }
}

} // namespace

void CreateResolutionTexts(const VideoMode & mode, std::string & resolution, std::string & ratio)
{
    // Both outputs are emptied first, so a null mode yields two empty strings.
    resolution.clear();
    ratio.clear();
    if (mode.IsNull()) {
        return;
    }
    resolution = ToString(mode.GetWidth()) + "x" + ToString(mode.GetHeight());
    // A mode without height has no aspect ratio at all.
    if (mode.GetHeight() <= 0) {
        return;
    }
    // Each candidate denominator b gets the nearest whole numerator a for width:height = a:b, and
    // the one with the smallest rounding error wins. On an equal error the earlier denominator
    // stays.
    int bestA = 0;
    int bestB = 0;
    double bestError = 0.0;
    for (const int b : {3, 9, 10}) {
        // Example 1680x1050: b = 3 gives 4.8, error 0.2; b = 9 gives 14.4, error 0.4; b = 10 gives
        // exactly 16, error 0, so the ratio is "16:10".
        const double exact = static_cast<double>(b) * mode.GetWidth() / mode.GetHeight();
        const double a = std::floor(exact + 0.5);
        const double error = std::fabs(a - exact);
        if (bestB == 0 || error < bestError) {
            bestA = static_cast<int>(a);
            bestB = b;
            bestError = error;
        }
    }
    ratio = ToString(bestA) + ":" + ToString(bestB);
}

void ShowResolutionTexts(const VideoMode & mode, TText * resolution, TText * ratio)
{
    std::string resolutionText;
    std::string ratioText;
    CreateResolutionTexts(mode, resolutionText, ratioText);
    // With a ratio object each part gets its own text; otherwise both share one, as in "1920x1080
    // (16:9)".
    if (ratio) {
        SetTextIfDifferent(resolution, resolutionText);
        SetTextIfDifferent(ratio, ratioText);
        return;
    }
    SetTextIfDifferent(resolution, resolutionText + "  (" + ratioText + ")");
}

namespace impl {

ResolutionDropdown::ResolutionDropdown(ScreenManager & manager, ProgressInfo progress, const XmlPath & settingsPath)
    : TModalScreen(manager.GetContext(), progress, TScreenSettings(settingsPath, e_TScreenType::Popup, nullptr)),
      m_Manager(manager),
      m_SettingsPath(settingsPath)
{
    // The rows live in the "Resolution" panel, and the templates are that panel's own objects.
    GetObjects().GetTypedObject("Resolution", m_pPanel);
    const TObjectList & rows = m_pPanel->GetObjects();
    rows.GetTypedObject("Dropdown", m_pTextTemplate);
    rows.FindTypedObject("RatioDropdown", m_pRatioTemplate);
    rows.GetTypedObject("Dropdown", m_pCheckBoxTemplate);

    RefCounterPtr<SettingsNode> rowNode;
    m_pPanel->GetObjectNode().GetExistingChild("Dropdown", false, rowNode);
    // The row background placement comes from the template node, so the first row starts where the
    // description puts it.
    LoadRectPlacement(*rowNode, m_RowPlacement);
    LoadRowImages(*rowNode);

    const SettingsNode & node = GetObjectNode();
    // The normal colour defaults to the text template's colour, and the other two default to the
    // normal colour.
    m_TextNormalColor = node.GetValue<Color>("Properties/TextNormalColor", m_pTextTemplate->GetText().GetColor());
    m_TextSelectedColor = node.GetValue<Color>("Properties/TextSelectedColor", m_TextNormalColor);
    m_TextMouseOverColor = node.GetValue<Color>("Properties/TextMouseOverColor", m_TextNormalColor);
}

ResolutionDropdown::~ResolutionDropdown() = default;

void ResolutionDropdown::LoadRowImages(const SettingsNode & rowNode)
{
    // The row images share one base name with three suffixes; an empty base name is rejected.
    const std::string base = rowNode.GetString("Source{os}", std::string());
    if (base.empty()) {
        rowNode.ThrowInvalidChildException("Source{os}");
    }
    GraphicCache & cache = GetGraphicFactory();
    cache.CreateTexture(0, ResourceLocator(base + "_light"), 1, m_pLight);
    cache.CreateTexture(0, ResourceLocator(base + "_dark"), 1, m_pDark);
    cache.CreateTexture(0, ResourceLocator(base + "_bottom"), 1, m_pBottom);
}

VideoMode ResolutionDropdown::GetSelectedMode() const
{
    // A selection of -1 (none) or past the rows gives a null mode, which Return turns into cancel.
    if (m_Selected < 0 || m_Selected >= RowCount()) {
        return VideoMode();
    }
    return m_Modes[static_cast<std::size_t>(m_Selected)];
}

void ResolutionDropdown::Recreate(ProgressInfo progress)
{
    const RefCounterPtr<ResolutionDropdown> replacement(new ResolutionDropdown(m_Manager, progress, m_SettingsPath));
    HandleRecreate(replacement.Get());
}

void ResolutionDropdown::OnInitScreenLoop(bool continued)
{
    TModalScreen::OnInitScreenLoop(continued);
    const WindowModeController & controller = GetContext().GetWindowModeController();
    // The modes are fetched again each time the loop starts, so the rows follow the controller's
    // current list.
    m_Modes = controller.GetDesignModes();
    BuildRows();
    const auto preferred = std::find(m_Modes.begin(), m_Modes.end(), controller.GetPreferredVideoMode());
    // -1 when the preferred mode is not in the list, so no row starts checked.
    m_Selected = preferred == m_Modes.end() ? -1 : static_cast<int>(preferred - m_Modes.begin());
    RefreshRows();
}

void ResolutionDropdown::ReleaseRows()
{
    TObjectList & list = m_pPanel->GetObjects();
    // Only the cloned row objects are released from the panel; the background sprites are not in
    // its list and are just dropped.
    for (const auto & box : m_RowCheckBoxes) {
        list.ReleaseObject(box.Get());
    }
    for (const auto & text : m_RowTexts) {
        list.ReleaseObject(text.Get());
    }
    for (const auto & ratio : m_RowRatioTexts) {
        if (ratio) {
            list.ReleaseObject(ratio.Get());
        }
    }
    m_RowCheckBoxes.clear();
    m_RowTexts.clear();
    m_RowRatioTexts.clear();
    m_RowBackgrounds.clear();
}

// With the last row on the bottom image, the rows above it alternate so that the one just
// above the last is dark.
Texture & ResolutionDropdown::RowImage(std::size_t row) const
{
    // Only called for rows of a non-empty list. Example with 4 rows: row 3 gets the bottom image,
    // row 2 dark, row 1 light, row 0 dark.
    const std::size_t last = m_Modes.size() - 1;
    if (row == last) {
        return *m_pBottom;
    }
    return (last - row) % 2 == 1 ? *m_pDark : *m_pLight;
}

void ResolutionDropdown::BuildRows()
{
    ReleaseRows();
    PointT<float> textAt = PositionOf(*m_pTextTemplate);
    PointT<float> ratioAt = m_pRatioTemplate ? PositionOf(*m_pRatioTemplate) : textAt;
    PointT<float> boxAt = PositionOf(*m_pCheckBoxTemplate);
    RectPlacement placement = m_RowPlacement;
    // With this screen as censor, row positions are measured from the panel's rectangle via
    // AdjustPosition.
    placement.SetPositionCensor(this);
    for (std::size_t row = 0; row < m_Modes.size(); ++row) {
        RefCounterPtr<Sprite> background(new Sprite(GetRenderer(), RowImage(row)));
        background->Placement() = placement;
        m_RowBackgrounds.push_back(background);

        m_RowTexts.push_back(CloneAt(*m_pTextTemplate, textAt));
        // Detached from the description, so the texts written into the row are kept.
        m_RowTexts.back()->SetDetachedFromXml(true);
        // A null entry is stored when there is no ratio template, so the three row vectors stay
        // index-aligned.
        m_RowRatioTexts.push_back(m_pRatioTemplate ? CloneAt(*m_pRatioTemplate, ratioAt) : RefCounterPtr<TText>());
        if (m_RowRatioTexts.back()) {
            m_RowRatioTexts.back()->SetDetachedFromXml(true);
        }
        m_RowCheckBoxes.push_back(CloneAt(*m_pCheckBoxTemplate, boxAt));

        const float height = static_cast<float>(background->GetHeight());
        const PointT<float> & anchor = placement.GetPositionTerm(e_ValueTerm::Term0);
        // Each row's placement, text, ratio and box move down by the height of this row's
        // background, stacking the rows without gaps.
        placement.SetPosition(anchor.x, anchor.y + height, e_ValueTerm::Term0);
        textAt.y += height;
        ratioAt.y += height;
        boxAt.y += height;
    }
    TObjectList & list = m_pPanel->GetObjects();
    // The templates are taken out of the panel only on the first build, so they are neither drawn
    // nor clicked as rows.
    if (m_TemplatesInList) {
        list.ReleaseObject(m_pTextTemplate.Get());
        if (m_pRatioTemplate) {
            list.ReleaseObject(m_pRatioTemplate.Get());
        }
        list.ReleaseObject(m_pCheckBoxTemplate.Get());
        m_TemplatesInList = false;
    }
    TObjectList::Objects added(m_RowCheckBoxes.begin(), m_RowCheckBoxes.end());
    added.insert(added.end(), m_RowTexts.begin(), m_RowTexts.end());
    for (const auto & ratio : m_RowRatioTexts) {
        if (ratio) {
            added.push_back(ratio);
        }
    }
    // The row objects are added to the panel; ratio entries that are null are left out.
    AddObjects(added, list);
}

void ResolutionDropdown::Select(int row)
{
    if (m_Modes.empty()) {
        return;
    }
    // The row is clamped into range. Example with 5 rows: -1 becomes 0 and 7 becomes 4.
    m_Selected = std::min(std::max(row, 0), RowCount() - 1);
    RefreshRows();
}

void ResolutionDropdown::RefreshRows()
{
    // While this guard holds m_Updating, the SetChecked calls below are ignored by
    // OnCheckBoxChange and do not close the popup.
    const FlagGuard updating(m_Updating);
    for (std::size_t row = 0; row < m_Modes.size(); ++row) {
        ShowResolutionTexts(m_Modes[row], m_RowTexts[row].Get(), m_RowRatioTexts[row].Get());
        m_RowCheckBoxes[row]->SetChecked(static_cast<int>(row) == m_Selected);
    }
}

void ResolutionDropdown::CalcScene()
{
    TModalScreen::CalcScene();
    for (std::size_t row = 0; row < m_RowCheckBoxes.size(); ++row) {
        const TCheckBox & box = *m_RowCheckBoxes[row];
        // A checked row wins over one under the pointer, which wins over the normal colour.
        const Color & colour = box.IsChecked()     ? m_TextSelectedColor
                               : box.IsMouseOver() ? m_TextMouseOverColor
                                                   : m_TextNormalColor;
        SetTextColor(m_RowTexts[row], colour);
        SetTextColor(m_RowRatioTexts[row], colour);
    }
}

void ResolutionDropdown::RenderScene()
{
    Renderer & renderer = GetRenderer();
    const RefCounterPtr<WorldProjection> previous = renderer.SetWorldProjection(&GetWorldProjection());
    // The row backgrounds are not in the object list, so they are drawn here, beneath the objects.
    for (const RefCounterPtr<Sprite> & background : m_RowBackgrounds) {
        background->Render();
    }
    TModalScreen::RenderScene();
    // The row under the pointer is drawn again, above its neighbours.
    for (std::size_t row = 0; row < m_RowCheckBoxes.size(); ++row) {
        if (m_RowCheckBoxes[row]->IsMouseOver()) {
            m_RowCheckBoxes[row]->Render();
            RenderIfPresent(m_RowTexts[row]);
            RenderIfPresent(m_RowRatioTexts[row]);
            break;
        }
    }
    renderer.SetWorldProjection(previous.Get());
}

void ResolutionDropdown::OnKeyDown(KeyboardInput & input, e_Key key)
{
    switch (key) {
    case e_Key::Escape:
        QuitScreenLoop(e_ModalResult::Cancel);
        return;
    case e_Key::Home:
        Select(0);
        return;
    case e_Key::End:
        Select(RowCount() - 1);
        return;
    case e_Key::Up:
        // Up with no selection starts at the first row; from row 0 the clamp in Select keeps it
        // there.
        Select(m_Selected < 0 ? 0 : m_Selected - 1);
        return;
    case e_Key::Down:
        // Down with no selection starts at the last row; past the end the clamp keeps the last
        // row.
        Select(m_Selected < 0 ? RowCount() - 1 : m_Selected + 1);
        return;
    case e_Key::VirtualReturn:
        if (!input.IsKeyDown(e_Key::Alt)) {
            QuitScreenLoop(GetSelectedMode().IsNull() ? e_ModalResult::Cancel : e_ModalResult::Ok);
        }
        return;
    default:
        return;
    }
}

// Outside clicks are left to CancelUnlessOnRow, which closes the popup on any release off a row.
void ResolutionDropdown::HandleOutsideMouseClick(const MouseInputButtonEvent &)
{
}

void ResolutionDropdown::OnMouseButtonUp(MouseInput & input, const MouseInputButtonEvent & event)
{
    TModalScreen::OnMouseButtonUp(input, event);
    // The base handling runs first, so a box's change on release can answer ok before this check
    // would cancel.
    CancelUnlessOnRow(input.GetMousePosition());
}

void ResolutionDropdown::OnTouchesEnded(TouchInput & input, const std::vector<TouchInfo> & touches)
{
    TModalScreen::OnTouchesEnded(input, touches);
    for (const TouchInfo & touch : touches) {
        if (touch.GetTouchPhase() == e_TouchPhase::Ended) {
            CancelUnlessOnRow(touch.GetHitTestInfo().GetMousePosition());
        }
    }
}

void ResolutionDropdown::CancelUnlessOnRow(const PointT<int> & windowPoint)
{
    const PointT<float> world = GetCoordConv().WindowToWorld(windowPoint);
    for (const RefCounterPtr<TCheckBox> & box : m_RowCheckBoxes) {
        // Only the check boxes' rectangles count as rows; a release elsewhere, even inside the
        // panel, cancels.
        if (box->GetGraphic()->GetPlacementRect(true).Contains(world)) {
            return;
        }
    }
    QuitScreenLoop(e_ModalResult::Cancel);
}

void ResolutionDropdown::OnCheckBoxChange(TCheckBox & checkBox)
{
    // Changes made by RefreshRows are ignored; only the player's own checking selects.
    if (m_Updating) {
        return;
    }
    for (std::size_t row = 0; row < m_RowCheckBoxes.size(); ++row) {
        if (m_RowCheckBoxes[row].Get() == &checkBox) {
            // The changed box's index becomes the selection, the rows are refreshed so only it
            // stays checked, and the popup answers ok.
            m_Selected = static_cast<int>(row);
            RefreshRows();
            QuitScreenLoop(e_ModalResult::Ok);
            return;
        }
    }
}

void ResolutionDropdown::AdjustPosition(e_RelPos xOrigin, e_RelPos yOrigin, PointT<float> & position) const
{
    // Absolute positions on both axes stay as they are; otherwise each axis is offset by the panel
    // rectangle's origin for that axis.
    if (xOrigin == e_RelPos::Absolute && yOrigin == e_RelPos::Absolute) {
        return;
    }
    const RectT<float> panel = m_pPanel->GetPlacementRect(true);
    position.x += GetRelPosOrigin(xOrigin, panel);
    position.y += GetRelPosOrigin(yOrigin, panel);
}

} // namespace impl
} // namespace zyn
