#pragma once

#include "engine/graphics/drawables/DummyCapableGraphic.h"
#include "engine/graphics/drawables/FillRect.h"
#include "engine/tobjects/TControl.h"
#include "engine/tobjects/TControlListEventRelay.h"
#include "engine/tobjects/TObjectFactory.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TObjectListEventSink.h"
#include "engine/tobjects/TParentObjectLink.h"

namespace zyn {

// The container of a description ("TPanel"): an object list of its own, placed as one group,
// faded with one alpha, optionally over a plain background, optionally claiming the pointer
// over its rectangle. Its children take it as their parent, and their control events are
// fired again by the panel.
class TPanel : public TControl,
               public DummyCapableGraphic,
               public TControlListEventRelay,
               public TParentObjectLink,
               public TObjectListEventSink {
public:
    TPanel(Screen & screen, SettingsNode & node, ProgressInfo progress);
    ~TPanel() override;

    // The children follow language changes themselves.
    void UpdateLocalizedResources() override {}
    RefCounterPtr<TObject> Clone() const override;
    void Reset() override;
    void CalcScene(float dt) override;
    // The children at the global alpha times the panel's, above the panel in hit tests.
    void Render() override;
    Graphic * GetGraphic() const override { return const_cast<TPanel *>(this); }
    bool IsPanelObject() const override { return true; }

    RectT<float> GetPlacementRect(bool full) const override;
    // Terms 0 to 4 as stored; any other the product of the five.
    float GetAlpha(e_ValueTerm term) const override;
    // Stores the value capped at 1, and 0 when it is not above 0.
    void SetAlpha(float alpha, e_ValueTerm term) override;

    bool IsParentEnabled() const override { return IsEnabled(); }
    bool IsParentInteractive() const override { return IsMouseInteractive(); }
    void GetParentObjectRect(RectT<float> & rect) const override { rect = GetPlacementRect(true); }

    void OnObjectListAdd(TObjectList & list, const std::vector<RefCounterPtr<TObjectBase>> & added) override;
    void OnObjectListRelease(TObjectList & list, const std::vector<RefCounterPtr<TObjectBase>> & released) override;
    void OnMouseHitTest(MouseInput & input, MouseHitTestInfo * info) override;
    void OnTouchHitTest(TouchInput & input, MouseHitTestInfo * info) override;

    TObjectList & GetObjects() const { return *m_pObjects; }
    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }
    // Whether the window point lies on the enabled panel: left and top edges inclusive,
    // right and bottom exclusive.
    bool HitTest(const PointT<int> & point) const;

private:
    void RecordHit(MouseHitTestInfo * info) const;
    static void SetParentOf(const std::vector<RefCounterPtr<TObjectBase>> & objects, TParentObjectLink * parent);

    RefCounterPtr<TObjectList> m_pObjects;
    RefCounterPtr<FillRect> m_pBackground;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    float m_Alpha[c_ValueTermCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    bool m_ClickArea = false;
};

namespace impl {

class TPanelFactory : public TObjectFactory {
public:
    std::string GetTypeName() const override { return "TPanel"; }
    void Create(Screen & screen, SettingsNode & node, ProgressInfo progress,
                RefCounterPtr<TObjectBase> & out) const override;
};

} // namespace impl

} // namespace zyn
