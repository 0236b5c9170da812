/*
 * Runs the modal list of player profiles that lets the user choose, delete or create the active
 * player. The constructor finds the optional buttons and slider and builds the entry lines from
 * the "Entry" template. Each loop start rereads the players from PlayerManager. m_Selected indexes
 * that list and m_FirstVisible is the player on the top line; each action changes these two and
 * then calls UpdateControls, which writes them back into the lines, buttons and slider. While that
 * write runs, m_Updating is set, so the control callbacks it triggers are ignored.
 */
#include "engine/standard_screens/SelectPlayerScreen.h"

#include "engine/controls/TButton.h"
#include "engine/controls/TCheckBox.h"
#include "engine/controls/TSlider.h"
#include "engine/graphics/fonts/FitText.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/resources/TextMacros.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FlagGuard.h"
#include "engine/runtime/StringUtils.h"
#include "engine/screens/MessageDefinition.h"
#include "engine/screens/ScreenManager.h"
#include "engine/shell/KeyboardInput.h"
#include "engine/shell/TouchInput.h"
#include "engine/standard_screens/NewPlayerScreen.h"
#include "engine/standard_screens/StandardScreens.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"

#include <algorithm>
#include <string>

namespace zyn {

namespace {

// The distance of the entry lines when the description's is 0 or less.
constexpr float c_DefaultEntryOffset = 30.0f;

// A line is hidden by disabling it; it stays in the object list.
void Show(TObject & object, bool shown)
{
    object.SetEnabled(shown);
}

// Each button may be absent from the description; a null pointer is skipped.
void SetGrayed(const RefCounterPtr<TButton> & button, bool grayed)
{
    if (button) {
        button->SetGrayed(grayed);
    }
}

} // namespace

SelectPlayerScreen::SelectPlayerScreen(ScreenManager & manager, ProgressInfo progress, const XmlPath & settingsPath)
    : TModalScreen(manager.GetContext(), progress, TScreenSettings(settingsPath, e_TScreenType::Popup, nullptr)),
      m_Manager(manager),
      m_SettingsPath(settingsPath)
{
    const TObjectList & objects = GetObjects();
    objects.FindTypedObjectDeep("ScrollUp", m_pScrollUp);
    objects.FindTypedObjectDeep("ScrollDown", m_pScrollDown);
    objects.FindTypedObjectDeep("OK", m_pOk);
    objects.FindTypedObjectDeep("Cancel", m_pCancel);
    objects.FindTypedObjectDeep("Delete", m_pDelete);
    objects.FindTypedObjectDeep("NewPlayer", m_pNewPlayer);
    objects.FindTypedObjectDeep("Slider", m_pSlider);
    // OnNewPlayer refuses to create more players than this; it is 10 when the setting is absent.
    m_MaximumProfiles = GetObjectNode().GetInt("MaximumProfileNumber", 10);
    // Must run after the lookups above, because CreateExtraLines chooses its layout by whether a
    // "NewPlayer" button was found.
    CreateExtraLines();
}

float SelectPlayerScreen::ReadEntryOffset(const SettingsNode & node)
{
    const float offset = node.GetExistingFloat("OffsetEntries");
    // The entry offset also sets the line height in LineAt, so a zero step would divide by zero
    // there.
    return offset > 0.0f ? offset : c_DefaultEntryOffset;
}

void SelectPlayerScreen::CreateExtraLines()
{
    const SettingsNode & node = GetObjectNode();
    // At least one copy is made, and 8 when the setting is absent.
    const unsigned count = static_cast<unsigned>(std::max(1, node.GetInt("EntriesCount", 8)));
    m_EntryOffset = ReadEntryOffset(node);
    TObjectList & objects = GetObjects();
    RefCounterPtr<TCheckBox> checkBox;
    RefCounterPtr<TText> text;
    // Both lookups use the name "Entry": the template line is a check box and a text that share
    // it.
    objects.GetTypedObject("Entry", checkBox);
    objects.GetTypedObject("Entry", text);

    const Color described = text->GetText().GetColor();
    // Each colour falls back along a chain: selected and mouse-over use the normal colour, and the
    // normal colour uses the template text's own colour.
    m_TextNormalColor = node.GetValue<Color>("TextNormalColor", described);
    m_TextSelectedColor = node.GetValue<Color>("TextSelectedColor", m_TextNormalColor);
    m_TextMouseOverColor = node.GetValue<Color>("TextMouseOverColor", m_TextNormalColor);

    // With a "NewPlayer" button, the template becomes the first entry, so 8 copies give 9 lines.
    // Without one, the template stays as a "new player" row above the entries, so 8 copies give 8
    // lines.
    if (m_pNewPlayer) {
        objects.ReleaseObject(checkBox.Get());
        objects.ReleaseObject(text.Get());
        m_EntryCheckBoxes.push_back(checkBox);
        m_EntryTexts.push_back(text);
    } else {
        m_pNewPlayerCheckBox = checkBox;
        m_pNewPlayerText = text;
    }
    // Each copy k is placed k offsets below the template: with y at 100 and an offset of 30, the
    // copies sit at 130, 160, and so on.
    const PointT<float> boxAt = checkBox->GetGraphic()->Placement().GetPositionTerm(e_ValueTerm::Term0);
    const PointT<float> textAt = text->GetText().Placement().GetPositionTerm(e_ValueTerm::Term0);
    for (unsigned k = 1; k <= count; ++k) {
        const float step = m_EntryOffset * static_cast<float>(k);
        RefCounterPtr<TCheckBox> boxCopy(static_cast<TCheckBox *>(checkBox->Clone().Get()));
        boxCopy->GetGraphic()->Placement().SetPosition(boxAt.x, boxAt.y + step, e_ValueTerm::Term0);
        m_EntryCheckBoxes.push_back(boxCopy);
        RefCounterPtr<TText> textCopy(static_cast<TText *>(text->Clone().Get()));
        textCopy->SetDetachedFromXml(true);
        textCopy->GetText().Placement().SetPosition(textAt.x, textAt.y + step, e_ValueTerm::Term0);
        m_EntryTexts.push_back(textCopy);
    }
    // Covers the template text when it is the first entry; the copies were already detached when
    // they were made.
    for (const RefCounterPtr<TText> & entry : m_EntryTexts) {
        entry->SetDetachedFromXml(true);
    }
    // All line loops are bounded by this count, and the check box and text vectors always have
    // this length.
    m_EntryCount = static_cast<unsigned>(m_EntryCheckBoxes.size());
    TObjectList::Objects lines(m_EntryCheckBoxes.begin(), m_EntryCheckBoxes.end());
    lines.insert(lines.end(), m_EntryTexts.begin(), m_EntryTexts.end());
    AddObjects(lines, objects);
}

void SelectPlayerScreen::Recreate(ProgressInfo progress)
{
    // The new screen starts its loop as continued, so it reads the players before it is passed to
    // HandleRecreate.
    const RefCounterPtr<SelectPlayerScreen> replacement(new SelectPlayerScreen(m_Manager, progress, m_SettingsPath));
    replacement->OnInitScreenLoop(true);
    HandleRecreate(replacement.Get());
}

void SelectPlayerScreen::CalcScene()
{
    TModalScreen::CalcScene();
    // A checked box wins over the mouse-over colour, which wins over the normal colour.
    for (unsigned line = 0; line < m_EntryCount; ++line) {
        const TCheckBox & box = *m_EntryCheckBoxes[line];
        const Color & colour = box.IsChecked()     ? m_TextSelectedColor
                               : box.IsMouseOver() ? m_TextMouseOverColor
                                                   : m_TextNormalColor;
        Text & text = m_EntryTexts[line]->GetText();
        text.SetColor(colour, text.GetColorMode());
    }
}

void SelectPlayerScreen::HandleOutsideMouseClick(const MouseInputButtonEvent &)
{
    // UpdateControls grays Cancel when there are no players, so the list cannot be closed without
    // a profile.
    if (!IsGrayedOrMissing(m_pCancel)) {
        OnCancel();
    }
}

void SelectPlayerScreen::OnKeyDown(KeyboardInput & input, e_Key key)
{
    switch (key) {
    case e_Key::Escape:
        if (!IsGrayedOrMissing(m_pCancel)) {
            OnCancel();
        }
        return;
    case e_Key::VirtualReturn:
        // Return with Alt held does nothing here.
        if (!input.IsKeyDown(e_Key::Alt) && !IsGrayedOrMissing(m_pOk)) {
            OnOK();
        }
        return;
    case e_Key::Up:
        OnPrev();
        return;
    case e_Key::Down:
        OnNext();
        return;
    case e_Key::Delete:
        OnDelete();
        return;
    case e_Key::Insert:
        OnNewPlayer();
        return;
    default:
        return;
    }
}

void SelectPlayerScreen::OnButtonClick(TButton & button)
{
    const TButton * clicked = &button;
    if (clicked == m_pOk.Get()) {
        OnOK();
    } else if (clicked == m_pCancel.Get()) {
        OnCancel();
    } else if (clicked == m_pDelete.Get()) {
        OnDelete();
    } else if (clicked == m_pNewPlayer.Get()) {
        OnNewPlayer();
    } else if (clicked == m_pScrollUp.Get()) {
        OnPrev();
    } else if (clicked == m_pScrollDown.Get()) {
        OnNext();
    } else {
        TModalScreen::OnButtonClick(button);
    }
}

void SelectPlayerScreen::OnCheckBoxChange(TCheckBox & checkBox)
{
    // Drops the callbacks caused by UpdateControls's own SetChecked calls, so a refresh never
    // counts as a choice.
    if (m_Updating) {
        return;
    }
    if (&checkBox == m_pNewPlayerCheckBox.Get()) {
        OnNewPlayer();
        return;
    }
    for (unsigned line = 0; line < m_EntryCount; ++line) {
        if (m_EntryCheckBoxes[line].Get() == &checkBox) {
            // The line number is a screen row; OnSelect adds m_FirstVisible to turn it into a
            // player index.
            OnSelect(static_cast<int>(line));
            return;
        }
    }
}

void SelectPlayerScreen::OnSliderValueChange(TSlider &)
{
    // A change during a drag sets m_SliderDragging, so UpdateControls does not move the slider
    // under the user's finger.
    OnSliderChange(true);
}

void SelectPlayerScreen::OnSliderStopDragging(TSlider &)
{
    OnSliderChange(false);
}

void SelectPlayerScreen::OnTouchesBegan(TouchInput & input, const std::vector<TouchInfo> & touches)
{
    TModalScreen::OnTouchesBegan(input, touches);
    if (!touches.empty()) {
        // Only the first touch can start a drag.
        OnClick(touches.front().GetHitTestInfo().GetMousePosition());
    }
}

void SelectPlayerScreen::OnTouchesEnded(TouchInput & input, const std::vector<TouchInfo> & touches)
{
    TModalScreen::OnTouchesEnded(input, touches);
    OnRelease();
}

void SelectPlayerScreen::OnTouchesMoved(TouchInput &, const std::vector<TouchInfo> & touches)
{
    if (!touches.empty()) {
        OnMove(touches.front().GetHitTestInfo().GetMousePosition());
    }
}

void SelectPlayerScreen::OnInitScreenLoop(bool continued)
{
    TModalScreen::OnInitScreenLoop(continued);
    PlayerManager & players = PlayerManager::Instance();
    players.GetAllPlayers(false, m_Players);
    // Stays at -1 when the active player is not in the list.
    m_Selected = -1;
    const Player * active = &players.GetActivePlayer();
    for (int index = 0; index < GetPlayerCount(); ++index) {
        if (m_Players[static_cast<std::size_t>(index)].Get() == active) {
            m_Selected = index;
        }
    }
    const int entries = static_cast<int>(m_EntryCount);
    // Places the selected player on the bottom line: with 12 players, 9 lines and player 10
    // selected, the list starts at 2.
    m_FirstVisible = m_Selected >= entries ? m_Selected - entries + 1 : 0;
    UpdateControls();
}

void SelectPlayerScreen::OnOK()
{
    if (m_Selected < 0) {
        return;
    }
    try {
        PlayerManager::Instance().SetActivePlayer(*m_Players[static_cast<std::size_t>(m_Selected)]);
    } catch (const Exception &) {
        // The caller must not load the game of whichever player stayed active.
        m_Manager.ShowErrorMessage(GetFrameworkText("Errors/GameDataCorrupted"));
        QuitScreenLoop(e_ModalResult::Cancel);
        return;
    }
    QuitScreenLoop(e_ModalResult::Ok);
}

void SelectPlayerScreen::OnCancel()
{
    QuitScreenLoop(e_ModalResult::Cancel);
}

// The question names the player as the list does, so that a name too long for a row is not
// too long for the question either.
std::string SelectPlayerScreen::ShownName(const std::string & name) const
{
    if (m_EntryTexts.empty()) {
        return name;
    }
    // Fits the name into a copy of the first line's text, so the line itself is left unchanged.
    const RefCounterPtr<Text> row(new Text(m_EntryTexts.front()->GetText()));
    FitText(*row, name);
    return row->GetText();
}

void SelectPlayerScreen::OnDelete()
{
    if (m_Selected < 0) {
        return;
    }
    // The held reference keeps the player alive after the list is reread, and it is still there
    // for the search below.
    const RefCounterPtr<Player> player = m_Players[static_cast<std::size_t>(m_Selected)];
    MessageDefinition question;
    // Without a "DeletePlayer" message, the player is deleted without a question.
    if (GetObjects().GetMessageW("DeletePlayer", question)) {
        ReplaceAll(question.message, c_PlayerNameWildcard, ShownName(player->GetName()));
        // Any answer other than Yes, including closing the message, keeps the player.
        if (m_Manager.ShowMessage(question, 0) != e_ModalResult::Yes) {
            return;
        }
    }
    PlayerManager & players = PlayerManager::Instance();
    bool failed = false;
    std::string failure;
    try {
        players.RemovePlayer(*player);
    } catch (const Exception & exception) {
        // The removal may fail after the manager dropped the player from its list or made the
        // default player active: the list below is the manager's, and the player hears of it.
        failed = true;
        failure = exception.what();
    }
    // The list is reread even after a failure, because the removal may have gone partway.
    players.GetAllPlayers(false, m_Players);
    // Players are compared by pointer; if the player is still listed, the selection stays on it.
    const auto kept = std::find(m_Players.begin(), m_Players.end(), player);
    if (kept != m_Players.end()) {
        m_Selected = static_cast<int>(kept - m_Players.begin());
    } else {
        // Otherwise the same index now names the next player, or the new last one: after deleting
        // index 4 of 5, the selection moves to 3.
        m_Selected = m_Players.empty() ? -1 : std::min(m_Selected, GetPlayerCount() - 1);
    }
    if (m_Selected < m_FirstVisible) {
        // A selection of -1 scrolls to the top.
        m_FirstVisible = std::max(m_Selected, 0);
    }
    UpdateControls();
    if (failed) {
        m_Manager.ShowErrorMessage(failure);
    }
    if (m_Players.empty()) {
        // With no players left, the new player popup opens, and OnNewPlayer disables its Cancel.
        OnNewPlayer();
    }
}

void SelectPlayerScreen::OnPrev()
{
    if (m_Selected < 1) {
        return;
    }
    --m_Selected;
    // Scrolls up only as far as needed to keep the selection on screen.
    m_FirstVisible = std::min(m_FirstVisible, m_Selected);
    UpdateControls();
}

void SelectPlayerScreen::OnNext()
{
    if (m_Selected >= GetPlayerCount() - 1) {
        return;
    }
    ++m_Selected;
    ScrollToSelected();
    UpdateControls();
}

void SelectPlayerScreen::OnSelect(int line)
{
    // A line below the last player changes nothing, but the refresh still puts the check marks
    // back on the correct box after the click toggled one.
    const int index = m_FirstVisible + line;
    if (index < GetPlayerCount()) {
        m_Selected = index;
    }
    UpdateControls();
}

void SelectPlayerScreen::OnNewPlayer()
{
    if (GetPlayerCount() >= m_MaximumProfiles) {
        m_Manager.ShowErrorMessage(GetFrameworkText("Messages/MaximumProfileNumber"));
        return;
    }
    if (m_pNewPlayerCheckBox) {
        const FlagGuard updating(m_Updating);
        // Unchecks the "new player" row under the guard, so the change does not call OnNewPlayer
        // again.
        m_pNewPlayerCheckBox->SetChecked(false);
    }
    UpdateControls();
    ScreenRefCounterPtr<NewPlayerScreen> popup;
    if (!m_Manager.GetStandardScreens().GetScreen(e_StandardScreenType::NewPlayer, popup)) {
        return;
    }
    popup->SetAllowCancel(!m_Players.empty());
    m_Manager.ShowPopupModal(*popup, true, 0);
    if (popup->GetModalResult() == e_ModalResult::Ok) {
        // A player made in the popup also ends this list with Ok.
        QuitScreenLoop(e_ModalResult::Ok);
    }
}

void SelectPlayerScreen::UpdateControls()
{
    const FlagGuard updating(m_Updating);
    if (m_pNewPlayerCheckBox && m_pNewPlayerCheckBox->IsChecked()) {
        m_pNewPlayerCheckBox->SetChecked(false);
    }
    for (unsigned line = 0; line < m_EntryCount; ++line) {
        const int index = m_FirstVisible + static_cast<int>(line);
        TCheckBox & box = *m_EntryCheckBoxes[line];
        TText & text = *m_EntryTexts[line];
        const bool listed = index < GetPlayerCount();
        Show(box, listed);
        Show(text, listed);
        if (!listed) {
            continue;
        }
        FitText(text, m_Players[static_cast<std::size_t>(index)]->GetName());
        // Exactly one visible box is checked, the selected one; none is checked when the selection
        // is scrolled off screen.
        box.SetChecked(index == m_Selected);
    }
    const bool none = m_Players.empty();
    SetGrayed(m_pScrollUp, none || m_Selected <= 0);
    SetGrayed(m_pScrollDown, none || m_Selected >= GetPlayerCount() - 1);
    SetGrayed(m_pDelete, m_Selected < 0);
    SetGrayed(m_pOk, m_Selected < 0);
    // Cancel is grayed for an empty list, which also blocks Escape and outside clicks.
    SetGrayed(m_pCancel, none);
    if (m_pSlider && !m_SliderDragging) {
        // The slider shows the selection as a fraction of the last index: with 5 players and
        // player 3 selected, it is at 0.75.
        const float value = GetPlayerCount() >= 2 && m_Selected > 0
                                ? static_cast<float>(m_Selected) / static_cast<float>(GetPlayerCount() - 1)
                                : 0.0f;
        m_pSlider->SetValue(value);
    }
}

void SelectPlayerScreen::OnSliderChange(bool dragging)
{
    // An empty list has no player for any position of the slider.
    if (m_Updating || m_Players.empty()) {
        return;
    }
    m_SliderDragging = dragging;
    const float value = m_pSlider->GetValue();
    // Rounds to the nearest index: with 5 players and a value of 0.6, 4 × 0.6 + 0.5 gives 2.9,
    // which becomes player 2.
    m_Selected = static_cast<int>(static_cast<float>(GetPlayerCount() - 1) * value + 0.5f);
    m_Selected = std::min(std::max(m_Selected, 0), GetPlayerCount() - 1);
    // These lines and ScrollToSelected bring the selection into view whether it moved up or down.
    if (m_Selected < m_FirstVisible) {
        m_FirstVisible = m_Selected;
    }
    ScrollToSelected();
    UpdateControls();
}

void SelectPlayerScreen::OnClick(const PointT<int> & windowPoint)
{
    const int line = LineAt(windowPoint);
    // A drag starts only when there are more players than lines, and only on a line inside the
    // list.
    if (GetPlayerCount() <= static_cast<int>(m_EntryCount) || line < 0 || line >= static_cast<int>(m_EntryCount)) {
        return;
    }
    m_TouchDragging = true;
    m_TouchLine = line;
}

void SelectPlayerScreen::OnRelease()
{
    m_TouchDragging = false;
}

void SelectPlayerScreen::OnMove(const PointT<int> & windowPoint)
{
    if (!m_TouchDragging) {
        return;
    }
    const int line = LineAt(windowPoint);
    if (line == m_TouchLine) {
        return;
    }
    // Dragging upwards reveals the later players.
    const int last = GetPlayerCount() - static_cast<int>(m_EntryCount);
    m_FirstVisible = std::min(std::max(m_FirstVisible + m_TouchLine - line, 0), last);
    m_TouchLine = line;
    UpdateControls();
}

int SelectPlayerScreen::LineAt(const PointT<int> & windowPoint) const
{
    const PointT<float> world = GetCoordConv().WindowToWorld(windowPoint);
    // Lines are counted down from the top of the first entry text, each one offset tall; a point
    // below the list gives an index past the end, which callers must check.
    const float top = m_EntryTexts.front()->GetText().GetPlacementRect(true).top;
    const float offset = world.y - top;
    if (offset < 0.0f) {
        return -1;
    }
    return static_cast<int>(offset / m_EntryOffset);
}

void SelectPlayerScreen::ScrollToSelected()
{
    // Scrolls down only; OnPrev and OnSliderChange handle a selection above the view.
    const int last = m_FirstVisible + static_cast<int>(m_EntryCount) - 1;
    if (m_Selected > last) {
        m_FirstVisible = m_Selected - static_cast<int>(m_EntryCount) + 1;
    }
}

bool SelectPlayerScreen::IsGrayedOrMissing(const RefCounterPtr<TButton> & button) const
{
    return !button || button->IsGrayed();
}

} // namespace zyn
