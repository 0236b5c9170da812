#pragma once

#include "engine/controls/TControlMask.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/runtime/RefCounter.h"
#include "engine/tobjects/TButtonEventSink.h"

#include <string>

namespace zyn {

class Screen;
class SettingsNode;
class TSound;

namespace impl {

// One look of a button-like control: a texture per state, the frame animation's speed and
// looping, whether normal and mouse-over looks cross-fade, and the look's own hit mask.
class TButtonTheme : public virtual RefCounter {
public:
    static constexpr float c_FadeDuration = 0.2f;

    TButtonTheme(Texture & normal, float frameRate, bool loop);
    ~TButtonTheme() override;

    // Missing state textures fall back: mouse-over to normal; pressed and disappearing to
    // mouse-over, then normal; grayed to normal.
    Texture * GetStateTexture(e_TButtonState state) const;
    Texture & GetNormalTexture() const { return *m_pNormal; }

    void SetMouseOverTexture(Texture * texture) { m_pMouseOver = texture; }
    void SetPressedTexture(Texture * texture) { m_pPressed = texture; }
    void SetGrayedTexture(Texture * texture) { m_pGrayed = texture; }
    void SetMask(TControlMask * mask) { m_pMask = mask; }
    TControlMask * GetMask() const { return m_pMask.Get(); }
    void SetFade(bool fade) { m_Fade = fade; }
    bool GetFade() const { return m_Fade; }
    float GetFrameRate() const { return m_FrameRate; }
    bool GetLoop() const { return m_Loop; }

private:
    RefCounterPtr<Texture> m_pNormal;
    RefCounterPtr<Texture> m_pMouseOver;
    RefCounterPtr<Texture> m_pPressed;
    RefCounterPtr<Texture> m_pGrayed;
    RefCounterPtr<TControlMask> m_pMask;
    float m_FrameRate;
    bool m_Loop;
    bool m_Fade = true;
};

} // namespace impl

// Reads a look from a control's node; a check box reads two, under the prefixes "_true" and
// "_false". Images are named by "Source{os}", the prefix and "_s", "_m", "_p", "_g" (or
// "_d"). Without "Source{os}" the look is an invisible hit area, which needs a mask; with
// neither, the node reports its missing "Source{os}".
RefCounterPtr<impl::TButtonTheme> LoadButtonTheme(const SettingsNode & node, const std::string & prefix,
                                                  Screen & screen);
// The hit mask of the prefixed "SourceMask{os}" ("rect:w, h" or a grey image, by default
// "Source{os}" + prefix + "_mask") at "MaskPosition{os}"; without such an image a rectangle
// of width x height, unless onlyWhenExplicit is set and no position was given. May be null.
RefCounterPtr<impl::TControlMask> LoadControlMask(int width, int height, const SettingsNode & node,
                                                  const std::string & prefix, bool onlyWhenExplicit);
// The unprefixed mask that a control falls back to, sized by the look's normal frame.
RefCounterPtr<impl::TControlMask> LoadCoreMask(const impl::TButtonTheme & theme, const SettingsNode & node);
// The children "SoundMouseover" and "SoundPressed", each null when absent.
void LoadButtonSounds(const SettingsNode & node, Screen & screen, RefCounterPtr<TSound> & mouseOver,
                      RefCounterPtr<TSound> & pressed);
// Whether the looks' images depend on the language, so that owners reload them.
bool IsLocalizedSource(const SettingsNode & node);

} // namespace zyn
