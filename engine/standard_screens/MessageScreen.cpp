/*
 * Lays out and runs a modal message popup, with optional header, message text, picture, answer
 * buttons and top and bottom backgrounds. The screen built from the description acts as a
 * prototype, and CreateInstance clones its settings into a new screen. SetMessage then fills that
 * screen and lays it out in order: texts, enabled buttons, row height, positions. Positions are
 * stacked downward from the message text, and the popup is sized to the stack but capped by the
 * description's size. Keys, button clicks and pointer hits end the modal loop with the answer
 * matching a usable button, and the click flags gate inside and outside clicks.
 */
#include "engine/standard_screens/MessageScreen.h"

#include "engine/controls/TButton.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/sprites/ImageTilesLoaderFromCache.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/resources/ResourceLocator.h"
#include "engine/screens/GameContext.h"
#include "engine/sound/GameSound.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"

#include <algorithm>
#include <cmath>

namespace zyn {
namespace {

// Width and height of each tile of the top and bottom background sprites.
const int c_BackgroundTileSize = 1024;
// The order here is both the order of m_Answers and the order in which clicked button names are
// matched.
const e_MessageButton c_AnswerButtons[] = {e_MessageButton::Ok, e_MessageButton::Yes, e_MessageButton::No,
                                           e_MessageButton::Cancel};

// The world point that the origins name for a placement under the censor.
PointT<float> OriginPoint(const PositionCensor * censor, e_RelPos xOrigin, e_RelPos yOrigin)
{
    // Starts at zero so that the censor's adjustment alone gives the origin's offset; with no
    // censor the result stays (0, 0).
    PointT<float> point(0.0f, 0.0f);
    if (censor) {
        censor->AdjustPosition(xOrigin, yOrigin, point);
    }
    return point;
}

// Hangs the graphic from the top of the censor's rectangle, measured from the x origin.
void PlaceFromTop(Graphic & graphic, e_RelPos xOrigin, float centerX, const PointT<float> & position,
                  const PositionCensor * censor)
{
    // The y origin is always Top, so the position's y is a distance down from the top of the
    // censor's rectangle, and the centre's y of 0 hangs the graphic by its top edge.
    RectPlacement & placement = graphic.Placement();
    placement.SetPositionOrigin(RelPosOrigin(xOrigin, e_RelPos::Top));
    placement.SetCenter(centerX, 0.0f);
    placement.SetPosition(position, e_ValueTerm::Term0);
    placement.SetPositionCensor(censor);
}

// Kept through language changes: the text is the message's, not the description's.
void ShowText(TText & object, const std::string & text)
{
    object.GetText().SetText(text, false);
    object.SetDetachedFromXml(true);
}

} // namespace

MessageScreen::MessageScreen(GameContext & context, ProgressInfo progress, const XmlPath & path,
                             SettingsNodePreprocessor * preprocessor)
    : TModalScreen(context, progress, TScreenSettings(path, e_TScreenType::Popup, preprocessor))
{
    // No prototype here: this screen is itself the prototype, and Recreate rebuilds it from its
    // own settings.
    Construct();
}

MessageScreen::MessageScreen(const MessageScreen * prototype, GameContext & context, ProgressInfo progress,
                             const TScreenSettings & settings)
    : TModalScreen(context, progress, settings), m_pPrototype(const_cast<MessageScreen *>(prototype))
{
    // The prototype is kept so that Recreate can rebuild this instance from a rebuilt prototype.
    Construct();
}

void MessageScreen::Construct()
{
    const TObjectList & objects = GetObjects();
    // The header is optional (last argument false), while the message text is required (true).
    objects.GetTypedObject("Header", m_pHeader, false);
    objects.GetTypedObject("Message", m_pMessage, true);
    const SettingsNode & node = GetObjectNode();
    LoadBackground("SourceTop", m_pTop);
    LoadBackground("SourceBottom", m_pBottom);
    // All four spacings default to 10 units when the description leaves them out.
    m_OffsetImage = node.GetFloat("OffsetImage", 10.0f);
    m_OffsetButton = node.GetFloat("OffsetButton", 10.0f);
    m_OffsetBottom = node.GetFloat("OffsetBottom", 10.0f);
    m_DistanceButton = node.GetFloat("DistanceButton", 10.0f);
    // The size the description gives caps every layout, also of later messages shown here.
    m_ConfiguredWidth = node.GetFloat("Width{os}", -1.0f);
    // -1 marks "not given"; GetConfiguredRect then falls back to the projected world rectangle's
    // size.
    m_ConfiguredHeight = node.GetFloat("Height{os}", -1.0f);
    for (const e_MessageButton which : c_AnswerButtons) {
        RefCounterPtr<TButton> button;
        // Answer buttons that the description lacks are left out of m_Answers, so a definition
        // asking for them simply gets no button.
        if (!objects.GetTypedObject(GetButtonName(which), button, false)) {
            continue;
        }
        // Decided once: the row moves the buttons it places.
        const bool inRow = button->GetGraphic()->Placement().GetPosition(false) == PointT<float>(0.0f, 0.0f);
        m_Answers.push_back(AnswerButton{which, button, inRow});
    }
}

void MessageScreen::LoadBackground(const XmlPath & key, RefCounterPtr<TiledSprite> & out) const
{
    const std::string source = GetObjectNode().GetString(key, std::string());
    // With no source, out is left as it was, so the background stays null and layout and rendering
    // skip it.
    if (source.empty()) {
        return;
    }
    const RefCounterPtr<ImageTilesLoader> loader(
        new ImageTilesLoaderFromCache(GetGraphicFactory(), ResourceLocator(source), nullptr));
    out = new TiledSprite(GetRenderer(), *loader, 0, c_BackgroundTileSize, c_BackgroundTileSize, false);
}

RefCounterPtr<MessageScreen> MessageScreen::CreateInstance(const MessageDefinition & definition, int clickFlags) const
{
    const RefCounterPtr<MessageScreen> instance(
        new MessageScreen(this, GetContext(), ProgressInfo::NoProgress(), CloneScreenSettings()));
    instance->SetMessage(definition, clickFlags);
    return instance;
}

void MessageScreen::GetBackground(RefCounterPtr<SpriteBase> & top, RefCounterPtr<SpriteBase> & bottom) const
{
    top = m_pTop.Get();
    bottom = m_pBottom.Get();
}

void MessageScreen::SetMessage(const MessageDefinition & definition, int clickFlags)
{
    // The definition is stored so that Recreate can show the same message again on the
    // replacement.
    m_Message = definition;
    m_ClickFlags = clickFlags;
    if (m_pHeader) {
        ShowText(*m_pHeader, definition.header);
    }
    ShowText(*m_pMessage, definition.message);
    // The picture is taken from the definition as it is; a null picture skips the image band in
    // SetPositions.
    m_pImage = definition.image;
    m_PendingSound = definition.sound;
    // The order matters: the row height depends on the buttons InitButtons puts in m_Row, and
    // SetPositions depends on that height.
    InitButtons(definition.buttons);
    m_ButtonsHeight = CalcButtonsHeight();
    SetPositions();
}

std::string MessageScreen::GetButtonName(e_MessageButton button)
{
    switch (button) {
    // These strings are the object names looked up in the description and compared with clicked
    // buttons' names.
    case e_MessageButton::Ok: return "OK";
    case e_MessageButton::Yes: return "Yes";
    case e_MessageButton::No: return "No";
    case e_MessageButton::Cancel: return "Cancel";
    }
    // Reached only by a value outside the four cases; the empty name then matches no object.
    return std::string();
}

const MessageScreen::AnswerButton * MessageScreen::FindAnswer(e_MessageButton which) const
{
    // Linear search over at most four entries; the first entry with a matching kind is returned.
    for (const AnswerButton & answer : m_Answers) {
        if (answer.which == which) {
            return &answer;
        }
    }
    return nullptr;
}

void MessageScreen::InitButtons(const std::vector<e_MessageButton> & buttons)
{
    // The row is rebuilt from scratch for each message, so buttons of an earlier message never
    // stay placed.
    m_Row.clear();
    for (const AnswerButton & answer : m_Answers) {
        // Every known button is disabled first, so only those the definition lists end up enabled.
        answer.button->SetEnabled(false);
    }
    for (const e_MessageButton which : buttons) {
        const AnswerButton * answer = FindAnswer(which);
        // A listed answer the description has no button for is skipped silently.
        if (!answer) {
            continue;
        }
        answer->button->SetEnabled(true);
        // A button listed twice is still one button of the row.
        if (answer->inRow && std::find(m_Row.begin(), m_Row.end(), answer->button) == m_Row.end()) {
            m_Row.push_back(answer->button);
        }
    }
}

bool MessageScreen::IsButtonUsable(e_MessageButton which) const
{
    const AnswerButton * answer = FindAnswer(which);
    // A missing answer counts as unusable, as does one that is disabled or grayed.
    return answer && answer->button->IsEnabled() && !answer->button->IsGrayed();
}

float MessageScreen::CalcButtonsHeight() const
{
    float height = 0.0f;
    // The band is as tall as the tallest row button; with an empty row it is 0 and SetPositions
    // leaves out the button band.
    for (const RefCounterPtr<TButton> & button : m_Row) {
        height = std::max(height, button->GetHeight());
    }
    return height;
}

void MessageScreen::SetPositions()
{
    // The message text's censor serves as the frame for every placement here, so all parts share
    // one coordinate space.
    Text & text = m_pMessage->GetText();
    const PositionCensor * censor = text.Placement().GetPositionCensor();
    if (m_pTop) {
        PlaceFromTop(*m_pTop, e_RelPos::CenterHorizontal, 0.5f, PointT<float>(0.0f, 0.0f), censor);
    }
    // Resizing the text to its measured height makes its placement rectangle end where the text
    // really ends.
    text.SetPlacementSize(text.GetWidth(), text.GetMeasuredHeight());
    // Heights are measured from the popup's top, which moves when the popup is resized.
    const RectT<float> textRect = text.GetPlacementRect(true);
    // y is the distance from the popup's top to the text's bottom. Example: text top 40 below the
    // popup top, measured height 100, gives y = 140.
    float y = textRect.top - OriginPoint(censor, e_RelPos::Absolute, e_RelPos::Top).y + text.GetMeasuredHeight();
    if (m_pImage) {
        const e_RelPos xOrigin = text.Placement().GetPositionOrigin().x;
        // The text's centre as an offset from its own x origin, so the picture is centred under
        // the text whatever that origin is.
        const float x = textRect.GetCenter().x - OriginPoint(censor, xOrigin, e_RelPos::Absolute).x;
        PlaceFromTop(*m_pImage, xOrigin, 0.5f, PointT<float>(x, y + m_OffsetImage), censor);
        // Continuing the example: OffsetImage 10 and a 50-high picture place it at 150 and move y
        // to 200.
        y += m_OffsetImage + static_cast<float>(m_pImage->GetHeight());
    }
    if (m_ButtonsHeight > 0.0f) {
        SetButtonPositions(y + m_OffsetButton);
        // With buttons 30 high and OffsetButton 10, the row goes at 210 and y becomes 240.
        y += m_OffsetButton + m_ButtonsHeight;
    }
    // OffsetBottom 10 gives 250, where the bottom background starts.
    y += m_OffsetBottom;
    if (m_pBottom) {
        PlaceFromTop(*m_pBottom, e_RelPos::CenterHorizontal, 0.5f, PointT<float>(0.0f, y), censor);
    }
    const RectT<float> configured = GetConfiguredRect();
    // Without a top background the width is the configured one; with it, the top image's width is
    // used.
    float width = configured.GetWidth();
    if (m_pTop) {
        width = static_cast<float>(m_pTop->GetWidth());
        // The top background is clipped to the content height (ceil(250) = 250 rows in the
        // example), so it does not reach under the bottom background.
        m_pTop->SetClipRect(RectT<int>(0, 0, m_pTop->GetWidth(), static_cast<int>(std::ceil(y))));
    }
    if (m_pBottom) {
        // A 60-high bottom background gives a total height of 310 in the example.
        y += static_cast<float>(m_pBottom->GetHeight());
    }
    // Both dimensions are capped by the configured rectangle; the content never makes the popup
    // larger than that.
    SetScreenSize(std::min(width, configured.GetWidth()), std::min(y, configured.GetHeight()));
}

void MessageScreen::SetButtonPositions(float y)
{
    // Only called with a positive row height, so m_Row holds at least one button here.
    float total = 0.0f;
    for (const RefCounterPtr<TButton> & button : m_Row) {
        total += button->GetWidth();
    }
    total += m_DistanceButton * static_cast<float>(m_Row.size() - 1);
    // Starts half the row's width left of the horizontal centre. Example: two 100-wide buttons
    // with DistanceButton 10 give a total of 210, so x = -105, then 5.
    float x = -total / 2.0f;
    for (const RefCounterPtr<TButton> & button : m_Row) {
        RectPlacement & placement = button->GetGraphic()->Placement();
        placement.SetPositionOrigin(RelPosOrigin(e_RelPos::CenterHorizontal, e_RelPos::Top));
        placement.SetCenter(0.0f, 0.0f);
        // Term0 is the position term set everywhere in this file; the y is the band's distance
        // from the popup's top.
        placement.SetPosition(x, y, e_ValueTerm::Term0);
        x += button->GetWidth() + m_DistanceButton;
    }
}

RectT<float> MessageScreen::GetConfiguredRect() const
{
    RectT<float> world;
    GetProjectedRect(world);
    // A negative configured size falls back to the projected world size, which leaves that
    // dimension effectively uncapped.
    const float width = m_ConfiguredWidth < 0.0f ? world.GetWidth() : m_ConfiguredWidth;
    const float height = m_ConfiguredHeight < 0.0f ? world.GetHeight() : m_ConfiguredHeight;
    return RectT<float>(0.0f, 0.0f, width, height);
}

void MessageScreen::Recreate(ProgressInfo progress)
{
    if (m_pPrototype) {
        // The prototype's holders, this screen's pointer among them, move to its replacement.
        m_pPrototype->Recreate(progress);
        // The replacement is created from the rebuilt prototype with the same message; its click
        // flags are c_OutsideClicks, not m_ClickFlags.
        const RefCounterPtr<MessageScreen> replacement = m_pPrototype->CreateInstance(m_Message, c_OutsideClicks);
        HandleRecreate(replacement.Get());
        return;
    }
    // Without a prototype, a fresh screen is built from cloned settings and given the same message
    // and click flags.
    const RefCounterPtr<MessageScreen> replacement(
        new MessageScreen(nullptr, GetContext(), ProgressInfo::NoProgress(), CloneScreenSettings()));
    replacement->SetMessage(m_Message, m_ClickFlags);
    HandleRecreate(replacement.Get());
}

void MessageScreen::CalcScene()
{
    TModalScreen::CalcScene();
    if (m_PendingSound.empty()) {
        return;
    }
    // Copied and cleared before it is started, so the sound plays on only one frame per
    // SetMessage.
    const std::string sound = m_PendingSound;
    m_PendingSound.clear();
    // Without a sound subsystem the pending sound is still cleared and simply dropped.
    if (GetContext().HasSound()) {
        GetContext().GetSound().CadiEngine().StartSound(sound, false);
    }
}

void MessageScreen::RenderScene()
{
    Renderer & renderer = GetRenderer();
    // The popup's own projection is set for all drawing here and the previous one restored at the
    // end.
    const RefCounterPtr<WorldProjection> previous = renderer.SetWorldProjection(&GetWorldProjection());
    if (m_pTop) {
        // The backgrounds are drawn first, under the screen's objects; the picture is drawn last,
        // over them.
        m_pTop->Render();
    }
    if (m_pBottom) {
        m_pBottom->Render();
    }
    TModalScreen::RenderScene();
    if (m_pImage) {
        m_pImage->Render();
    }
    renderer.SetWorldProjection(previous.Get());
}

void MessageScreen::OnKeyDown(KeyboardInput & input, e_Key key)
{
    if (key == e_Key::Escape) {
        // With both usable, the later answer stands: no.
        if (IsButtonUsable(e_MessageButton::Cancel)) {
            QuitScreenLoop(e_ModalResult::Cancel);
        }
        if (IsButtonUsable(e_MessageButton::No)) {
            QuitScreenLoop(e_ModalResult::No);
        }
        return;
    }
    // Both the numpad and the virtual return key answer.
    const bool isReturn = key == e_Key::NumpadReturn || key == e_Key::VirtualReturn;
    if (!isReturn || input.IsKeyDown(e_Key::Alt)) {
        return;
    }
    if (IsButtonUsable(e_MessageButton::Ok)) {
        QuitScreenLoop(e_ModalResult::Ok);
    }
    if (IsButtonUsable(e_MessageButton::Yes)) {
        QuitScreenLoop(e_ModalResult::Yes);
    }
}

void MessageScreen::OnButtonClick(TButton & button)
{
    const std::string name = button.GetObjectName();
    for (const e_MessageButton which : c_AnswerButtons) {
        // The clicked button is recognised by its object name, not by identity.
        if (name == GetButtonName(which)) {
            QuitScreenLoop(MessageButtonToModalResult(which));
            return;
        }
    }
    // Buttons that are not answers are passed on to the base handling.
    HandleUnknownButtonClick(button);
}

void MessageScreen::HandleOutsideMouseClick(const MouseInputButtonEvent & event)
{
    // Without click flag 2, outside clicks are swallowed and the popup stays open.
    if (m_ClickFlags & c_OutsideClicks) {
        TModalScreen::HandleOutsideMouseClick(event);
    }
}

bool MessageScreen::HitTest(const PointT<int> & windowPoint) const
{
    // The window point is converted into this popup's world before it is tested against the hit
    // rectangle.
    return GetHitRect().Contains(GetCoordConv().WindowToWorld(windowPoint));
}

RectT<float> MessageScreen::GetHitRect() const
{
    RectT<float> rect;
    GetScreenRect(rect);
    return rect;
}

bool MessageScreen::IsMessageHit(const MouseHitTestInfo & info) const
{
    // A hit counts as on the message only when its depth is the one ClaimHit stamped, and only
    // with click flag 1.
    return (m_ClickFlags & c_InsideClicks) && info.GetZPosition() == m_pMessage->GetText().GetZPosition();
}

void MessageScreen::ClaimHit(MouseHitTestInfo & info) const
{
    if ((m_ClickFlags & c_InsideClicks) && HitTest(info.GetMousePosition())) {
        // The hit is claimed with the message text's depth and empty names; IsMessageHit later
        // recognises it by that depth.
        info.SetHitTest(m_pMessage->GetText().GetZPosition(), std::string(), std::string());
    }
}

void MessageScreen::OnMouseHitTest(MouseInput &, MouseHitTestInfo * info)
{
    ClaimHit(*info);
}

void MessageScreen::OnTouchHitTest(TouchInput &, MouseHitTestInfo * info)
{
    ClaimHit(*info);
}

void MessageScreen::OnMouseButtonUp(MouseInput & input, const MouseInputButtonEvent & event)
{
    // The base handling runs first, then the inside click is reported if the hit was claimed by
    // ClaimHit.
    TModalScreen::OnMouseButtonUp(input, event);
    if (IsMessageHit(event.GetHitTestInfo())) {
        HandleInsideMouseClick(event);
    }
}

void MessageScreen::OnTouchesEnded(TouchInput & input, const std::vector<TouchInfo> & touches)
{
    TModalScreen::OnTouchesEnded(input, touches);
    for (const TouchInfo & touch : touches) {
        // Each ended touch on the message is turned into a left-button event, so subclasses handle
        // touches and clicks alike.
        if (touch.GetTouchPhase() == e_TouchPhase::Ended && IsMessageHit(touch.GetHitTestInfo())) {
            HandleInsideMouseClick(MouseInputButtonEvent(e_MouseButton::Left, touch.GetHitTestInfo()));
        }
    }
}

} // namespace zyn
