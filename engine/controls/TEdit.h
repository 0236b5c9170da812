#pragma once

#include "engine/graphics/fonts/Text.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/tobjects/TControl.h"
#include "engine/tobjects/TEditEventSink.h"
#include "engine/tobjects/TObjectFactory.h"

#include <string>

namespace zyn {

// One line of typed text in a bitmap font. It takes characters while it holds its screen's
// keyboard focus (a click or tap inside the text gives it), filters them by its allowed or
// forbidden characters, refuses those that would make the text wider than the field, and
// draws a blinking caret. A character that the font has no glyph for is kept as typed (a
// player's name keeps every letter) and shown as the font's stand-in.
class TEdit : public TControl, public EventSourceT<TEditEventSink> {
public:
    TEdit(Screen & screen, SettingsNode & node);
    ~TEdit() override;

    // Shows the text with the caret at its end; no filter applies and nothing is signalled.
    void SetText(const std::string & utf8);
    std::string GetText() const;
    // Shows a suggested text that the first typed character, Backspace or Delete replaces as a
    // whole, as long as the player has not moved the caret into it.
    void SetPresetText(const std::string & utf8);
    bool IsPresetText() const { return m_Preset; }
    void SetWidth(float width) { m_Width = width; }
    float GetWidth() const { return m_Width; }
    void SetHeight(float height) { m_Height = height; }
    float GetHeight() const { return m_Height; }
    void SetAllowedCharacters(const std::u16string & characters) { m_Allowed = characters; }
    void SetIgnoreCharacters(const std::u16string & characters) { m_Forbidden = characters; }
    bool GetCapitalizeFirstLetter() const { return m_CapitalizeFirstLetter; }
    // In UTF-16 units of the text; always between two characters.
    unsigned GetCaretIndex() const { return m_CaretIndex; }
    Text & GetTextObject() const { return *m_pText; }

    void UpdateLocalizedResources() override;
    RefCounterPtr<TObject> Clone() const override;
    // Places the caret and blinks it while the edit holds the focus.
    void CalcScene(float dt) override;
    void Render() override;
    Graphic * GetGraphic() const override { return m_pText.Get(); }

    void OnKeyDown(KeyboardInput & keyboard, e_Key key) override;
    void OnInputText(KeyboardInput & keyboard, char16_t c) override;
    void OnMouseButtonUp(MouseInput & mouse, const MouseInputButtonEvent & event) override;
    void OnTouchesEnded(TouchInput & touch, const std::vector<TouchInfo> & touches) override;

private:
    RefCounterPtr<BitmapFont> LoadFont() const;
    // character: one code point, one or two units.
    bool IsAccepted(const std::u16string & character) const;
    void InsertCharacter(std::u16string character);
    // How many characters (code points) the first units of the text hold: what the text's
    // measures count in.
    int CharactersBefore(std::size_t units) const;
    void ShowContent();
    void SignalChange();
    // Empties a preset text that input is about to replace; answers whether it did.
    bool DropPreset();
    // A click or tap at the window point: the first takes the focus, later ones move the caret.
    void HandlePointerUp(const PointT<int> & windowPoint);
    void UpdateInputPosition(const PointT<float> & world);

    RefCounterPtr<Text> m_pText;
    RefCounterPtr<Sprite> m_pCaret;
    unsigned m_CaretIndex = 0;
    bool m_Preset = false;
    float m_BlinkTimer = 0.0f;
    bool m_SoundActive = false;
    bool m_SoundPending = false;
    std::string m_SoundName;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    bool m_CapitalizeFirstLetter = false;
    // UTF-16, never half a surrogate pair.
    std::u16string m_Content;
    // The first half of a surrogate pair typed, until its second comes.
    char16_t m_PendingHigh = 0;
    std::u16string m_Forbidden;
    std::u16string m_Allowed;
};

// Expands a character list ("a..z0..9_"): two points between two bytes stand for every byte
// from the first to the second; the result is decoded from UTF-8.
std::u16string ExpandCharacterList(const std::string & list);

namespace impl {

class TEditFactory : public TObjectFactory {
public:
    std::string GetTypeName() const override { return "TEdit"; }
    void Create(Screen & screen, SettingsNode & node, ProgressInfo progress,
                RefCounterPtr<TObjectBase> & out) const override;
};

} // namespace impl
} // namespace zyn
