#pragma once

#include "engine/graphics/view/RectPlacement.h"
#include "engine/runtime/Color.h"
#include "engine/runtime/XmlPath.h"
#include "engine/screens/TModalScreen.h"
#include "engine/shell/VideoMode.h"

#include <string>
#include <vector>

namespace zyn {

class ScreenManager;
class Sprite;
class TCheckBox;
class TPanel;
class TText;
class Texture;

// The texts of a video mode: "WIDTHxHEIGHT", and the aspect ratio "A:B" whose B of 3, 9 and
// 10 lies nearest a whole A (the first on a tie). A mode of all zeros gives two empty texts.
void CreateResolutionTexts(const VideoMode & mode, std::string & resolution, std::string & ratio);
// Shows the texts of a mode in two objects, or, without a ratio object, both in the first as
// "RESOLUTION  (RATIO)". Either may be null; a text is replaced only when it differs.
void ShowResolutionTexts(const VideoMode & mode, TText * resolution, TText * ratio);

namespace impl {

// The list of the window mode controller's design modes that opens under the settings'
// "Resolution" button: one row per mode, made at each loop start from the "Resolution"
// panel's "Dropdown" templates (a text, an optional "RatioDropdown" text and a check box)
// over a background of the row images "SOURCE_light" and "SOURCE_dark" in turn, the last
// row "SOURCE_bottom". Choosing a row answers ok; a release anywhere off the rows' check
// boxes, Escape, or Return without a row answers cancel.
class ResolutionDropdown : public TModalScreen, public PositionCensor {
public:
    ResolutionDropdown(ScreenManager & manager, ProgressInfo progress, const XmlPath & settingsPath);
    ~ResolutionDropdown() override;

    // The chosen row's mode, all zeros when none is chosen.
    VideoMode GetSelectedMode() const;
    int GetSelectedIndex() const { return m_Selected; }
    const std::vector<VideoMode> & GetModes() const { return m_Modes; }
    const std::vector<RefCounterPtr<TCheckBox>> & GetRowCheckBoxes() const { return m_RowCheckBoxes; }
    const std::vector<RefCounterPtr<TText>> & GetRowTexts() const { return m_RowTexts; }
    const std::vector<RefCounterPtr<TText>> & GetRowRatioTexts() const { return m_RowRatioTexts; }

    void Recreate(ProgressInfo progress) override;
    void CalcScene() override;
    void RenderScene() override;
    void OnKeyDown(KeyboardInput & input, e_Key key) override;
    void HandleOutsideMouseClick(const MouseInputButtonEvent & event) override;
    void OnMouseButtonUp(MouseInput & input, const MouseInputButtonEvent & event) override;
    void OnTouchesEnded(TouchInput & input, const std::vector<TouchInfo> & touches) override;
    void OnCheckBoxChange(TCheckBox & checkBox) override;
    // Row backgrounds are placed in the "Resolution" panel's rectangle.
    void AdjustPosition(e_RelPos xOrigin, e_RelPos yOrigin, PointT<float> & position) const override;

protected:
    void OnInitScreenLoop(bool continued) override;

private:
    void LoadRowImages(const SettingsNode & rowNode);
    void BuildRows();
    void ReleaseRows();
    Texture & RowImage(std::size_t row) const;
    void Select(int row);
    void RefreshRows();
    // A release at the window point off every row's check box ends the list.
    void CancelUnlessOnRow(const PointT<int> & windowPoint);
    int RowCount() const { return static_cast<int>(m_Modes.size()); }

    ScreenManager & m_Manager;
    XmlPath m_SettingsPath;
    bool m_Updating = false;
    RefCounterPtr<TPanel> m_pPanel;
    RefCounterPtr<TText> m_pTextTemplate;
    RefCounterPtr<TText> m_pRatioTemplate;
    RefCounterPtr<TCheckBox> m_pCheckBoxTemplate;
    bool m_TemplatesInList = true;
    std::vector<RefCounterPtr<TCheckBox>> m_RowCheckBoxes;
    std::vector<RefCounterPtr<TText>> m_RowTexts;
    std::vector<RefCounterPtr<TText>> m_RowRatioTexts;
    RefCounterPtr<Texture> m_pLight;
    RefCounterPtr<Texture> m_pDark;
    RefCounterPtr<Texture> m_pBottom;
    RectPlacement m_RowPlacement;
    std::vector<RefCounterPtr<Sprite>> m_RowBackgrounds;
    Color m_TextNormalColor;
    Color m_TextMouseOverColor;
    Color m_TextSelectedColor;
    std::vector<VideoMode> m_Modes;
    int m_Selected = -1;
};

} // namespace impl
} // namespace zyn
