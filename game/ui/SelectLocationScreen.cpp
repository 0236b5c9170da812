/*
 * A modal popup that lets the player pick one location name from the game state's location list.
 * The list is drawn through a fixed set of checkbox and text rows, made by cloning the
 * description's "Entry" row, that show the names from m_FirstVisible on. m_Selected is the chosen
 * index, with a negative value meaning none. Moves by key, scroll button, checkbox, slider or
 * finger drag change these two indices and then call Refresh. Refresh rewrites the rows and gray
 * states under m_Refreshing, so its own control changes are not taken as input.
 */
#include "game/ui/SelectLocationScreen.h"

#include "engine/controls/TButton.h"
#include "engine/controls/TCheckBox.h"
#include "engine/controls/TSlider.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/runtime/FlagGuard.h"
#include "engine/shell/KeyboardInput.h"
#include "engine/shell/TouchInput.h"
#include "engine/standard_screens/SelectPlayerScreen.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"
#include "game/flow/GameState.h"
#include "game/locations/Location.h"

#include <algorithm>
#include <cmath>

namespace TarnelCore {
namespace {

void SetGrayed(const zyn::RefCounterPtr<zyn::TButton> & button, bool grayed)
{
    if (button) {
        button->SetGrayed(grayed);
    }
}

// The row template of that name, here or in a panel; the list's own lookup throws the
// object-not-found exception when there is none.
template <class T>
zyn::RefCounterPtr<T> FindRowTemplate(const zyn::TObjectList & objects)
{
    zyn::RefCounterPtr<T> found;
    if (!objects.FindTypedObjectDeep("Entry", found)) {
        objects.GetTypedObject("Entry", found);
    }
    return found;
}

template <class T>
zyn::RefCounterPtr<T> CloneBelow(const T & row, const zyn::PointT<float> & at, float down)
{
    // The clone is placed "down" world units below the template row's position.
    zyn::RefCounterPtr<T> copy(static_cast<T *>(row.Clone().Get()));
    copy->GetGraphic()->Placement().SetPosition(at.x, at.y + down, zyn::e_ValueTerm::Term0);
    return copy;
}

} // namespace

SelectLocationScreen::SelectLocationScreen(zyn::GameContext & context, GameState & gameState,
                                           zyn::ProgressInfo progress)
    : zyn::TModalScreen(context, progress, zyn::TScreenSettings(zyn::XmlPath(c_Path), zyn::e_TScreenType::Popup, nullptr)),
      m_pGameState(&gameState)
{
    // Each control is looked up optionally; a missing one stays null, and the gray and usability
    // checks skip it.
    const zyn::TObjectList & objects = GetObjects();
    objects.FindTypedObjectDeep("ScrollUp", m_pScrollUp);
    objects.FindTypedObjectDeep("ScrollDown", m_pScrollDown);
    objects.FindTypedObjectDeep("OK", m_pOk);
    objects.FindTypedObjectDeep("Cancel", m_pCancel);
    objects.FindTypedObjectDeep("Slider", m_pSlider);
    for (const zyn::RefCounterPtr<Location> & location : gameState.GetLocationManager().GetLocations()) {
        m_Names.push_back(location->GetName());
    }
    CreateRows();
    Refresh();
}

SelectLocationScreen::~SelectLocationScreen() = default;

void SelectLocationScreen::CreateRows()
{
    const zyn::SettingsNode & node = GetObjectNode();
    // At least one clone is made, and the template stays as the first row. The default of 8
    // therefore gives nine rows, each m_RowSpacing below the one before.
    const int clones = std::max(1, node.GetInt("EntriesCount", 8));
    m_RowSpacing = zyn::SelectPlayerScreen::ReadEntryOffset(node);
    zyn::TObjectList & objects = GetObjects();
    const zyn::RefCounterPtr<zyn::TCheckBox> box = FindRowTemplate<zyn::TCheckBox>(objects);
    const zyn::RefCounterPtr<zyn::TText> text = FindRowTemplate<zyn::TText>(objects);
    // Both templates are taken out of the list and added back together with their clones, all
    // boxes first and then all texts.
    objects.ReleaseObject(box.Get());
    objects.ReleaseObject(text.Get());
    m_RowBoxes.push_back(box);
    m_RowTexts.push_back(text);
    const zyn::PointT<float> boxAt = box->GetGraphic()->Placement().GetPosition(false);
    const zyn::PointT<float> textAt = text->GetGraphic()->Placement().GetPosition(false);
    for (int k = 1; k <= clones; ++k) {
        const float down = m_RowSpacing * static_cast<float>(k);
        m_RowBoxes.push_back(CloneBelow(*box, boxAt, down));
        m_RowTexts.push_back(CloneBelow(*text, textAt, down));
    }
    for (const zyn::RefCounterPtr<zyn::TText> & row : m_RowTexts) {
        row->SetDetachedFromXml(true);
    }
    m_RowCount = static_cast<unsigned>(m_RowBoxes.size());
    zyn::TObjectList::Objects rows(m_RowBoxes.begin(), m_RowBoxes.end());
    rows.insert(rows.end(), m_RowTexts.begin(), m_RowTexts.end());
    zyn::AddObjects(rows, objects);
}

std::string SelectLocationScreen::GetSelectedLocation() const
{
    // An index outside the list, including no selection, gives an empty name.
    return m_Selected >= 0 && m_Selected < NameCount() ? m_Names[static_cast<std::size_t>(m_Selected)] : std::string();
}

void SelectLocationScreen::OnKeyDown(zyn::KeyboardInput & input, zyn::e_Key key)
{
    switch (key) {
    case zyn::e_Key::Escape:
        if (IsUsable(m_pCancel)) {
            Cancel();
        }
        return;
    case zyn::e_Key::Up:
        MoveUp();
        return;
    case zyn::e_Key::Down:
        MoveDown();
        return;
    case zyn::e_Key::VirtualReturn:
        // Return confirms only without Alt held and only while OK is not grayed, that is, while a
        // name is selected.
        if (!input.IsKeyDown(zyn::e_Key::Alt) && IsUsable(m_pOk)) {
            Confirm();
        }
        return;
    default:
        return;
    }
}

void SelectLocationScreen::Recreate(zyn::ProgressInfo progress)
{
    // The rebuilt screen reads the locations again and does not take over this screen's selection
    // or scroll position.
    const zyn::RefCounterPtr<SelectLocationScreen> replacement(
        new SelectLocationScreen(GetContext(), *m_pGameState, progress));
    HandleRecreate(replacement.Get());
}

void SelectLocationScreen::HandleOutsideMouseClick(const zyn::MouseInputButtonEvent &)
{
    // A click outside the popup cancels only when Cancel is present and not grayed.
    if (IsUsable(m_pCancel)) {
        Cancel();
    }
}

void SelectLocationScreen::OnButtonClick(zyn::TButton & button)
{
    const zyn::TButton * clicked = &button;
    if (clicked == m_pOk.Get()) {
        Confirm();
    } else if (clicked == m_pCancel.Get()) {
        Cancel();
    } else if (clicked == m_pScrollDown.Get()) {
        MoveDown();
    } else if (clicked == m_pScrollUp.Get()) {
        MoveUp();
    } else {
        zyn::TModalScreen::OnButtonClick(button);
    }
}

void SelectLocationScreen::OnCheckBoxChange(zyn::TCheckBox & checkBox)
{
    // Refresh checks and unchecks the boxes itself; those changes must not select rows.
    if (m_Refreshing) {
        return;
    }
    for (unsigned row = 0; row < m_RowCount; ++row) {
        if (m_RowBoxes[row].Get() == &checkBox) {
            SelectRow(row);
            return;
        }
    }
}

void SelectLocationScreen::OnSliderValueChange(zyn::TSlider &)
{
    FollowSlider(true);
}

void SelectLocationScreen::OnSliderStopDragging(zyn::TSlider &)
{
    FollowSlider(false);
}

void SelectLocationScreen::OnTouchesBegan(zyn::TouchInput & input, const std::vector<zyn::TouchInfo> & touches)
{
    zyn::TModalScreen::OnTouchesBegan(input, touches);
    // Finger scrolling only starts when there are more names than rows. This also keeps the scroll
    // limit in OnTouchesMoved at 1 or more.
    if (touches.empty() || NameCount() <= static_cast<int>(m_RowCount)) {
        return;
    }
    const int row = RowAt(touches.front().GetHitTestInfo().GetMousePosition());
    if (row < 0 || row >= static_cast<int>(m_RowCount)) {
        return;
    }
    m_FingerDragging = true;
    m_DraggedRow = row;
}

void SelectLocationScreen::OnTouchesEnded(zyn::TouchInput & input, const std::vector<zyn::TouchInfo> & touches)
{
    zyn::TModalScreen::OnTouchesEnded(input, touches);
    m_FingerDragging = false;
}

void SelectLocationScreen::OnTouchesMoved(zyn::TouchInput &, const std::vector<zyn::TouchInfo> & touches)
{
    if (!m_FingerDragging || touches.empty()) {
        return;
    }
    const int row = RowAt(touches.front().GetHitTestInfo().GetMousePosition());
    if (row == m_DraggedRow) {
        return;
    }
    // Dragging upwards brings the later names in.
    const int last = NameCount() - static_cast<int>(m_RowCount);
    // The list scrolls by the number of rows the finger moved, clamped to 0..last. For example,
    // with 20 names, 9 rows and first visible 3, a drag from row 4 to row 2 gives 3 - (2 - 4) = 5.
    const int first = std::min(std::max(m_FirstVisible - (row - m_DraggedRow), 0), last);
    if (first == m_FirstVisible) {
        return;
    }
    m_FirstVisible = first;
    m_DraggedRow = row;
    Refresh();
}

void SelectLocationScreen::Refresh()
{
    // The guard keeps m_Refreshing set for this pass, so the checkbox and slider callbacks that
    // its changes trigger are ignored.
    const zyn::FlagGuard refreshing(m_Refreshing);
    for (unsigned row = 0; row < m_RowCount; ++row) {
        const int index = m_FirstVisible + static_cast<int>(row);
        zyn::TCheckBox & box = *m_RowBoxes[row];
        zyn::TText & text = *m_RowTexts[row];
        // Rows past the end of the list are disabled and keep their old text and check state.
        const bool listed = index < NameCount();
        box.SetEnabled(listed);
        text.SetEnabled(listed);
        if (!listed) {
            continue;
        }
        const std::string & name = m_Names[static_cast<std::size_t>(index)];
        if (text.GetText().GetText() != name) {
            text.GetText().SetText(name, false);
        }
        box.SetChecked(index == m_Selected);
    }
    const bool empty = m_Names.empty();
    // The scroll buttons move the selection, not the view, so they gray at the first and at the
    // last name.
    SetGrayed(m_pScrollUp, empty || m_Selected < 1);
    SetGrayed(m_pScrollDown, empty || m_Selected >= NameCount() - 1);
    SetGrayed(m_pOk, m_Selected < 0);
    if (m_pSlider && !m_SliderDragging) {
        // The slider shows the selection's place in the list: selection 5 of 11 names gives 5 / 10
        // = 0.5. While the player drags the slider, it is left where the player put it.
        const float value = NameCount() >= 2 ? static_cast<float>(std::max(m_Selected, 0)) /
                                                   static_cast<float>(NameCount() - 1)
                                             : 0.0f;
        m_pSlider->SetValue(value);
    }
}

void SelectLocationScreen::Confirm()
{
    if (m_Selected >= 0) {
        QuitScreenLoop(zyn::e_ModalResult::Ok);
    }
}

void SelectLocationScreen::Cancel()
{
    QuitScreenLoop(zyn::e_ModalResult::Cancel);
}

void SelectLocationScreen::MoveUp()
{
    if (m_Selected <= 0) {
        return;
    }
    --m_Selected;
    // Moving up scrolls the view so that the new selection is not above the first visible row.
    m_FirstVisible = std::min(m_FirstVisible, m_Selected);
    Refresh();
}

void SelectLocationScreen::MoveDown()
{
    if (m_Selected >= NameCount() - 1) {
        return;
    }
    ++m_Selected;
    ShowSelected();
    Refresh();
}

void SelectLocationScreen::SelectRow(unsigned row)
{
    const int index = m_FirstVisible + static_cast<int>(row);
    // Clicking the already selected row again confirms it.
    if (index == m_Selected) {
        Confirm();
        return;
    }
    // A disabled row past the list end selects nothing.
    if (index < NameCount()) {
        m_Selected = index;
    }
    Refresh();
}

void SelectLocationScreen::FollowSlider(bool dragging)
{
    // An empty list has no name for any place of the slider.
    if (m_Refreshing || m_Names.empty()) {
        return;
    }
    // While dragging, Refresh leaves the slider untouched; on release the slider snaps to the
    // chosen name's place.
    m_SliderDragging = dragging;
    const float value = m_pSlider->GetValue();
    // Rounds the slider's place to the nearest name: with 11 names, a value of 0.46 gives floor(10
    // * 0.46 + 0.5) = floor(5.1) = 5. The clamp then handles values outside 0..1.
    m_Selected = static_cast<int>(std::floor(static_cast<float>(NameCount() - 1) * value + 0.5f));
    m_Selected = std::min(std::max(m_Selected, 0), NameCount() - 1);
    m_FirstVisible = std::min(m_FirstVisible, m_Selected);
    ShowSelected();
    Refresh();
}

void SelectLocationScreen::ShowSelected()
{
    // Scrolls only downwards, and just far enough that the selection becomes the last visible row.
    // For example, with 9 rows, first visible 0 and selection 10, first visible becomes 10 - 9 + 1
    // = 2.
    const int lastVisible = m_FirstVisible + static_cast<int>(m_RowCount) - 1;
    if (m_Selected > lastVisible) {
        m_FirstVisible = m_Selected - static_cast<int>(m_RowCount) + 1;
    }
}

int SelectLocationScreen::RowAt(const zyn::PointT<int> & windowPoint) const
{
    const zyn::PointT<float> world = GetCoordConv().WindowToWorld(windowPoint);
    // Rows are measured from the first row box's top, with the row spacing as each row's height: a
    // point 95 world units below the top with spacing 40 falls in row 2.
    const float top = m_RowBoxes.front()->GetGraphic()->GetPlacementRect(true).top;
    const float offset = world.y - top;
    // Above the first row counts as outside, not as row 0.
    return offset < 0.0f ? -1 : static_cast<int>(offset / m_RowSpacing);
}

bool SelectLocationScreen::IsUsable(const zyn::RefCounterPtr<zyn::TButton> & button)
{
    // A missing or grayed button counts as unusable.
    return button && !button->IsGrayed();
}

} // namespace TarnelCore
