/*
 * Tests KeyboardInput by firing key, text and activation events directly and checking both the key
 * state it keeps and what a KeyRecorder sink on the public source hears. The cases cover Enter
 * keys mirrored onto VirtualReturn, repeat filtering, release of held keys on focus loss, control
 * characters dropped from text input, key codes outside the physical range, the protected source
 * while the public one is blocked, and key names by code.
 */
#include "engine/shell/KeyboardInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

// Writes every event as text: "down Return", "up A", "text 65".
class KeyRecorder : public KeyboardInputEventSink {
public:
    void OnKeyDown(KeyboardInput &, e_Key key) override { events.push_back("down " + KeyboardInput::GetKeyName(key)); }
    void OnKeyUp(KeyboardInput &, e_Key key) override { events.push_back("up " + KeyboardInput::GetKeyName(key)); }
    // to_string writes the UTF-16 unit as a decimal number, so 'a' becomes "text 97".
    void OnInputText(KeyboardInput &, char16_t ch) override { events.push_back("text " + std::to_string(ch)); }

    std::vector<std::string> events;
};

class KeyboardInputTest : public ::testing::Test {
protected:
    // The sink is removed in the destructor body, which runs before either member is destroyed.
    KeyboardInputTest() { input.GetEventSource().AddSink(recorder); }
    ~KeyboardInputTest() override { input.GetEventSource().RemoveSink(recorder); }

    KeyboardInput input;
    KeyRecorder recorder;
};

using Events = std::vector<std::string>;

TEST_F(KeyboardInputTest, EitherEnterKeyAlsoGoesDownAndUpAsVirtualReturn)
{
    input.FireKeyDown(e_Key::Return, false);
    EXPECT_TRUE(input.IsKeyDown(e_Key::VirtualReturn));
    input.FireKeyDown(e_Key::NumpadReturn, false);
    input.FireKeyUp(e_Key::Return);
    EXPECT_TRUE(input.IsKeyDown(e_Key::VirtualReturn)) << "the keypad Enter is still held";
    input.FireKeyUp(e_Key::NumpadReturn);
    EXPECT_FALSE(input.IsKeyDown(e_Key::VirtualReturn));
    EXPECT_FALSE(input.IsAnyKeyDown());
    // Every down or up of either Enter key is followed by a VirtualReturn event of the same kind.
    // That includes the "up VirtualReturn" after Return, even though IsKeyDown(VirtualReturn)
    // stays true while the keypad Enter is held.
    EXPECT_EQ(recorder.events, (Events {"down Return", "down VirtualReturn", "down NumpadReturn", "down VirtualReturn",
                                   "up Return", "up VirtualReturn", "up NumpadReturn", "up VirtualReturn"}));
}

TEST_F(KeyboardInputTest, RepeatsFollowTheRepeatSetting)
{
    // With repeat off, the second key-down and text event marked as repeats are dropped. With
    // repeat on, the same repeats pass.
    input.EnableKeyRepeat(false);
    input.FireKeyDown(e_Key::A, false);
    input.FireTextInput(u'a', false);
    input.FireKeyDown(e_Key::A, true);
    input.FireTextInput(u'a', true);
    EXPECT_EQ(recorder.events, (Events {"down A", "text 97"}));

    recorder.events.clear();
    input.EnableKeyRepeat(true);
    input.FireKeyDown(e_Key::A, true);
    input.FireTextInput(u'a', true);
    EXPECT_EQ(recorder.events, (Events {"down A", "text 97"}));
}

TEST_F(KeyboardInputTest, FocusLossReleasesHeldKeysInAscendingOrderThenIgnoresInput)
{
    input.FireKeyDown(e_Key::Shift, false);
    input.FireKeyDown(e_Key::A, false);
    input.FireKeyDown(e_Key::Return, false);
    recorder.events.clear();

    input.FireActivate(false);
    // Return's release is followed at once by VirtualReturn's, so the ascending order is over A,
    // Return and Shift.
    EXPECT_EQ(recorder.events, (Events {"up A", "up Return", "up VirtualReturn", "up Shift"}));
    EXPECT_FALSE(input.IsActive());
    EXPECT_FALSE(input.IsAnyKeyDown());

    recorder.events.clear();
    input.FireKeyDown(e_Key::B, false);
    input.FireTextInput(u'b', false);
    // While inactive, keys, text and a second deactivation all stay silent. Only
    // FireActivate(true) lets input through again.
    input.FireActivate(false);
    EXPECT_TRUE(recorder.events.empty());

    input.FireActivate(true);
    input.FireKeyDown(e_Key::B, false);
    EXPECT_EQ(recorder.events, (Events {"down B"}));
}

TEST_F(KeyboardInputTest, ControlCharactersNeverReachTextListeners)
{
    // These are the ends of the C0 control range, DEL, and the ends of the C1 control range.
    for (char16_t ch : {u'\0', char16_t(0x1F), char16_t(0x7F), char16_t(0x80), char16_t(0x9F)}) {
        input.FireTextInput(ch, false);
    }
    EXPECT_TRUE(recorder.events.empty());
    // The first printable units around the control ranges and a lone surrogate half pass.
    for (char16_t ch : {u' ', u'~', char16_t(0xA0), char16_t(0xD83D)}) {
        input.FireTextInput(ch, false);
    }
    EXPECT_EQ(recorder.events, (Events {"text 32", "text 126", "text 160", "text 55357"}));
}

TEST_F(KeyboardInputTest, KeysOutsideThePhysicalRangeAreIgnored)
{
    // 92 has no name, and 93 is VirtualReturn, which cannot be fired directly. -1 and 200 fall
    // outside every key.
    for (int value : {-1, 92, 93, 200}) {
        input.FireKeyDown(static_cast<e_Key>(value), false);
        input.FireKeyUp(static_cast<e_Key>(value));
        EXPECT_FALSE(input.IsKeyDown(static_cast<e_Key>(value))) << value;
    }
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_FALSE(input.IsAnyKeyDown());
}

TEST_F(KeyboardInputTest, ProtectedListenersHearWhatABlockedPublicSourceHides)
{
    KeyRecorder inner;
    input.GetProtectedEventSource().AddSink(inner);
    // Blocking the public source hides the event from recorder, but the protected source still
    // delivers it.
    input.GetEventSource().BlockEvents(true);
    input.FireKeyDown(e_Key::Space, false);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(inner.events, (Events {"down Space"}));
    input.GetProtectedEventSource().RemoveSink(inner);
}

TEST(KeyboardInputNames, NamesOfKeyCodes)
{
    // Gaps and out-of-range codes such as 92, 94, 200 and -1 are expected to give an empty name.
    const std::pair<int, const char *> cases[] = {
        {0, "Escape"}, {9, "Tilde"}, {19, "Num0"}, {36, "BackSlash"}, {48, "Return"}, {62, "Command"},
        {89, "NumpadReturn"}, {91, "NumpadDecimal"}, {92, ""}, {93, "VirtualReturn"}, {94, ""}, {200, ""}, {-1, ""},
    };
    for (const auto & [value, name] : cases) {
        EXPECT_EQ(KeyboardInput::GetKeyName(static_cast<e_Key>(value)), name) << value;
    }
}

} // namespace
} // namespace zyn
