#pragma once

#include "engine/screens/CursorManager.h"
#include "engine/screens/Screen.h"
#include "engine/tobjects/FadingEffectList.h"

#include <string>

namespace zyn {

class TObject;
class TObjectList;
class Text;

namespace impl {

// The top layer of the screen manager: draws the game's own cursor (one of the cursor
// objects described under "framework/TCursor") above everything, or shows the window's system
// cursor when none is described, when the system cursor is chosen, or while the frame rate
// is low. It also shows the frame rate in debug mode and logs it every 10 seconds.
class CursorScreen : public Screen, public CursorManagerImpl {
public:
    static constexpr float c_FrameRateLogInterval = 10.0f;

    explicit CursorScreen(GameContext & context);
    ~CursorScreen() override;

    void ShowFrameRate();
    bool IsFrameRateShown() const { return static_cast<bool>(m_pFrameRateText); }
    // The frame rate and, below 1000, the calculation rate, with one decimal; empty without a
    // measured frame rate.
    static std::string FormatFrameRate(float frameRate, float calcRate);

    bool SetCursor(const std::string & name) override;
    std::string GetCursorName() const override { return m_RequestedName; }
    void SetSystemCursor(bool on) override;
    bool IsSystemCursor() const override { return m_SystemCursor; }
    void ShowCursor(bool show) override;
    bool IsCursorShown() const override { return m_Shown; }

    FadingEffectList & GetClickEffects() { return m_ClickEffects; }
    TObject * GetCursorObject() const { return m_pCursor.Get(); }

    void Recreate(ProgressInfo progress) override;
    void CalcScene() override;
    void RenderScene() override;

private:
    bool FindCursor(const std::string & name, RefCounterPtr<TObject> & out) const;
    void UpdateCursor();

    RefCounterPtr<TObjectList> m_pCursors;
    bool m_Dirty = true;
    std::string m_RequestedName;
    std::string m_CurrentName;
    RefCounterPtr<TObject> m_pCursor;
    RefCounterPtr<Text> m_pFrameRateText;
    bool m_SystemCursor = false;
    bool m_Shown = true;
    float m_FrameRateLogTimer = 0.0f;
    FadingEffectList m_ClickEffects;
};

} // namespace impl
} // namespace zyn
