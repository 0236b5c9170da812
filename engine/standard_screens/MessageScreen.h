#pragma once

#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/sprites/TiledSprite.h"
#include "engine/screens/MessageDefinition.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/screens/TModalScreen.h"

#include <string>
#include <vector>

namespace zyn {

class TButton;
class TText;

// The engine's message box: a modal popup with an optional header, the message text ("Message",
// required), an optional picture and the answer buttons "OK", "Yes", "No" and "Cancel", sized to
// its content but never beyond its description's size, with optional top and bottom
// backgrounds ("SourceTop", "SourceBottom"). The standard one serves as the prototype of the
// messages the screen manager shows: each message is a new instance of its description.
//
// Click flags: bit 1 passes clicks inside the message to HandleInsideMouseClick, bit 2 lets
// an outside click close a popup that closes on outside clicks.
class MessageScreen : public TModalScreen {
public:
    static constexpr int c_InsideClicks = 1;
    static constexpr int c_OutsideClicks = 2;

    MessageScreen(GameContext & context, ProgressInfo progress, const XmlPath & path,
                  SettingsNodePreprocessor * preprocessor = nullptr);

    // A new message popup from this one's description, showing the definition.
    RefCounterPtr<MessageScreen> CreateInstance(const MessageDefinition & definition, int clickFlags) const;

    const MessageDefinition & GetMessage() const { return m_Message; }
    int GetClickFlags() const { return m_ClickFlags; }
    // Either may come back empty.
    void GetBackground(RefCounterPtr<SpriteBase> & top, RefCounterPtr<SpriteBase> & bottom) const;

    // An instance is rebuilt from its rebuilt prototype.
    void Recreate(ProgressInfo progress) override;
    // Starts the sound of a new message once, on the first frame after it was set.
    void CalcScene() override;
    void RenderScene() override;
    // Escape answers cancel, else no; Return answers ok, else yes, but not with Alt held.
    // Only buttons that are shown and not grayed answer.
    void OnKeyDown(KeyboardInput & input, e_Key key) override;
    void HandleOutsideMouseClick(const MouseInputButtonEvent & event) override;
    void OnMouseButtonUp(MouseInput & input, const MouseInputButtonEvent & event) override;
    void OnMouseHitTest(MouseInput & input, MouseHitTestInfo * info) override;
    void OnTouchesEnded(TouchInput & input, const std::vector<TouchInfo> & touches) override;
    void OnTouchHitTest(TouchInput & input, MouseHitTestInfo * info) override;
    void OnButtonClick(TButton & button) override;

protected:
    MessageScreen(const MessageScreen * prototype, GameContext & context, ProgressInfo progress,
                  const TScreenSettings & settings);

    // Shows the definition: texts, picture, buttons and the layout; its sound is due.
    void SetMessage(const MessageDefinition & definition, int clickFlags);
    // A click inside the message while click flag 1 is set.
    virtual void HandleInsideMouseClick(const MouseInputButtonEvent &) {}

    // Null when the description has no header.
    TText * GetHeaderText() const { return m_pHeader.Get(); }
    TText & GetMessageText() const { return *m_pMessage; }
    // Whether a window point lies on the popup: on its hit rectangle.
    bool HitTest(const PointT<int> & windowPoint) const;
    // The part of the popup that answers the pointer, in its world: the whole screen
    // rectangle here.
    virtual RectT<float> GetHitRect() const;

private:
    // An answer button of the description; inRow when the description gives it no position.
    struct AnswerButton {
        e_MessageButton which;
        RefCounterPtr<TButton> button;
        bool inRow;
    };

    void Construct();
    void LoadBackground(const XmlPath & key, RefCounterPtr<TiledSprite> & out) const;
    void InitButtons(const std::vector<e_MessageButton> & buttons);
    static std::string GetButtonName(e_MessageButton button);
    // Shown and not grayed.
    bool IsButtonUsable(e_MessageButton button) const;
    const AnswerButton * FindAnswer(e_MessageButton button) const;
    float CalcButtonsHeight() const;
    void SetPositions();
    void SetButtonPositions(float y);
    // With click flag 1, a point on the popup is claimed at the message text's depth.
    void ClaimHit(MouseHitTestInfo & info) const;
    bool IsMessageHit(const MouseHitTestInfo & info) const;
    // The popup's rectangle at the size its description gives.
    RectT<float> GetConfiguredRect() const;

    ScreenRefCounterPtr<MessageScreen> m_pPrototype;
    MessageDefinition m_Message;
    RefCounterPtr<TText> m_pHeader;
    RefCounterPtr<TText> m_pMessage;
    int m_ClickFlags = c_OutsideClicks;
    float m_OffsetImage = 10.0f;
    float m_OffsetButton = 10.0f;
    float m_OffsetBottom = 10.0f;
    float m_ButtonsHeight = 0.0f;
    float m_DistanceButton = 10.0f;
    float m_ConfiguredWidth = -1.0f;
    float m_ConfiguredHeight = -1.0f;
    RefCounterPtr<TiledSprite> m_pTop;
    RefCounterPtr<TiledSprite> m_pBottom;
    RefCounterPtr<Sprite> m_pImage;
    std::vector<AnswerButton> m_Answers;
    // The enabled answer buttons that the row places, in the definition's order.
    std::vector<RefCounterPtr<TButton>> m_Row;
    std::string m_PendingSound;
};

} // namespace zyn
