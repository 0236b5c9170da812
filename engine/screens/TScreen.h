#pragma once

#include "engine/graphics/view/RectPlacement.h"
#include "engine/runtime/Color.h"
#include "engine/screens/Screen.h"
#include "engine/screens/ScreenPositionCensor.h"
#include "engine/screens/TScreenSettings.h"
#include "engine/tobjects/TControlListEventSink.h"

#include <string>

namespace zyn {

class FillRect;
class ScreenStyler;
class TObjectList;

// A screen built from a "TScreen" or "TPopup" description: its objects, background, size,
// placement, projection, styler and transitions. It hears every control event of its
// objects through their control list; screen classes override the events they handle.
class TScreen : public Screen, public TControlListEventSink {
public:
    TScreen(GameContext & context, ProgressInfo progress, const TScreenSettings & settings);
    ~TScreen() override;

    // False for an opaque background over the whole window, else the "Transparent" value.
    bool IsTransparent() const override;
    // The screen's own projection, else the context's.
    WorldProjection & GetWorldProjection() const override;
    void Recreate(ProgressInfo progress) override;
    void CalcScene() override;
    void RenderScene() override;
    // The screen's size (the window's world size where negative) at its placement.
    void GetScreenRect(RectT<float> & rect) const override;

    TObjectList & GetObjects() const { return *m_pObjects; }
    SettingsNode & GetObjectNode() const { return m_Settings.Get(); }
    // The "Properties" child, or an empty node whose reads give their defaults.
    RefCounterPtr<SettingsNode> GetPropertiesNode() const;
    Color GetBackgroundColor() const;
    // All-zero removes the background.
    void SetBackgroundColor(const Color & color);
    // Null returns to the context's projection.
    void SetWorldProjection(WorldProjection * projection);
    const RectPlacement & Placement() const { return m_Placement; }
    RectPlacement & Placement() { return m_Placement; }
    // Negative values follow the window's world size; the styler, if any, lays out again.
    void SetScreenSize(float width, float height);
    void SetScreenStyler(RefCounterPtr<ScreenStyler> styler);

protected:
    const TScreenSettings & GetTScreenSettings() const { return m_Settings; }
    TScreenSettings CloneScreenSettings() const { return m_Settings.Clone(); }
    void OnScreenShow() override;
    void OnActivate() override;
    // The objects in list order, after the background; a screen that draws graphics of its
    // own between its objects overrides it.
    virtual void RenderObjects();

private:
    void LoadScreenStyler(const SettingsNode & node);
    void WriteLogLine(const char * what) const;

    TScreenSettings m_Settings;
    ScreenPositionCensor m_Censor;
    bool m_Transparent = true;
    RefCounterPtr<FillRect> m_pBackground;
    RefCounterPtr<TObjectList> m_pObjects;
    RefCounterPtr<WorldProjection> m_pProjection;
    RectPlacement m_Placement;
    float m_Width = -1.0f;
    float m_Height = -1.0f;
    RefCounterPtr<ScreenStyler> m_pStyler;
};

} // namespace zyn
