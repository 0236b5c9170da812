/*
 * Tracks which keys are down and turns raw key and text events into signals on the protected
 * source. The relay, subscribed to that source at construction, signals everything again to the
 * public source. Inactive input drops every event. Deactivating releases each held key with a
 * signal first. Return and NumpadReturn also signal the non-physical VirtualReturn.
 */
#include "engine/shell/KeyboardInput.h"

#include <iterator>

namespace zyn {

namespace {

// Indexed by e_Key value; code 92 has no key and an empty name, and 93 is VirtualReturn.
const char * const c_KeyNames[] = {
    "Escape", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "Tilde",
    "Num1", "Num2", "Num3", "Num4", "Num5", "Num6", "Num7", "Num8", "Num9", "Num0",
    "Minus", "Equal", "Backspace", "Tab",
    "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P",
    "LeftSquareBracket", "RightSquareBracket", "BackSlash",
    "A", "S", "D", "F", "G", "H", "J", "K", "L",
    "Semicolon", "Quote", "Return",
    "Z", "X", "C", "V", "B", "N", "M",
    "Comma", "Period", "Slash",
    "Shift", "Control", "Alt", "Command", "Space",
    "PrintScreen", "Pause", "Insert", "Delete", "PageUp", "PageDown", "Home", "End",
    "Left", "Right", "Up", "Down",
    "NumpadDivide", "NumpadMultiply", "NumpadSubtract",
    "Numpad7", "Numpad8", "Numpad9", "NumpadAdd",
    "Numpad4", "Numpad5", "Numpad6",
    "Numpad1", "Numpad2", "Numpad3", "NumpadReturn", "Numpad0", "NumpadDecimal",
    "", "VirtualReturn",
};
// The table runs to the highest code, VirtualReturn at 93, so it has 94 entries.
static_assert(std::size(c_KeyNames) == 94, "one name per key code");

} // namespace

void KeyboardInputEventRelay::OnKeyDown(KeyboardInput & input, e_Key key)
{
    Signal(&KeyboardInputEventSink::OnKeyDown, input, key);
}

void KeyboardInputEventRelay::OnKeyUp(KeyboardInput & input, e_Key key)
{
    Signal(&KeyboardInputEventSink::OnKeyUp, input, key);
}

void KeyboardInputEventRelay::OnInputText(KeyboardInput & input, char16_t ch)
{
    Signal(&KeyboardInputEventSink::OnInputText, input, ch);
}

KeyboardInput::KeyboardInput()
{
    // Every event fired on the protected source reaches the relay, which passes it on to the
    // public listeners.
    m_Protected.AddSink(m_Relay);
}

KeyboardInput::~KeyboardInput()
{
    m_Protected.RemoveSink(m_Relay);
}

bool KeyboardInput::IsPhysicalKey(e_Key key)
{
    const int index = static_cast<int>(key);
    // Codes 0 to 91 have a slot in m_Keys; VirtualReturn (93) does not.
    return index >= 0 && index < c_KeyCount;
}

bool KeyboardInput::IsControlCharacter(char16_t ch)
{
    // Drops the C0 controls 0 to 31, DEL (127) and the C1 controls 128 to 159.
    return ch <= 31 || (ch >= 127 && ch <= 159);
}

bool KeyboardInput::IsKeyDown(e_Key key) const
{
    if (key == e_Key::VirtualReturn) {
        // Counts as down while either return key is down.
        return IsKeyDown(e_Key::Return) || IsKeyDown(e_Key::NumpadReturn);
    }
    return IsPhysicalKey(key) && m_Keys[static_cast<int>(key)];
}

bool KeyboardInput::IsAnyKeyDown() const
{
    for (bool down : m_Keys) {
        if (down) {
            return true;
        }
    }
    return false;
}

void KeyboardInput::FireKeyDown(e_Key key, bool repeat)
{
    // With key repeat off, a repeated press is dropped; with it on, a repeat signals OnKeyDown
    // again for a key already down.
    if (!m_Active || (repeat && !m_KeyRepeat) || !IsPhysicalKey(key)) {
        return;
    }
    m_Keys[static_cast<int>(key)] = true;
    m_Protected.Signal(&KeyboardInputEventSink::OnKeyDown, *this, key);
    // The physical key is signalled first, then VirtualReturn, for both return keys.
    if (IsReturnKey(key)) {
        m_Protected.Signal(&KeyboardInputEventSink::OnKeyDown, *this, e_Key::VirtualReturn);
    }
}

void KeyboardInput::FireKeyUp(e_Key key)
{
    // A release for a key that is not down is dropped, such as one pressed while inactive or
    // already released by Reset; so each up follows a down.
    if (!m_Active || !IsKeyDown(key) || !IsPhysicalKey(key)) {
        return;
    }
    SignalKeyUp(key);
}

void KeyboardInput::SignalKeyUp(e_Key key)
{
    m_Keys[static_cast<int>(key)] = false;
    m_Protected.Signal(&KeyboardInputEventSink::OnKeyUp, *this, key);
    if (IsReturnKey(key)) {
        m_Protected.Signal(&KeyboardInputEventSink::OnKeyUp, *this, e_Key::VirtualReturn);
    }
}

void KeyboardInput::FireTextInput(char16_t ch, bool repeat)
{
    if (!m_Active || (repeat && !m_KeyRepeat) || IsControlCharacter(ch)) {
        return;
    }
    m_Protected.Signal(&KeyboardInputEventSink::OnInputText, *this, ch);
}

void KeyboardInput::Clear()
{
    for (bool & down : m_Keys) {
        down = false;
    }
}

void KeyboardInput::Reset()
{
    for (int index = 0; index < c_KeyCount; ++index) {
        // m_Active is read on each pass, so once a listener deactivates the input the remaining
        // keys get no up signal.
        if (m_Active && m_Keys[index]) {
            SignalKeyUp(static_cast<e_Key>(index));
        }
    }
    // A listener may have deactivated the input midway; no key stays down either way.
    Clear();
}

void KeyboardInput::FireActivate(bool active)
{
    if (active == m_Active) {
        return;
    }
    if (!active) {
        // Reset runs while m_Active is still true, so the held keys signal their ups; activating
        // signals nothing.
        Reset();
    }
    m_Active = active;
}

std::string KeyboardInput::GetKeyName(e_Key key)
{
    const int index = static_cast<int>(key);
    // Codes outside the table give an empty name, and so does code 92.
    if (index < 0 || index >= static_cast<int>(std::size(c_KeyNames))) {
        return std::string();
    }
    return c_KeyNames[index];
}

} // namespace zyn
