#pragma once

#include "engine/screens/TModalScreen.h"

#include <string>
#include <vector>

namespace zyn {
class TCheckBox;
class TSlider;
class TText;
} // namespace zyn

namespace TarnelCore {

class GameState;

// The testers' popup "project/Popups/SelectLocation" that lists every location of the
// catalogue and answers ok with one picked. The description's "Entry" check box and text
// make the first row, "EntriesCount" copies stand "OffsetEntries" below each other. The
// list scrolls by the "ScrollUp" and "ScrollDown" buttons, the Up and Down keys, the
// "Slider" and finger drags; OK, Return or a second click on the selected row confirm.
class SelectLocationScreen : public zyn::TModalScreen {
public:
    static constexpr const char * c_Path = "project/Popups/SelectLocation";

    // Throws when the description, its "Entry" rows or its "OffsetEntries" is missing.
    SelectLocationScreen(zyn::GameContext & context, GameState & gameState, zyn::ProgressInfo progress);
    ~SelectLocationScreen() override;

    // The picked location's name, "" when none is picked.
    std::string GetSelectedLocation() const;
    int GetSelectedIndex() const { return m_Selected; }
    int GetFirstVisibleIndex() const { return m_FirstVisible; }
    unsigned GetRowCount() const { return m_RowCount; }

    void OnKeyDown(zyn::KeyboardInput & input, zyn::e_Key key) override;
    // A new picker with nothing picked.
    void Recreate(zyn::ProgressInfo progress) override;
    void HandleOutsideMouseClick(const zyn::MouseInputButtonEvent & event) override;
    void OnButtonClick(zyn::TButton & button) override;
    void OnCheckBoxChange(zyn::TCheckBox & checkBox) override;
    void OnSliderValueChange(zyn::TSlider & slider) override;
    void OnSliderStopDragging(zyn::TSlider & slider) override;
    void OnTouchesBegan(zyn::TouchInput & input, const std::vector<zyn::TouchInfo> & touches) override;
    void OnTouchesEnded(zyn::TouchInput & input, const std::vector<zyn::TouchInfo> & touches) override;
    void OnTouchesMoved(zyn::TouchInput & input, const std::vector<zyn::TouchInfo> & touches) override;

private:
    void CreateRows();
    void Refresh();
    void Confirm();
    void Cancel();
    void MoveUp();
    void MoveDown();
    void SelectRow(unsigned row);
    void FollowSlider(bool dragging);
    // Moves the visible rows just enough to show the selected name.
    void ShowSelected();
    // The row under a window point, counted from the first row's top; may lie outside.
    int RowAt(const zyn::PointT<int> & windowPoint) const;
    int NameCount() const { return static_cast<int>(m_Names.size()); }
    static bool IsUsable(const zyn::RefCounterPtr<zyn::TButton> & button);

    zyn::RefCounterPtr<GameState> m_pGameState;
    std::vector<std::string> m_Names;
    int m_Selected = -1;
    int m_FirstVisible = 0;
    unsigned m_RowCount = 0;
    float m_RowSpacing = 0.0f;
    bool m_Refreshing = false;
    bool m_SliderDragging = false;
    bool m_FingerDragging = false;
    int m_DraggedRow = 0;
    zyn::RefCounterPtr<zyn::TButton> m_pScrollUp;
    zyn::RefCounterPtr<zyn::TButton> m_pScrollDown;
    zyn::RefCounterPtr<zyn::TButton> m_pOk;
    zyn::RefCounterPtr<zyn::TButton> m_pCancel;
    std::vector<zyn::RefCounterPtr<zyn::TCheckBox>> m_RowBoxes;
    std::vector<zyn::RefCounterPtr<zyn::TText>> m_RowTexts;
    zyn::RefCounterPtr<zyn::TSlider> m_pSlider;
};

} // namespace TarnelCore
