#pragma once

#include "engine/runtime/EventSource.h"

#include <string>

namespace zyn {

// Engine key codes, named after the keys of a US layout; a key is the same whatever layout
// the player uses.
enum class e_Key : int {
    Escape = 0,
    F1, F2, F3, F4, F5, F6, F7, F8,
    Tilde = 9,
    Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9, Num0,
    Minus = 20, Equal, Backspace, Tab,
    Q = 24, W, E, R, T, Y, U, I, O, P,
    LeftSquareBracket = 34, RightSquareBracket, BackSlash,
    A = 37, S, D, F, G, H, J, K, L,
    Semicolon = 46, Quote, Return,
    Z = 49, X, C, V, B, N, M,
    Comma = 56, Period, Slash,
    Shift = 59, Control, Alt, Command, Space,
    PrintScreen = 64, Pause, Insert, Delete, PageUp, PageDown, Home, End,
    Left = 72, Right, Up, Down,
    NumpadDivide = 76, NumpadMultiply, NumpadSubtract,
    Numpad7 = 79, Numpad8, Numpad9, NumpadAdd,
    Numpad4 = 83, Numpad5, Numpad6,
    Numpad1 = 86, Numpad2, Numpad3, NumpadReturn, Numpad0, NumpadDecimal,
    VirtualReturn = 93,
};

class KeyboardInput;

class KeyboardInputEventSink {
public:
    virtual ~KeyboardInputEventSink() = default;
    virtual void OnKeyDown(KeyboardInput &, e_Key) {}
    virtual void OnKeyUp(KeyboardInput &, e_Key) {}
    // One UTF-16 unit; surrogate pairs arrive as two calls.
    virtual void OnInputText(KeyboardInput &, char16_t) {}
};

// Passes every keyboard event on to its own listeners.
class KeyboardInputEventRelay : public KeyboardInputEventSink,
                                public EventSourceT<KeyboardInputEventSink> {
public:
    void OnKeyDown(KeyboardInput & input, e_Key key) override;
    void OnKeyUp(KeyboardInput & input, e_Key key) override;
    void OnInputText(KeyboardInput & input, char16_t ch) override;
};

// Which keys are down, and the key and text events of one window. The input fires on its
// protected source; the built-in relay passes everything on to the public source.
class KeyboardInput {
public:
    static constexpr int c_KeyCount = 92;

    KeyboardInput();
    ~KeyboardInput();
    KeyboardInput(const KeyboardInput &) = delete;
    KeyboardInput & operator=(const KeyboardInput &) = delete;

    const EventSourceT<KeyboardInputEventSink> & GetEventSource() const { return m_Relay; }
    EventSourceT<KeyboardInputEventSink> & GetEventSource() { return m_Relay; }
    const EventSourceT<KeyboardInputEventSink> & GetProtectedEventSource() const { return m_Protected; }

    bool IsActive() const { return m_Active; }
    bool IsKeyRepeatEnabled() const { return m_KeyRepeat; }
    void EnableKeyRepeat(bool enable) { m_KeyRepeat = enable; }

    bool IsKeyDown(e_Key key) const;
    bool IsAnyKeyDown() const;
    const bool (&GetKeysState() const)[c_KeyCount] { return m_Keys; }

    void FireActivate(bool active);
    void FireKeyDown(e_Key key, bool repeat);
    void FireKeyUp(e_Key key);
    void FireTextInput(char16_t ch, bool repeat);

    // Becomes active without events: the window got the keyboard focus back.
    void SetActive() { m_Active = true; }

    static std::string GetKeyName(e_Key key);

private:
    static bool IsPhysicalKey(e_Key key);
    static bool IsControlCharacter(char16_t ch);
    static bool IsReturnKey(e_Key key) { return key == e_Key::Return || key == e_Key::NumpadReturn; }
    void Clear();
    void Reset();
    void SignalKeyUp(e_Key key);

    bool m_Active = true;
    bool m_KeyRepeat = true;
    bool m_Keys[c_KeyCount] = {};
    EventSourceT<KeyboardInputEventSink> m_Protected;
    KeyboardInputEventRelay m_Relay;
};

} // namespace zyn
