/*
 * Tests the engine's message popup and the video-mode question built on it, on a 640 by 480 test
 * screen with the standard screens' data files. Most tests make a message from the cached Message
 * prototype through Show, which activates it, starts its loop and runs one frame, and then read
 * button rectangles, popup heights, loop state or modal results. Edits to xml/framework.xml must
 * come before the prototype is first fetched, since they change the description it is built from.
 * The fixture's members are built in declaration order, so the data exists before the screen setup
 * and the manager that uses its context.
 */
#include "engine/controls/TButton.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/screens/ScreenManager.h"
#include "engine/sound/GameSound.h"
#include "engine/standard_screens/ConfirmVideoModeScreen.h"
#include "engine/standard_screens/MessageScreen.h"
#include "engine/standard_screens/StandardScreens.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"

#include "support/LogCapture.h"
#include "support/OggBytes.h"
#include "support/ScreenSetup.h"
#include "support/StandardScreenData.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zyn {
namespace {

using Buttons = std::vector<e_MessageButton>;

// Short names for the answer buttons, so the case tables below read as plain button lists.
const e_MessageButton Ok = e_MessageButton::Ok;
const e_MessageButton Yes = e_MessageButton::Yes;
const e_MessageButton No = e_MessageButton::No;
const e_MessageButton Cancel = e_MessageButton::Cancel;

// Lines of ten characters: each is 20 units high in the test font.
std::string Lines(int count)
{
    // Builds the text for a given number of lines: 3 gives
    // "Abcdefghij{br}Abcdefghij{br}Abcdefghij", 60 units high, and 0 gives an empty text.
    std::string text;
    for (int i = 0; i < count; ++i) {
        // {br} separates lines, so only the lines after the first start with it.
        text += i == 0 ? "Abcdefghij" : "{br}Abcdefghij";
    }
    return text;
}

MessageDefinition Definition(const Buttons & buttons, const std::string & text = "Hello",
                             const std::string & sound = std::string())
{
    // Every test message has the title "Title" and the given text and buttons; the sound name is
    // passed through as given, and only the sound test passes one ("ding").
    return MessageDefinition("Title", text, buttons, Cancel, nullptr, sound);
}

// A message box that shows one message after another and counts the clicks inside it.
class ReusedMessage : public MessageScreen {
public:
    // Built straight from the framework/Popups/Message description rather than from the standard
    // prototype, so one instance can take several messages through SetMessage.
    explicit ReusedMessage(GameContext & context)
        : MessageScreen(context, ProgressInfo::NoProgress(), XmlPath("framework/Popups/Message"))
    {
    }
    using MessageScreen::SetMessage;
    // Raised only by the override below; the click-flag test reads it to tell whether a click
    // reached the inside handler.
    int insideClicks = 0;

protected:
    // Replaces the message screen's own inside-click handling with a count.
    void HandleInsideMouseClick(const MouseInputButtonEvent &) override { ++insideClicks; }
};

// Each test gets its own data, screen setup and manager; nothing is shared between tests.
class MessageScreenTest : public ::testing::Test {
protected:
    // The destructor body runs before the members are destroyed, so the manager and the setup it
    // uses still exist while the screens are released.
    ~MessageScreenTest() override { manager->ReleaseScreens(); }

    // A new message from the standard prototype, active and running its loop.
    RefCounterPtr<MessageScreen> Show(const MessageDefinition & definition)
    {
        // The prototype comes from the standard screens' cache; each call makes a new instance of
        // it, which accepts outside clicks.
        ScreenRefCounterPtr<MessageScreen> prototype;
        EXPECT_TRUE(manager->GetStandardScreens().GetScreen(e_StandardScreenType::Message, prototype));
        return Run(prototype->CreateInstance(definition, MessageScreen::c_OutsideClicks));
    }
    template <class T>
    RefCounterPtr<T> Run(RefCounterPtr<T> screen)
    {
        // Activation and a started loop come first, so that the single zero-length frame below
        // runs as it would on a shown popup and the checks that follow see its laid-out, drawn
        // state.
        screen->SetActive(true);
        screen->InitScreenLoop(false);
        Frame(*screen, 0.0f);
        return screen;
    }
    void Frame(Screen & screen, float dt)
    {
        // The clocks move before CalcScene, so the frame sees dt seconds pass; the countdown test
        // relies on this.
        setup.AdvanceClocks(dt);
        screen.CalcScene();
        screen.RenderScene();
    }
    static RefCounterPtr<TButton> Button(const MessageScreen & screen, const std::string & name)
    {
        RefCounterPtr<TButton> button;
        screen.GetObjects().GetTypedObject(name, button);
        return button;
    }
    // Button positions are read from the graphic's placement rectangle in screen units; 320 in the
    // checks is the middle of the 640 wide screen.
    static RectT<float> RectOf(const TButton & button) { return button.GetGraphic()->GetPlacementRect(true); }
    static RectT<float> ScreenRect(const Screen & screen)
    {
        RectT<float> rect;
        screen.GetScreenRect(rect);
        return rect;
    }
    static Text & MessageText(const MessageScreen & screen)
    {
        RefCounterPtr<TText> text;
        screen.GetObjects().GetTypedObject("Message", text);
        return text->GetText();
    }
    // With alt set, Alt goes down before the key and comes up after it, so both of the key's
    // events see Alt held.
    void Press(e_Key key, bool alt = false)
    {
        KeyboardInput & keyboard = setup.window->GetKeyboardInput();
        if (alt) {
            keyboard.FireKeyDown(e_Key::Alt, false);
        }
        keyboard.FireKeyDown(key, false);
        keyboard.FireKeyUp(key);
        if (alt) {
            keyboard.FireKeyUp(e_Key::Alt);
        }
    }

    // A fixture member so that it can use Show and the other helpers; the test below calls it once
    // per button list.
    void RowOfAnswersIsCentred(const Buttons & buttons);

    test::StandardScreenData game;
    test::ScreenSetup setup{PointT<int>(640, 480)};
    RefCounterPtr<ScreenManager> manager{new ScreenManager(*setup.context, nullptr)};
};

// Ok and cancel: the two buttons of the row stand DistanceButton apart, centred on the popup,
// under the text; yes and no are hidden. The popup shrinks to its content. A button listed
// twice is one button of the row.
TEST_F(MessageScreenTest, TheRowOfAnswersIsCentredUnderTheText)
{
    // The second list names Ok twice; it must give exactly the same row and popup as the first.
    for (const Buttons & buttons : {Buttons{Ok, Cancel}, Buttons{Ok, Cancel, Ok}}) {
        RowOfAnswersIsCentred(buttons);
    }
}

void MessageScreenTest::RowOfAnswersIsCentred(const Buttons & buttons)
{
    // Tells the two button lists apart in a failure message.
    SCOPED_TRACE(buttons.size());
    const RefCounterPtr<MessageScreen> message = Show(Definition(buttons));
    EXPECT_TRUE(Button(*message, "OK")->IsEnabled());
    EXPECT_TRUE(Button(*message, "Cancel")->IsEnabled());
    EXPECT_FALSE(Button(*message, "Yes")->IsEnabled());
    EXPECT_FALSE(Button(*message, "No")->IsEnabled());
    const RectT<float> ok = RectOf(*Button(*message, "OK"));
    const RectT<float> cancel = RectOf(*Button(*message, "Cancel"));
    // 20 is the DistanceButton gap of the test description.
    EXPECT_FLOAT_EQ(cancel.left - ok.right, 20.0f);
    EXPECT_FLOAT_EQ((ok.left + cancel.right) / 2.0f, 320.0f);
    // Text at 40, 20 high; buttons 10 below it, 30 high; 10 below them the bottom background, 16 high.
    const RectT<float> popup = ScreenRect(*message);
    EXPECT_FLOAT_EQ(popup.GetWidth(), 400.0f);
    // Traced from the layout above: text from 40 to 60, a gap of 10 puts the buttons at 70, they
    // end at 100, a gap of 10 reaches 110, and the 16 high bottom background ends the popup at
    // 126.
    EXPECT_FLOAT_EQ(popup.GetHeight(), 126.0f);
    EXPECT_FLOAT_EQ(ok.top - popup.top, 70.0f);
    EXPECT_FLOAT_EQ(cancel.top, ok.top);
}

// The text's box grows to the text, the popup with it up to its described height; without
// buttons the bottom gap follows the text.
TEST_F(MessageScreenTest, TheHeightFollowsTheContentUpToTheDescription)
{
    // One line with a button gives 126; six lines add 100 (five more lines of 20) for 226; twelve
    // would need 346 but stop at the described 300; one line with no buttons gives 86, losing the
    // 30 high row and its 10 gap.
    const struct {
        int lines;
        Buttons buttons;
        float height;
    } cases[] = {{1, {Ok}, 126.0f}, {6, {Ok}, 226.0f}, {12, {Ok}, 300.0f}, {1, {}, 86.0f}};
    for (const auto & c : cases) {
        const RefCounterPtr<MessageScreen> message = Show(Definition(c.buttons, Lines(c.lines)));
        const Text & text = MessageText(*message);
        EXPECT_FLOAT_EQ(text.GetMeasuredHeight(), 20.0f * static_cast<float>(c.lines));
        // The text's box matches the measured text even when the popup itself is capped, so with
        // twelve lines the box is 240 high.
        EXPECT_FLOAT_EQ(text.GetPlacementRect(true).GetHeight(), text.GetMeasuredHeight());
        EXPECT_FLOAT_EQ(ScreenRect(*message).GetHeight(), c.height) << c.lines << " lines";
    }
}

// A button that the description places stays there and is left out of the row.
TEST_F(MessageScreenTest, AButtonWithItsOwnPositionStaysOutOfTheRow)
{
    // Inserts an absolute position before the Yes button's Source, so Yes sits at 5, 7 in screen
    // units.
    game.Edit("xml/framework.xml", "<Yes><Source>", "<Yes><Position>abs 5, abs 7</Position><Source>");
    const RefCounterPtr<MessageScreen> message = Show(Definition({Ok, Yes}));
    const RectT<float> yes = RectOf(*Button(*message, "Yes"));
    EXPECT_FLOAT_EQ(yes.left, 5.0f);
    EXPECT_FLOAT_EQ(yes.top, 7.0f);
    const RectT<float> ok = RectOf(*Button(*message, "OK"));
    // With Yes placed on its own, OK is the whole row and sits centred on 320.
    EXPECT_FLOAT_EQ((ok.left + ok.right) / 2.0f, 320.0f);
}

// Escape asks cancel, then no; Return and the keypad's Return ask ok, then yes, never with
// Alt held; only shown buttons that are not grayed answer.
TEST_F(MessageScreenTest, KeysAnswerThroughTheUsableButtons)
{
    // answers means the key ended the loop; where it does not, the result still read is Cancel.
    // With Yes, No and Cancel listed, Escape gives No and Return gives Yes; Alt blocks both
    // Returns but not Escape.
    const struct {
        Buttons buttons;
        e_Key key;
        bool alt;
        bool answers;
        e_ModalResult result;
    } cases[] = {
        {{Ok, Cancel}, e_Key::Escape, false, true, e_ModalResult::Cancel},
        {{Ok, Cancel}, e_Key::Return, false, true, e_ModalResult::Ok},
        {{Ok, Cancel}, e_Key::NumpadReturn, false, true, e_ModalResult::Ok},
        {{Ok, Cancel}, e_Key::Return, true, false, e_ModalResult::Cancel},
        {{Ok, Cancel}, e_Key::NumpadReturn, true, false, e_ModalResult::Cancel},
        {{Ok, Cancel}, e_Key::Escape, true, true, e_ModalResult::Cancel},
        {{Yes, No, Cancel}, e_Key::Escape, false, true, e_ModalResult::No},
        {{Yes, No, Cancel}, e_Key::Return, false, true, e_ModalResult::Yes},
        {{Ok}, e_Key::Escape, false, false, e_ModalResult::Cancel},
        {{}, e_Key::Return, false, false, e_ModalResult::Cancel},
        {{Ok, Cancel}, e_Key::Space, false, false, e_ModalResult::Cancel},
    };
    for (const auto & c : cases) {
        const RefCounterPtr<MessageScreen> message = Show(Definition(c.buttons));
        Press(c.key, c.alt);
        // A stopped loop is the sign that a key answered.
        EXPECT_EQ(!message->IsScreenLoopRunning(), c.answers) << static_cast<int>(c.key) << " alt " << c.alt;
        EXPECT_EQ(message->GetModalResult().GetCode(), c.result) << static_cast<int>(c.key) << " alt " << c.alt;
    }
    // A grayed OK is shown but not usable, so Return leaves the loop running.
    const RefCounterPtr<MessageScreen> grayed = Show(Definition({Ok, Cancel}));
    Button(*grayed, "OK")->SetGrayed(true);
    Press(e_Key::Return);
    EXPECT_TRUE(grayed->IsScreenLoopRunning());
}

TEST_F(MessageScreenTest, EachAnswerButtonGivesItsResult)
{
    const struct {
        const char * name;
        e_ModalResult result;
    } cases[] = {{"OK", e_ModalResult::Ok}, {"Yes", e_ModalResult::Yes}, {"No", e_ModalResult::No},
                 {"Cancel", e_ModalResult::Cancel}};
    for (const auto & c : cases) {
        // All four buttons are shown, and each click is given straight to OnButtonClick, without
        // going through the mouse.
        const RefCounterPtr<MessageScreen> message = Show(Definition({Ok, Yes, No, Cancel}));
        message->OnButtonClick(*Button(*message, c.name));
        EXPECT_FALSE(message->IsScreenLoopRunning());
        EXPECT_EQ(message->GetModalResult(), c.result) << c.name;
        // These answers carry only their code, so their name stays empty.
        EXPECT_EQ(message->GetModalResult().GetName(), "");
    }
}

// A background picture that is missing shows as the placeholder, as every missing picture
// does, and the log names it.
TEST_F(MessageScreenTest, AMissingBackgroundIsNamedInTheLog)
{
    // Points the bottom background at a file that does not exist; the top background is left
    // unchanged.
    game.Edit("xml/framework.xml", "gfx/message/bottom", "gfx/message/none");
    test::LogCapture log;
    ScreenRefCounterPtr<MessageScreen> prototype;
    ASSERT_TRUE(manager->GetStandardScreens().GetScreen(e_StandardScreenType::Message, prototype));
    RefCounterPtr<SpriteBase> top;
    RefCounterPtr<SpriteBase> bottom;
    prototype->GetBackground(top, bottom);
    // Both sprites are set even so, because the missing one is loaded as the placeholder.
    EXPECT_TRUE(top && bottom);
    std::vector<std::string> errors;
    for (const auto & record : log.Records()) {
        if (record.first == e_LogRecord::Error) {
            errors.push_back(record.second);
        }
    }
    // Exactly one error is logged, and it must name the missing file.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("gfx/message/none"), std::string::npos) << errors[0];
}

// A description without the message text cannot make a message box.
TEST_F(MessageScreenTest, TheMessageTextIsRequired)
{
    // Renames the Message text object to Body in both its opening and its closing tag; the closing
    // edit matches the newline and indentation found in the data file.
    game.Edit("xml/framework.xml", "<Message><Position>", "<Body><Position>");
    game.Edit("xml/framework.xml", "</Message>\n        </TText>", "</Body>\n        </TText>");
    ScreenRefCounterPtr<MessageScreen> prototype;
    // Captures the text of what fetching the prototype throws.
    const std::string message = test::ThrownMessage(
        [&] { manager->GetStandardScreens().GetScreen(e_StandardScreenType::Message, prototype); });
    // rfind with position 0 matches only at the start, so this checks that the text begins with
    // the expected words.
    EXPECT_EQ(message.rfind("T-object was not found: check the object name and type. ObjectName = Message (class "
                            "zyn::TText). It is missing from framework/Popups/Message (",
                            0),
              0u)
        << message;
    // The error also gives the file and line of the description.
    EXPECT_NE(message.find("xml/framework.xml, line "), std::string::npos) << message;
}

// A message box shown again with a longer text grows again up to its described height, and
// its row is laid out anew.
TEST_F(MessageScreenTest, ALaterMessageIsLaidOutAfresh)
{
    // One instance takes two messages in turn, so the second layout must not keep any size from
    // the first.
    const RefCounterPtr<ReusedMessage> message = Run(RefCounterPtr<ReusedMessage>(new ReusedMessage(*setup.context)));
    message->SetMessage(Definition({Ok, Cancel}), MessageScreen::c_OutsideClicks);
    // One line with the OK and Cancel row gives the same 126 as a fresh message.
    EXPECT_FLOAT_EQ(ScreenRect(*message).GetHeight(), 126.0f);
    message->SetMessage(Definition({Ok, Cancel}, Lines(6)), MessageScreen::c_OutsideClicks);
    EXPECT_FLOAT_EQ(ScreenRect(*message).GetHeight(), 226.0f);
    const RectT<float> ok = RectOf(*Button(*message, "OK"));
    // 170 is the one-line offset of 70 plus the 100 that five more lines of 20 add.
    EXPECT_FLOAT_EQ(ok.top - ScreenRect(*message).top, 170.0f);
    EXPECT_FLOAT_EQ(RectOf(*Button(*message, "Cancel")).left - ok.right, 20.0f);
}

// With click flag 1 a click on the popup reaches HandleInsideMouseClick and one outside it is
// ignored; with flag 2 an outside click answers cancel.
TEST_F(MessageScreenTest, ClickFlagsChooseInsideOrOutsideClicks)
{
    // The pointer enters at the middle of the screen with all buttons up, before any click.
    MouseInput & mouse = setup.window->GetMouseInput();
    const bool released[MouseInput::c_ButtonCount] = {false, false, false};
    mouse.FireMouseEnter(PointT<int>(320, 240), released);
    // Each click moves the pointer first, then presses and releases the left button there.
    const auto click = [&](const PointT<int> & point) {
        mouse.FireMouseMove(point);
        mouse.FireMouseButtonDown(e_MouseButton::Left);
        mouse.FireMouseButtonUp(e_MouseButton::Left);
    };
    const RefCounterPtr<ReusedMessage> message = Run(RefCounterPtr<ReusedMessage>(new ReusedMessage(*setup.context)));
    // A message with no buttons, so that every click lands on the popup's body or outside it.
    message->SetMessage(Definition({}), MessageScreen::c_InsideClicks);
    // Hit tests compare the depths of a displayed frame: the renderer's first frame is -1.
    setup.renderer->Display();
    // The frame after Display gives the screen depths that the hit tests compare.
    Frame(*message, 0.0f);
    click(PointT<int>(320, 240));
    EXPECT_EQ(message->insideClicks, 1);
    // 5, 5 lies outside the 400 wide popup centred on 320, whose left edge is at 120.
    click(PointT<int>(5, 5));
    EXPECT_EQ(message->insideClicks, 1);
    EXPECT_TRUE(message->IsScreenLoopRunning());

    // The same instance takes the other flag; now an inside click is no longer counted, and an
    // outside one ends the loop.
    message->SetMessage(Definition({}), MessageScreen::c_OutsideClicks);
    click(PointT<int>(320, 240));
    EXPECT_EQ(message->insideClicks, 1);
    EXPECT_TRUE(message->IsScreenLoopRunning());
    click(PointT<int>(5, 5));
    EXPECT_FALSE(message->IsScreenLoopRunning());
}

// A recreated message is a new instance of the recreated prototype, with the same message.
TEST_F(MessageScreenTest, ARecreatedMessageComesFromTheRecreatedPrototype)
{
    ScreenRefCounterPtr<Screen> prototype;
    ASSERT_TRUE(manager->GetStandardScreens().GetScreen(e_StandardScreenType::Message, prototype));
    // Kept to show that the prototype itself is replaced when the message is recreated.
    Screen * old = prototype.Get();
    ScreenRefCounterPtr<MessageScreen> message(Show(Definition({Yes, No}, "Again")).Get());
    MessageScreen * before = message.Get();
    // Recreate replaces the instance that the pointer holds, so message points to a new screen
    // afterwards.
    message->Recreate(ProgressInfo::NoProgress());
    EXPECT_NE(message.Get(), before);
    EXPECT_EQ(message->GetMessage().message, "Again");
    EXPECT_EQ(message->GetClickFlags(), MessageScreen::c_OutsideClicks);
    // The prototype pointer taken earlier now points to the new prototype, and a fresh lookup in
    // the cache returns that same one.
    EXPECT_NE(prototype.Get(), old);
    ScreenRefCounterPtr<Screen> cached;
    manager->GetStandardScreens().GetScreen(e_StandardScreenType::Message, cached);
    EXPECT_EQ(cached.Get(), prototype.Get());
}

// The message's sound starts on the first frame after each SetMessage, once.
TEST(MessageScreenSoundTest, TheSoundStartsOncePerMessage)
{
    // A standalone test, because the sound file and its xml/sfx.xml entry must exist before the
    // screen setup is built.
    test::StandardScreenData game;
    const std::vector<unsigned char> tone = test::EncodeOggTone(2.0f, 440.0f, 8000);
    game.data.Write("sfx/ding.ogg", std::string(tone.begin(), tone.end()));
    game.data.Write("xml/sfx.xml", "<sfx><ding><File1>ding.ogg</File1></ding></sfx>");
    test::ScreenSetup setup{PointT<int>(640, 480)};
    // Without a sound device the test stops here, since it counts running sounds.
    ASSERT_TRUE(setup.context->HasSound());
    const auto started = [&] {
        return setup.context->GetSound().CadiEngine().GetRunningSounds().size();
    };
    const RefCounterPtr<ReusedMessage> message(new ReusedMessage(*setup.context));
    message->SetMessage(Definition({Ok}, "Hello", "ding"), MessageScreen::c_OutsideClicks);
    // SetMessage alone starts nothing; the sound starts only on a frame.
    EXPECT_EQ(started(), 0u);
    for (int frame = 0; frame < 3; ++frame) {
        message->CalcScene();
    }
    // Three frames start it once, not once per frame.
    EXPECT_EQ(started(), 1u);
    message->SetMessage(Definition({Ok}, "Again", "ding"), MessageScreen::c_OutsideClicks);
    for (int frame = 0; frame < 3; ++frame) {
        message->CalcScene();
    }
    // Two running sounds: the second message started its own while the first was still counted.
    EXPECT_EQ(started(), 2u);
}

// The video-mode question counts its time down in whole seconds and gives up with cancel.
TEST_F(MessageScreenTest, TheVideoModeQuestionCountsDown)
{
    // The question is made from the Message description together with the ConfirmVideoMode one.
    const RefCounterPtr<impl::ConfirmVideoModeScreen> question = Run(RefCounterPtr<impl::ConfirmVideoModeScreen>(
        new impl::ConfirmVideoModeScreen(*setup.context, ProgressInfo::NoProgress(), XmlPath("framework/Popups/Message"),
                                         XmlPath("framework/Popups/ConfirmVideoMode"))));
    RefCounterPtr<TText> header;
    question->GetObjects().GetTypedObject("Header", header);
    EXPECT_EQ(header->GetText().GetText(), "Video mode");
    EXPECT_EQ(MessageText(*question).GetText(), "Keep this mode? 10");
    Frame(*question, 1.0f);
    EXPECT_EQ(MessageText(*question).GetText(), "Keep this mode? 9");
    // At 1.5 seconds the count still shows 9, because it moves only in whole seconds.
    Frame(*question, 0.5f);
    EXPECT_EQ(MessageText(*question).GetText(), "Keep this mode? 9");
    for (int second = 0; second < 8; ++second) {
        Frame(*question, 1.0f);
    }
    // At 9.5 seconds it shows 1 and the loop still runs; the next half second reaches 10 and ends
    // the loop with Cancel.
    EXPECT_EQ(MessageText(*question).GetText(), "Keep this mode? 1");
    EXPECT_TRUE(question->IsScreenLoopRunning());
    Frame(*question, 0.5f);
    EXPECT_FALSE(question->IsScreenLoopRunning());
    EXPECT_EQ(question->GetModalResult(), e_ModalResult::Cancel);

    // Each loop counts from the start again.
    question->InitScreenLoop(false);
    Frame(*question, 0.0f);
    EXPECT_EQ(MessageText(*question).GetText(), "Keep this mode? 10");
}

// Only "Yes" keeps the mode; every other button answers cancel.
TEST_F(MessageScreenTest, TheVideoModeQuestionKeepsTheModeOnlyOnYes)
{
    // The described question also has an OK button; it answers Cancel, as No does.
    for (const char * name : {"Yes", "No", "OK"}) {
        const RefCounterPtr<impl::ConfirmVideoModeScreen> question = Run(RefCounterPtr<impl::ConfirmVideoModeScreen>(
            new impl::ConfirmVideoModeScreen(*setup.context, ProgressInfo::NoProgress(),
                                             XmlPath("framework/Popups/Message"),
                                             XmlPath("framework/Popups/ConfirmVideoMode"))));
        question->OnButtonClick(*Button(*question, name));
        EXPECT_EQ(question->GetModalResult(), std::string(name) == "Yes" ? e_ModalResult::Yes : e_ModalResult::Cancel)
            << name;
    }
}

} // namespace
} // namespace zyn
