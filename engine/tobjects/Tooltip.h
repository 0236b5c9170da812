#pragma once

#include "engine/runtime/Point.h"
#include "engine/runtime/RefCounter.h"
#include "engine/screens/ScreenEventSink.h"

#include <string>

namespace zyn {

class TPanel;
class TScreen;
class TSpriteBase;
class TText;

// A small panel with a header, a text and border pictures, shown next to the mouse (or at
// a given point) after a delay and faded in; it is sized to its texts every frame and kept
// inside the screen. Its description is a panel with the objects "Text", "Body", "Right",
// "Bottom", "Corner" and, optionally, "Header"; without a complete one the tooltip does
// nothing. The owner shows it while the mouse rests on something and draws it.
class Tooltip : public ScreenEventSink {
public:
    // name: the settings path of the description; empty: the child "Tooltip" of the
    // screen's own description.
    Tooltip(TScreen & screen, const std::string & name);
    // Shares the panel and its objects.
    Tooltip(const Tooltip & other);
    Tooltip & operator=(const Tooltip &) = delete;
    ~Tooltip() override;

    // Starts the delay again for other texts; nothing while another tooltip is shown. Both
    // texts empty hide the tooltip. Without a header object the text shows alone; without a
    // header the header object shows the text.
    void ShowTooltip(const std::string & text, const std::string & header);
    void HideTooltip();
    bool IsTooltipShown() const;
    // World coordinates; (0, 0) anchors the tooltip at the mouse.
    void SetTooltipPos(const PointT<float> & position) { m_Position = position; }
    // The point of the panel, as fractions of its size, that lies at the anchor.
    void SetTooltipBindPos(const PointT<float> & binding);
    void AllowOffScreen(bool allow) { m_AllowOffScreen = allow; }
    // Draws nothing while hidden or waiting.
    void Render();

    void OnScreenDeactivate(Screen &) override { HideTooltip(); }
    void OnScreenCalcScene(Screen & screen, float dt) override;

    TPanel * GetPanel() const { return m_pPanel.Get(); }

private:
    void Load(const std::string & name);
    // Puts the texts into the objects.
    void ShowTexts(const std::string & text, const std::string & header);
    // The size of the text area, from the texts' positions and measured sizes.
    PointT<float> MeasureTexts() const;
    // Moves the panel rectangle of that size so that the binding point lies at the anchor,
    // inside the screen unless that is allowed; answers its top-left corner.
    PointT<float> PlacePanel(const PointT<float> & size) const;
    void LayOutPieces(const PointT<float> & textArea);

    TScreen & m_Screen;
    RefCounterPtr<TPanel> m_pPanel;
    RefCounterPtr<TText> m_pText;
    RefCounterPtr<TText> m_pHeader;
    RefCounterPtr<TSpriteBase> m_pBody;
    RefCounterPtr<TSpriteBase> m_pRight;
    RefCounterPtr<TSpriteBase> m_pBottom;
    RefCounterPtr<TSpriteBase> m_pCorner;
    PointT<float> m_Position;
    PointT<float> m_Binding;
    std::string m_CurrentText;
    std::string m_CurrentHeader;
    float m_FadeInTime = 0.0f;
    float m_ShowDelay = 0.0f;
    float m_DelayTimer = 0.0f;
    bool m_AllowOffScreen = false;
};

} // namespace zyn
