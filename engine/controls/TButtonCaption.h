#pragma once

#include "engine/controls/TButtonAnimation.h"
#include "engine/graphics/drawables/FillRect.h"
#include "engine/graphics/fonts/BitmapFont.h"
#include "engine/tobjects/TText.h"

namespace zyn {

class TParentObjectLink;

namespace impl {

// The text on a push button: its position and font follow the button state, it fades with
// the button's look (a snapshot of the old caption fades out while the look cross-fades), and
// it may be underlined like a hyperlink.
class TButtonCaption : public virtual RefCounter {
public:
    // The caption node describes a TText whose parent is the button; the normal frame's size
    // limits it.
    TButtonCaption(Screen & screen, SettingsNode & node, TParentObjectLink & button, const PointT<float> & frameSize);
    ~TButtonCaption() override;

    TText & GetText() const { return *m_pCaption; }
    // Ignored for Disappearing and for a null font.
    void SetStateFont(e_TButtonState state, BitmapFont * font);
    // Gives the caption the state's placement and font and the look's alpha; with crossFade
    // and a look that fades, a snapshot of the caption as it is fades out.
    void Update(const TButtonAnimation & animation, bool crossFade);
    void CalcScene(const TButtonAnimation & animation, float dt);
    void Render();
    void UpdateLocalizedResources();

private:
    void LoadFonts();
    void ApplyState(e_TButtonState state);
    void ApplyAlpha(const TButtonAnimation & animation);

    RefCounterPtr<SettingsNode> m_pNode;
    TParentObjectLink * m_pButton;
    PointT<float> m_FrameSize;
    RefCounterPtr<TText> m_pCaption;
    RefCounterPtr<TText> m_pPrevious;
    // Indexed normal, mouse-over, pressed, grayed.
    RectPlacement m_Placements[4];
    RefCounterPtr<BitmapFont> m_Fonts[4];
    RefCounterPtr<FillRect> m_pUnderline;
};

} // namespace impl
} // namespace zyn
