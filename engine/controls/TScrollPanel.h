#pragma once

#include "engine/graphics/view/WorldProjection.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/tobjects/TPanel.h"

namespace zyn {

// A panel whose content rolls vertically through its rectangle by itself, like a credits
// roll, drawn clipped to the rectangle; it starts again once the content has passed through
// and whenever the screen is activated or deactivated. It can stack its children one below
// another. With a speed of 0 it is a plain panel.
class TScrollPanel : public TPanel, public ScreenEventSink {
public:
    TScrollPanel(Screen & screen, SettingsNode & node);
    ~TScrollPanel() override;

    // Stacks the children; a gap above -1000 replaces the configured one first. The scroll
    // bounds stay as they were computed at construction.
    void ArrangeObjects(float gap);
    float GetContentHeight() const { return m_ContentHeight; }
    float GetStartOffset() const { return m_StartOffset; }
    float GetOffset() const { return m_Offset; }

    RefCounterPtr<TObject> Clone() const override;
    void CalcScene(float dt) override;
    void Render() override;
    // The panel's rectangle moved by the scroll offset; children placed in it follow.
    RectT<float> GetPlacementRect(bool full) const override;

    void OnScreenActivate(Screen &) override { StartScroll(); }
    void OnScreenDeactivate(Screen &) override { StartScroll(); }

private:
    float ArrangeObjects(TPanel & panel);
    void CalcScrollParams();
    static void CalcScrollBounds(const TPanel & panel, float & top, float & bottom, bool & found);
    void StartScroll() { m_Offset = m_StartOffset; }
    bool IsScrollLoopFinished() const;
    // Shows the panel's rectangle at its place on the screen and nothing outside it.
    WorldProjection & GetProjection();

    float m_ContentHeight = 0.0f;
    float m_StartOffset = 0.0f;
    float m_Offset = 0.0f;
    float m_ScrollSpeed = 0.0f;
    float m_ObjectsAutoOffset = 10.0f;
    RefCounterPtr<WorldProjection> m_pProjection;
};

namespace impl {

class TScrollPanelFactory : public TObjectFactory {
public:
    std::string GetTypeName() const override { return "TScrollPanel"; }
    void Create(Screen & screen, SettingsNode & node, ProgressInfo progress,
                RefCounterPtr<TObjectBase> & out) const override;
};

} // namespace impl
} // namespace zyn
