#pragma once

#include "engine/resources/players/Player.h"
#include "engine/runtime/Color.h"
#include "engine/runtime/XmlPath.h"
#include "engine/screens/TModalScreen.h"

#include <vector>

namespace zyn {

class ScreenManager;
class SettingsNode;
class TCheckBox;
class TSlider;
class TText;

// The standard popup that lists the player profiles (the default player never), marks the
// active one, and lets the player choose, delete or add one. The description's "Entry"
// check box and "Entry" text are the first entry line; "EntriesCount" copies stand below them,
// "OffsetEntries" apart. With a "NewPlayer" button the first line lists a player too, without
// one it opens the new-player popup. The popup answers ok when a player was made active.
class SelectPlayerScreen : public TModalScreen {
public:
    SelectPlayerScreen(ScreenManager & manager, ProgressInfo progress, const XmlPath & settingsPath);

    // The distance between a list's entry lines, "OffsetEntries", which the description must
    // hold (else it throws). Lines are counted by dividing by it, so 0 or less stands for the
    // default, as the data limits tell the game maker; the location list reads it alike.
    static float ReadEntryOffset(const SettingsNode & node);

    int GetSelectedIndex() const { return m_Selected; }
    int GetFirstVisibleIndex() const { return m_FirstVisible; }
    unsigned GetEntryCount() const { return m_EntryCount; }
    const std::vector<RefCounterPtr<Player>> & GetPlayers() const { return m_Players; }

    void Recreate(ProgressInfo progress) override;
    void CalcScene() override;
    void HandleOutsideMouseClick(const MouseInputButtonEvent & event) override;
    void OnKeyDown(KeyboardInput & input, e_Key key) override;
    void OnButtonClick(TButton & button) override;
    void OnCheckBoxChange(TCheckBox & checkBox) override;
    void OnSliderValueChange(TSlider & slider) override;
    void OnSliderStopDragging(TSlider & slider) override;
    void OnTouchesBegan(TouchInput & input, const std::vector<TouchInfo> & touches) override;
    void OnTouchesEnded(TouchInput & input, const std::vector<TouchInfo> & touches) override;
    void OnTouchesMoved(TouchInput & input, const std::vector<TouchInfo> & touches) override;

protected:
    void OnInitScreenLoop(bool continued) override;

private:
    void OnOK();
    void OnCancel();
    std::string ShownName(const std::string & name) const;
    void OnDelete();
    void OnPrev();
    void OnNext();
    void OnSelect(int line);
    void OnNewPlayer();
    void CreateExtraLines();
    void UpdateControls();
    void OnSliderChange(bool dragging);
    void OnClick(const PointT<int> & windowPoint);
    void OnRelease();
    void OnMove(const PointT<int> & windowPoint);
    // The entry line under the window point, counted from the first line's top.
    int LineAt(const PointT<int> & windowPoint) const;
    void ScrollToSelected();
    bool IsGrayedOrMissing(const RefCounterPtr<TButton> & button) const;
    int GetPlayerCount() const { return static_cast<int>(m_Players.size()); }

    ScreenManager & m_Manager;
    XmlPath m_SettingsPath;
    std::vector<RefCounterPtr<Player>> m_Players;
    int m_MaximumProfiles = 10;
    int m_Selected = -1;
    int m_FirstVisible = 0;
    unsigned m_EntryCount = 0;
    float m_EntryOffset = 0.0f;
    bool m_Updating = false;
    bool m_SliderDragging = false;
    bool m_TouchDragging = false;
    int m_TouchLine = 0;
    RefCounterPtr<TButton> m_pScrollUp;
    RefCounterPtr<TButton> m_pScrollDown;
    RefCounterPtr<TButton> m_pOk;
    RefCounterPtr<TButton> m_pCancel;
    RefCounterPtr<TButton> m_pDelete;
    RefCounterPtr<TButton> m_pNewPlayer;
    RefCounterPtr<TCheckBox> m_pNewPlayerCheckBox;
    RefCounterPtr<TText> m_pNewPlayerText;
    std::vector<RefCounterPtr<TCheckBox>> m_EntryCheckBoxes;
    std::vector<RefCounterPtr<TText>> m_EntryTexts;
    Color m_TextNormalColor;
    Color m_TextMouseOverColor;
    Color m_TextSelectedColor;
    RefCounterPtr<TSlider> m_pSlider;
};

} // namespace zyn
