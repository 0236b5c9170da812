/*
 * Maps SDL scan codes to the engine's e_Key values through one constant table searched from the
 * top. TranslateScanCode is the only entry point. It answers the key of the first row whose scan
 * code matches, and false for a scan code that is not in the table. Several scan codes can share
 * one key, so the mapping runs only from scan code to key.
 */
#include "engine/platform/KeyScanCodes.h"

#include <SDL2/SDL_scancode.h>

namespace zyn::impl {

namespace {

// One table row: an engine key and one SDL scan code that gives it. A key with two physical keys,
// such as Shift, has two rows.
struct ScanCodeRow {
    e_Key key;
    SDL_Scancode scanCode;
};

// One row per physical key, searched in order. The keypad and the navigation block are
// separate keys, so Num Lock never changes which code a key gives; both Shift, Control and
// Alt keys give the same code.
const ScanCodeRow c_ScanCodes[] = {
    {e_Key::Escape, SDL_SCANCODE_ESCAPE},
    {e_Key::F1, SDL_SCANCODE_F1}, {e_Key::F2, SDL_SCANCODE_F2}, {e_Key::F3, SDL_SCANCODE_F3},
    {e_Key::F4, SDL_SCANCODE_F4}, {e_Key::F5, SDL_SCANCODE_F5}, {e_Key::F6, SDL_SCANCODE_F6},
    {e_Key::F7, SDL_SCANCODE_F7}, {e_Key::F8, SDL_SCANCODE_F8},
    {e_Key::Tilde, SDL_SCANCODE_GRAVE},
    {e_Key::Num1, SDL_SCANCODE_1}, {e_Key::Num2, SDL_SCANCODE_2}, {e_Key::Num3, SDL_SCANCODE_3},
    {e_Key::Num4, SDL_SCANCODE_4}, {e_Key::Num5, SDL_SCANCODE_5}, {e_Key::Num6, SDL_SCANCODE_6},
    {e_Key::Num7, SDL_SCANCODE_7}, {e_Key::Num8, SDL_SCANCODE_8}, {e_Key::Num9, SDL_SCANCODE_9},
    {e_Key::Num0, SDL_SCANCODE_0},
    {e_Key::Minus, SDL_SCANCODE_MINUS}, {e_Key::Equal, SDL_SCANCODE_EQUALS},
    {e_Key::Backspace, SDL_SCANCODE_BACKSPACE}, {e_Key::Tab, SDL_SCANCODE_TAB},
    {e_Key::Q, SDL_SCANCODE_Q}, {e_Key::W, SDL_SCANCODE_W}, {e_Key::E, SDL_SCANCODE_E},
    {e_Key::R, SDL_SCANCODE_R}, {e_Key::T, SDL_SCANCODE_T}, {e_Key::Y, SDL_SCANCODE_Y},
    {e_Key::U, SDL_SCANCODE_U}, {e_Key::I, SDL_SCANCODE_I}, {e_Key::O, SDL_SCANCODE_O},
    {e_Key::P, SDL_SCANCODE_P},
    {e_Key::LeftSquareBracket, SDL_SCANCODE_LEFTBRACKET}, {e_Key::RightSquareBracket, SDL_SCANCODE_RIGHTBRACKET},
    {e_Key::BackSlash, SDL_SCANCODE_BACKSLASH},
    {e_Key::A, SDL_SCANCODE_A}, {e_Key::S, SDL_SCANCODE_S}, {e_Key::D, SDL_SCANCODE_D},
    {e_Key::F, SDL_SCANCODE_F}, {e_Key::G, SDL_SCANCODE_G}, {e_Key::H, SDL_SCANCODE_H},
    {e_Key::J, SDL_SCANCODE_J}, {e_Key::K, SDL_SCANCODE_K}, {e_Key::L, SDL_SCANCODE_L},
    {e_Key::Semicolon, SDL_SCANCODE_SEMICOLON}, {e_Key::Quote, SDL_SCANCODE_APOSTROPHE},
    {e_Key::Return, SDL_SCANCODE_RETURN},
    {e_Key::Z, SDL_SCANCODE_Z}, {e_Key::X, SDL_SCANCODE_X}, {e_Key::C, SDL_SCANCODE_C},
    {e_Key::V, SDL_SCANCODE_V}, {e_Key::B, SDL_SCANCODE_B}, {e_Key::N, SDL_SCANCODE_N},
    {e_Key::M, SDL_SCANCODE_M},
    {e_Key::Comma, SDL_SCANCODE_COMMA}, {e_Key::Period, SDL_SCANCODE_PERIOD}, {e_Key::Slash, SDL_SCANCODE_SLASH},
    {e_Key::Shift, SDL_SCANCODE_LSHIFT}, {e_Key::Shift, SDL_SCANCODE_RSHIFT},
    {e_Key::Control, SDL_SCANCODE_LCTRL}, {e_Key::Control, SDL_SCANCODE_RCTRL},
    {e_Key::Alt, SDL_SCANCODE_LALT}, {e_Key::Alt, SDL_SCANCODE_RALT},
    {e_Key::Space, SDL_SCANCODE_SPACE},
    {e_Key::PrintScreen, SDL_SCANCODE_PRINTSCREEN}, {e_Key::Pause, SDL_SCANCODE_PAUSE},
    {e_Key::Insert, SDL_SCANCODE_INSERT}, {e_Key::Delete, SDL_SCANCODE_DELETE},
    {e_Key::PageUp, SDL_SCANCODE_PAGEUP}, {e_Key::PageDown, SDL_SCANCODE_PAGEDOWN},
    {e_Key::Home, SDL_SCANCODE_HOME}, {e_Key::End, SDL_SCANCODE_END},
    {e_Key::Left, SDL_SCANCODE_LEFT}, {e_Key::Right, SDL_SCANCODE_RIGHT},
    {e_Key::Up, SDL_SCANCODE_UP}, {e_Key::Down, SDL_SCANCODE_DOWN},
    {e_Key::NumpadDivide, SDL_SCANCODE_KP_DIVIDE}, {e_Key::NumpadMultiply, SDL_SCANCODE_KP_MULTIPLY},
    {e_Key::NumpadSubtract, SDL_SCANCODE_KP_MINUS},
    {e_Key::Numpad7, SDL_SCANCODE_KP_7}, {e_Key::Numpad8, SDL_SCANCODE_KP_8}, {e_Key::Numpad9, SDL_SCANCODE_KP_9},
    {e_Key::NumpadAdd, SDL_SCANCODE_KP_PLUS},
    {e_Key::Numpad4, SDL_SCANCODE_KP_4}, {e_Key::Numpad5, SDL_SCANCODE_KP_5}, {e_Key::Numpad6, SDL_SCANCODE_KP_6},
    {e_Key::Numpad1, SDL_SCANCODE_KP_1}, {e_Key::Numpad2, SDL_SCANCODE_KP_2}, {e_Key::Numpad3, SDL_SCANCODE_KP_3},
    {e_Key::NumpadReturn, SDL_SCANCODE_KP_ENTER},
    {e_Key::Numpad0, SDL_SCANCODE_KP_0}, {e_Key::NumpadDecimal, SDL_SCANCODE_KP_PERIOD},
};

} // namespace

// Walks the rows in order until the first match. For example, SDL_SCANCODE_RSHIFT passes the rows
// up to the left Shift row and matches the next one, giving e_Key::Shift. The cost grows with the
// table's length.
bool TranslateScanCode(int scanCode, e_Key & key)
{
    for (const ScanCodeRow & row : c_ScanCodes) {
        // The int argument is compared with the enum's value, so a number that no row holds,
        // negative ones included, matches nothing.
        if (row.scanCode == scanCode) {
            key = row.key;
            return true;
        }
    }
    // key is left untouched when nothing matches, so its old value says nothing about this scan
    // code.
    return false;
}

} // namespace zyn::impl
