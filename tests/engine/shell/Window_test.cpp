/*
 * Checks that a window tells its sinks about activity only when the active state really changes
 * and passes custom messages on. Also checks that KeyboardFocus sends text input only to the
 * focused sink and tells the window to show or hide the on-screen keyboard.
 */
#include "engine/shell/KeyboardFocus.h"

#include "support/FakeWindow.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

class ActivityLog : public WindowEventSink {
public:
    void OnWindowActivityChanged(Window & window) override { log.push_back(window.IsActive() ? "active" : "inactive"); }
    void OnWindowCustomMessage(Window &, const std::string & text) override { log.push_back("custom " + text); }

    std::vector<std::string> log;
};

TEST(Window, TheActiveOverrideReportsOnlyRealChanges)
{
    RefCounterPtr<test::FakeWindow> window(new test::FakeWindow(VideoMode(800, 600, 32), false));
    ActivityLog sink;
    window->AddSink(sink);
    // The window starts active, so this call reports nothing, and of the two false calls only the
    // first is a change.
    window->SetActiveOverride(true);
    window->SetActiveOverride(false);
    window->SetActiveOverride(false);
    window->SetActiveOverride(true);
    window->FireCustomMessage("hello");
    EXPECT_EQ(sink.log, (std::vector<std::string> {"inactive", "active", "custom hello"}));
    window->RemoveSink(sink);
}

class TextSink : public KeyboardInputEventSink {
public:
    void OnInputText(KeyboardInput &, char16_t ch) override { text += ch; }
    std::u16string text;
};

TEST(KeyboardFocus, OnlyTheFocusedControlReceivesTextAndTheWindowShowsTheKeyboard)
{
    RefCounterPtr<test::FakeWindow> window(new test::FakeWindow(VideoMode(800, 600, 32), false));
    KeyboardInput & keyboard = window->GetKeyboardInput();
    TextSink first, second;
    {
        KeyboardFocus focus(keyboard.GetEventSource(), *window);
        focus.SetFocus(&first);
        keyboard.FireTextInput(u'a', false);
        focus.SetFocus(&second);
        keyboard.FireTextInput(u'b', false);
        focus.SetFocus(nullptr);
        // With no focus, 'c' reaches neither sink.
        keyboard.FireTextInput(u'c', false);
        focus.SetFocus(&first);
    }
    keyboard.FireTextInput(u'd', false);
    EXPECT_EQ(first.text, u"a") << "the focus leaves the source when it is destroyed";
    EXPECT_EQ(second.text, u"b");
    // One entry per SetFocus: shown for each sink, hidden for the null focus; destroying the focus
    // adds none.
    EXPECT_EQ(window->keyboardShown, (std::vector<bool> {true, true, false, true}));
}

} // namespace
} // namespace zyn
