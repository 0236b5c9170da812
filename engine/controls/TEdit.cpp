/*
 * Implements a one-line text field that reads its size, font, capitalisation, typing sound,
 * optional caret sprite and character filters from its settings node. The text lives as UTF-16 in
 * m_Content, and ShowContent mirrors it as UTF-8 into the Text graphic. Typed units flow from
 * OnInputText to InsertCharacter, which filters a character, tries it in the Text and keeps it
 * only if the line still fits m_Width. OnKeyDown deletes or moves the caret index, which stays on
 * code-point boundaries. HandlePointerUp takes the focus or places the caret; CalcScene positions
 * and blinks the caret, and Render plays the pending typing sound. Listeners hear of edits through
 * SignalChange.
 */
#include "engine/controls/TEdit.h"

#include "engine/graphics/fonts/BitmapFont.h"
#include "engine/graphics/sprites/GraphicCache.h"
#include "engine/runtime/CharConv.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/shell/Window.h"
#include "engine/sound/GameSound.h"
#include "engine/tobjects/TObjectPlacement.h"

namespace zyn {

namespace {

// Vertically centred on one line without wrapping; capitals are one more bit.
constexpr unsigned c_EditTextStyle = 8 | 16;
constexpr unsigned c_CapitalizeStyle = 32;
// The caret blinks at this rate: shown while the timer is above one half.
constexpr float c_BlinkSpeed = 0.8f;

// The character may be two units; find matches the whole sequence, so a surrogate pair is accepted
// or refused only as a whole.
bool Contains(const std::u16string & text, const std::u16string & character)
{
    return text.find(character) != std::u16string::npos;
}

bool IsInside(const RectT<float> & rect, const PointT<float> & point)
{
    // Half-open: a point on the right or bottom edge is outside.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// Keys that may reposition the caret; OnKeyDown uses this to end the preset state, even when no
// caret sprite lets the key move anything.
bool MovesCaret(e_Key key)
{
    switch (key) {
    case e_Key::PageUp:
    case e_Key::Home:
    case e_Key::PageDown:
    case e_Key::End:
    case e_Key::Left:
    case e_Key::Right:
        return true;
    default:
        return false;
    }
}

} // namespace

// Scans the bytes left to right; a range needs four bytes, so "a..c_" yields a, b, c, _ while a
// trailing "a.." stays literal. Ranges work on single bytes, so a multi-byte UTF-8 character
// cannot be a range end, and a range whose first byte is above its last adds nothing.
std::u16string ExpandCharacterList(const std::string & list)
{
    std::string bytes;
    const std::size_t size = list.size();
    for (std::size_t i = 0; i < size;) {
        if (i + 3 < size && list[i + 1] == '.' && list[i + 2] == '.') {
            const auto first = static_cast<unsigned char>(list[i]);
            const auto last = static_cast<unsigned char>(list[i + 3]);
            for (unsigned value = first; value <= last; ++value) {
                bytes.push_back(static_cast<char>(value));
            }
            i += 4;
            continue;
        }
        bytes.push_back(list[i]);
        ++i;
    }
    // Decoding happens only after expansion, so the ranges are built from raw bytes.
    return CharConv::U8ToW(bytes);
}

TEdit::TEdit(Screen & screen, SettingsNode & node) : TControl(screen, node)
{
    // The font must exist before the Text object, which is built on it.
    const RefCounterPtr<BitmapFont> font = LoadFont();
    m_Width = node.GetFloat("Width{os}", 0.0f);
    m_Height = node.GetFloat("Height{os}", 0.0f);
    const unsigned style = node.GetValue<bool>("Capitalize", false) ? c_EditTextStyle | c_CapitalizeStyle
                                                                    : c_EditTextStyle;
    // Starts empty, with the field's width and height as the text box.
    m_pText = new Text(*font, std::string(), true, PointT<float>(m_Width, m_Height), style, PointT<float>());
    m_CapitalizeFirstLetter = node.GetValue<bool>("CapitalizeFirstLetter", false);
    // Placement is loaded first and then given its centre, so the centre applies to the loaded
    // rectangle.
    LoadRectPlacement(node, m_pText->Placement());
    ChangePlacementCenter(node, *m_pText);

    m_SoundActive = node.GetValue<bool>("SoundActive", false);
    if (m_SoundActive) {
        m_SoundName = node.GetString("SoundSource", std::string());
    }
    // The cursor child is optional; without it m_pCaret stays null, no caret is drawn and Home,
    // Left and Right do not move the index.
    RefCounterPtr<SettingsNode> cursor;
    if (node.GetChild("Cursor", true, cursor)) {
        RefCounterPtr<Texture> texture;
        screen.GetGraphicFactory().CreateTexture(0, ResourceLocator(cursor->GetExistingString("Source{os}")), 1,
                                                 texture);
        m_pCaret = new Sprite(screen.GetRenderer(), *texture);
    }
    // When the whitelist is not empty, IsAccepted ignores the blacklist entirely.
    m_Allowed = ExpandCharacterList(node.GetString("WhiteList", std::string()));
    m_Forbidden = ExpandCharacterList(node.GetString("BlackList", std::string()));

    m_pText->Placement().SetPositionCensor(GetPositionCensor());
    if (m_pCaret) {
        // The caret copies the text's placement and is then recentred, so the point CalcScene sets
        // is the caret's middle.
        m_pCaret->Placement() = m_pText->Placement();
        m_pCaret->Placement().SetCenter(0.5f, 0.5f);
    }
}

TEdit::~TEdit()
{
    // The Text is reference-counted and handed out by GetTextObject, so its placement is detached
    // from this control's censor before the control goes.
    m_pText->Placement().SetPositionCensor(nullptr);
    if (m_pCaret) {
        m_pCaret->Placement().SetPositionCensor(nullptr);
    }
}

RefCounterPtr<BitmapFont> TEdit::LoadFont() const
{
    RefCounterPtr<BitmapFont> font;
    GetScreen().GetFontManager().GetFont(GetObjectNode().GetExistingString("Source{os}"), font);
    return font;
}

void TEdit::SetText(const std::string & utf8)
{
    // Clears any half pair so that it cannot join the next typed unit; the caret goes after the
    // last unit.
    m_Content = CharConv::U8ToW(utf8);
    m_PendingHigh = 0;
    ShowContent();
    m_CaretIndex = static_cast<unsigned>(m_Content.size());
    m_Preset = false;
}

void TEdit::SetPresetText(const std::string & utf8)
{
    SetText(utf8);
    // An empty suggestion is not treated as a preset.
    m_Preset = !m_Content.empty();
}

bool TEdit::DropPreset()
{
    if (!m_Preset) {
        return false;
    }
    m_Preset = false;
    m_Content.clear();
    m_CaretIndex = 0;
    ShowContent();
    return true;
}

std::string TEdit::GetText() const
{
    return CharConv::WToU8(m_Content);
}

// Skips reassigning the Text when it already shows the same string.
void TEdit::ShowContent()
{
    const std::string text = GetText();
    if (text != m_pText->GetText()) {
        m_pText->SetText(text, false);
    }
}

void TEdit::SignalChange()
{
    // Holds a reference while sinks run, because a listener may release the edit.
    const RefCounterPtr<TEdit> self(this);
    Signal(&TEditEventSink::OnEditChange, *this);
}

bool TEdit::IsAccepted(const std::u16string & character) const
{
    // Both lists empty accepts every character; a non-empty whitelist accepts only its own
    // characters.
    return m_Allowed.empty() ? !Contains(m_Forbidden, character) : Contains(m_Allowed, character);
}

int TEdit::CharactersBefore(std::size_t units) const
{
    return static_cast<int>(CharConv::CountCodePoints(m_Content, units));
}

// A character beyond the basic plane comes as two units, one call each: the first waits for
// the second, and a unit left without its partner is dropped, so that the text never holds
// half a character (which no conversion to UTF-8 could save).
void TEdit::OnInputText(KeyboardInput &, char16_t c)
{
    // A second high surrogate replaces a pending one, so the earlier half is dropped.
    if (CharConv::IsHighSurrogate(c)) {
        m_PendingHigh = c;
        return;
    }
    std::u16string character(1, c);
    if (CharConv::IsLowSurrogate(c)) {
        if (m_PendingHigh == 0) {
            return;
        }
        character.insert(character.begin(), m_PendingHigh);
    }
    m_PendingHigh = 0;
    InsertCharacter(character);
}

// DropPreset runs before the width test, so a preset is cleared even if the character is then
// refused. The candidate is tried in the Text and measured; for example, with a width of 100 a
// candidate measuring 104 is refused, the Text is restored and the caret stays. An accepted
// character arms the sound for the next Render.
void TEdit::InsertCharacter(std::u16string character)
{
    if (!IsAccepted(character)) {
        return;
    }
    DropPreset();
    // npos means the text is empty or holds only spaces, so the first real letter is capitalised.
    if (m_CapitalizeFirstLetter && m_Content.find_first_not_of(u' ') == std::u16string::npos) {
        character = CharConv::ToUpper(character);
    }
    std::u16string candidate = m_Content;
    candidate.insert(m_CaretIndex, character);
    m_pText->SetText(CharConv::WToU8(candidate), false);
    RectT<float> rect;
    // Measures by code points from the start, because the Text counts in characters, not UTF-16
    // units.
    m_pText->MeasureSubString(0, 0, static_cast<int>(CharConv::CountCodePoints(candidate, candidate.size())), rect);
    if (m_Width >= rect.right - rect.left) {
        m_Content = candidate;
        m_CaretIndex += static_cast<unsigned>(character.size());
        m_SoundPending = m_SoundActive;
    } else {
        m_pText->SetText(GetText(), false);
    }
    // A character refused for its width still tells the listeners, who may warn the player.
    SignalChange();
}

void TEdit::OnKeyDown(KeyboardInput &, e_Key key)
{
    // Resetting to 1.0 keeps the caret visible right after any key, since it shows above 0.5.
    m_BlinkTimer = 1.0f;
    // On a preset, one Backspace or Delete clears the whole text.
    if ((key == e_Key::Backspace || key == e_Key::Delete) && DropPreset()) {
        SignalChange();
        return;
    }
    // A player who moves the caret edits the preset instead of replacing it.
    m_Preset = m_Preset && !MovesCaret(key);
    const auto length = static_cast<unsigned>(m_Content.size());
    switch (key) {
    case e_Key::Backspace:
        if (m_CaretIndex > 0) {
            // PreviousCodePoint steps over a whole pair, so both units of a surrogate pair are
            // erased together.
            const auto previous = static_cast<unsigned>(CharConv::PreviousCodePoint(m_Content, m_CaretIndex));
            m_Content.erase(previous, m_CaretIndex - previous);
            m_CaretIndex = previous;
            ShowContent();
            SignalChange();
        }
        break;
    case e_Key::Delete:
        if (m_CaretIndex < length) {
            m_Content.erase(m_CaretIndex, CharConv::NextCodePoint(m_Content, m_CaretIndex) - m_CaretIndex);
            ShowContent();
            SignalChange();
        }
        break;
    case e_Key::PageUp:
    case e_Key::Home:
        // Without a caret sprite, Home and the arrows leave the index alone, while End still moves
        // it.
        if (m_pCaret) {
            m_CaretIndex = 0;
        }
        break;
    case e_Key::PageDown:
    case e_Key::End:
        m_CaretIndex = length;
        break;
    case e_Key::Left:
        if (m_pCaret) {
            m_CaretIndex = static_cast<unsigned>(CharConv::PreviousCodePoint(m_Content, m_CaretIndex));
        }
        break;
    case e_Key::Right:
        if (m_pCaret) {
            m_CaretIndex = static_cast<unsigned>(CharConv::NextCodePoint(m_Content, m_CaretIndex));
        }
        break;
    default:
        break;
    }
}

void TEdit::HandlePointerUp(const PointT<int> & windowPoint)
{
    const PointT<float> world = GetScreen().GetCoordConv().WindowToWorld(windowPoint);
    // Tests the full placement rectangle in world coordinates.
    if (!IsInside(m_pText->GetPlacementRect(true), world)) {
        return;
    }
    if (HasKeyboardFocus()) {
        UpdateInputPosition(world);
    } else {
        SetKeyboardFocus();
    }
}

void TEdit::OnMouseButtonUp(MouseInput & mouse, const MouseInputButtonEvent &)
{
    HandlePointerUp(mouse.GetMousePosition());
}

void TEdit::OnTouchesEnded(TouchInput &, const std::vector<TouchInfo> & touches)
{
    // ShowKeyboard is called for every ended touch, whether or not the touch hit the text.
    for (const TouchInfo & touch : touches) {
        if (touch.GetTouchPhase() != e_TouchPhase::Ended) {
            continue;
        }
        HandlePointerUp(touch.GetHitTestInfo().GetMousePosition());
        GetScreen().GetWindow().ShowKeyboard(true);
    }
}

// Walks the text one code point at a time and puts the caret before the first character whose
// centre lies right of the click. For example, with centres at 5, 15 and 25, a click at 18 puts it
// before the third character; a click past every centre puts it at the end.
void TEdit::UpdateInputPosition(const PointT<float> & world)
{
    m_Preset = false;
    const float x = world.x - m_pText->GetPlacementRect(true).left;
    int character = 0;
    for (std::size_t i = 0; i < m_Content.size(); i = CharConv::NextCodePoint(m_Content, i)) {
        RectT<float> rect;
        m_pText->MeasureSubString(0, character++, 1, rect);
        if (rect.GetCenter().x > x) {
            m_CaretIndex = static_cast<unsigned>(i);
            return;
        }
    }
    m_CaretIndex = static_cast<unsigned>(m_Content.size());
}

void TEdit::CalcScene(float dt)
{
    if (!m_pCaret || !HasKeyboardFocus()) {
        return;
    }
    // The x of the caret is the left edge plus the right edge of the characters before the caret,
    // and y is the middle of the field's height.
    const RectT<float> rect = m_pText->GetPlacementRect(false);
    float x = rect.left;
    if (m_CaretIndex > 0) {
        RectT<float> characters;
        m_pText->MeasureSubString(0, 0, CharactersBefore(m_CaretIndex), characters);
        x += characters.right;
    }
    m_pCaret->Placement().SetPosition(x, rect.top + m_Height * 0.5f, e_ValueTerm::Term0);
    // At 0.8 per second from 1.0, the timer passes 0.5 after 0.625 s and wraps after 1.25 s, so
    // the caret is shown and hidden for equal times.
    m_BlinkTimer -= c_BlinkSpeed * dt;
    if (m_BlinkTimer < 0.0f) {
        m_BlinkTimer = 1.0f;
    }
    // The caret takes the text's combined alpha, so it fades along with the text.
    m_pCaret->SetAlpha(m_BlinkTimer > 0.5f ? m_pText->GetAlpha(e_ValueTerm::Combined) : 0.0f, e_ValueTerm::Term0);
}

void TEdit::Render()
{
    // The flag is cleared even when the context has no sound, so the sound is never replayed late.
    if (m_SoundActive && m_SoundPending) {
        m_SoundPending = false;
        GameContext & context = GetScreen().GetContext();
        if (context.HasSound()) {
            context.GetSound().CadiEngine().StartSound(m_SoundName, false);
        }
    }
    m_pText->Render();
    if (m_pCaret && HasKeyboardFocus()) {
        m_pCaret->Render();
    }
}

void TEdit::UpdateLocalizedResources()
{
    // Reloads the font for the current language and re-sets the text on it.
    m_pText->SetText(*LoadFont(), GetText());
}

// Builds a fresh edit from the node, so the typed text and caret are not carried over.
RefCounterPtr<TObject> TEdit::Clone() const
{
    return new TEdit(GetScreen(), GetObjectNode());
}

namespace impl {

void TEditFactory::Create(Screen & screen, SettingsNode & node, ProgressInfo, RefCounterPtr<TObjectBase> & out) const
{
    out = new TEdit(screen, node);
}

} // namespace impl
} // namespace zyn
