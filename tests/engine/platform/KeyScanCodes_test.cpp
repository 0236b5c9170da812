/*
 * Checks impl::TranslateScanCode, which turns an SDL scan code into the engine's e_Key and returns
 * whether it could. Named physical keys must map to their codes, keys the engine has no code for
 * must be refused, and a sweep over every scan code must reach each key below
 * KeyboardInput::c_KeyCount except Command.
 */
#include "engine/platform/KeyScanCodes.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <set>

namespace zyn {
namespace {

TEST(KeyScanCodes, PhysicalKeysGiveTheirEngineCodes)
{
    const std::pair<SDL_Scancode, e_Key> cases[] = {
        {SDL_SCANCODE_RALT, e_Key::Alt}, {SDL_SCANCODE_LALT, e_Key::Alt},
        {SDL_SCANCODE_RCTRL, e_Key::Control}, {SDL_SCANCODE_RSHIFT, e_Key::Shift},
        {SDL_SCANCODE_KP_ENTER, e_Key::NumpadReturn}, {SDL_SCANCODE_RETURN, e_Key::Return},
        {SDL_SCANCODE_HOME, e_Key::Home}, {SDL_SCANCODE_KP_7, e_Key::Numpad7},
        {SDL_SCANCODE_DELETE, e_Key::Delete}, {SDL_SCANCODE_KP_PERIOD, e_Key::NumpadDecimal},
        {SDL_SCANCODE_KP_DIVIDE, e_Key::NumpadDivide}, {SDL_SCANCODE_SLASH, e_Key::Slash},
        {SDL_SCANCODE_GRAVE, e_Key::Tilde}, {SDL_SCANCODE_0, e_Key::Num0}, {SDL_SCANCODE_F8, e_Key::F8},
    };
    for (const auto & [scanCode, expected] : cases) {
        // Starts from Escape, a key no case expects, so a translation that returned true without
        // writing the key would fail the comparison.
        e_Key key = e_Key::Escape;
        ASSERT_TRUE(impl::TranslateScanCode(scanCode, key)) << scanCode;
        EXPECT_EQ(key, expected) << scanCode;
    }
}

TEST(KeyScanCodes, KeysWithoutEngineCodesAreNotTranslated)
{
    for (SDL_Scancode scanCode : {SDL_SCANCODE_F9, SDL_SCANCODE_F12, SDL_SCANCODE_NUMLOCKCLEAR,
             SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_LGUI, SDL_SCANCODE_APPLICATION, SDL_SCANCODE_UNKNOWN}) {
        e_Key key;
        EXPECT_FALSE(impl::TranslateScanCode(scanCode, key)) << scanCode;
    }
}

TEST(KeyScanCodes, EveryPhysicalKeyButCommandIsReachable)
{
    std::set<int> reached;
    // Sweeps every scan code SDL defines as a plain int. The set keeps each reached key once, so
    // left and right Alt both count as the one Alt.
    for (int scanCode = 0; scanCode < SDL_NUM_SCANCODES; ++scanCode) {
        e_Key key;
        if (impl::TranslateScanCode(scanCode, key)) {
            reached.insert(static_cast<int>(key));
        }
    }
    std::set<int> expected;
    for (int key = 0; key < KeyboardInput::c_KeyCount; ++key) {
        if (key != static_cast<int>(e_Key::Command)) {
            expected.insert(key);
        }
    }
    EXPECT_EQ(reached, expected);
}

} // namespace
} // namespace zyn
