#pragma once

#include "engine/graphics/view/RectPlacement.h"
#include "engine/resources/Locale.h"
#include "engine/tobjects/TObjectBase.h"

namespace zyn {

class Graphic;
class TParentObjectLink;

// The base of every visual object. Reads "Enabled" and "Optional"; measures its relative
// positions in its parent's rectangle, or its screen's when it has no parent; reloads its
// language-dependent resources when the language changes for good.
class TObject : public TObjectBase, public PositionCensor, public LocaleEventSink {
public:
    TObject(Screen & screen, SettingsNode & node);
    ~TObject() override;

    virtual void UpdateLocalizedResources() = 0;
    // A new object of the same type and settings.
    virtual RefCounterPtr<TObject> Clone() const = 0;
    virtual void Reset() {}
    virtual void CalcScene(float dt) = 0;
    virtual void Render() = 0;
    virtual Graphic * GetGraphic() const = 0;
    // Panel types answer true: the tutorial mode never disables them, only their controls.
    virtual bool IsPanelObject() const { return false; }

    void AdjustPosition(e_RelPos xOrigin, e_RelPos yOrigin, PointT<float> & position) const override;
    const PositionCensor * GetPositionCensor() const { return this; }
    void OnLanguageChange(Locale & locale, bool temporary) override;

    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    // The own flag, and the parent's when there is one.
    bool IsEnabled() const;
    void SetOptional(bool optional) { m_Optional = optional; }
    bool IsOptional() const { return m_Optional; }
    void SetParent(TParentObjectLink * parent) { m_pParent = parent; }
    TParentObjectLink * GetParent() const { return m_pParent; }

private:
    bool m_Enabled = true;
    bool m_Optional = false;
    TParentObjectLink * m_pParent = nullptr;
};

} // namespace zyn
