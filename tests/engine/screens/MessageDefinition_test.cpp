/*
 * Tests the message machinery of screens. It covers how button names parse and map to modal
 * results, and how ButtonOrder in the framework sorts a set of button flags. It also checks how
 * MessageDefinition reads headers, texts, buttons, default button, sound and picture from
 * screens.xml and the text catalogues, and how TMessage objects in a TObjectList reload their
 * texts and pictures when the language changes. The fixture writes all the data and loads a locale
 * with EN and DE before each test, and the tests then read it through XmlPath and EasySettings.
 */
#include "engine/resources/Locale.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/screens/MessageDefinition.h"
#include "engine/screens/Screen.h"
#include "engine/tobjects/TMessage.h"
#include "engine/tobjects/TObjectList.h"

#include "support/FakePersistLocale.h"
#include "support/GameDataFolder.h"
#include "support/PngBytes.h"
#include "support/ScreenSetup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

using ::testing::ElementsAre;
using Buttons = std::vector<e_MessageButton>;

const e_MessageButton Ok = e_MessageButton::Ok;
const e_MessageButton Yes = e_MessageButton::Yes;
const e_MessageButton No = e_MessageButton::No;
const e_MessageButton Cancel = e_MessageButton::Cancel;

// Quit mixes spacing and case in its button names and adds an unknown "maybe". Lost's text id is
// missing and it has no text of its own. Offer's default button is not among its buttons. The
// {lng} in Flag's picture path is what lets the picture follow the language.
const char c_Screens[] = R"(<screens>
  <Quit>
    <Header><TextId>game/Title</TextId></Header>
    <Message><TextId>game/Missing</TextId></Message>
    <Buttons>Yes , NO,maybe</Buttons>
    <DefaultButton>no</DefaultButton>
    <Sound>ask</Sound>
  </Quit>
  <Lost><Message><TextId>game/Missing</TextId></Message><DefaultButton>maybe</DefaultButton></Lost>
  <Offer><Buttons>yes, no</Buttons><DefaultButton>OK</DefaultButton></Offer>
  <Menu>
    <TMessage>
      <Flag><SourceImage>images/flag_{lng}.png</SourceImage></Flag>
      <Plain><SourceImage>images/plain.png</SourceImage></Plain>
      <Text/>
    </TMessage>
  </Menu>
</screens>)";

// Bare has texts but no description in screens.xml. Only Flag's header has a DE translation.
const char c_ScreenTexts[] = "<Quit><Header><EN>Leave?</EN></Header><Message><EN>Really leave?</EN></Message></Quit>"
                             "<Bare><Header><EN>Bare header</EN></Header><Message><EN>Bare text</EN></Message></Bare>"
                             "<Menu><TMessage><Flag><Header><EN>Flag</EN><DE>Flagge</DE></Header></Flag></TMessage>"
                             "</Menu>";

std::string Png(int width, int height)
{
    // Every byte is 255, so the picture is opaque white and only its size tells the files apart.
    const std::vector<std::uint8_t> bytes =
        test::EncodePng(width, height, 6, std::vector<std::uint8_t>(static_cast<size_t>(width * height * 4), 255));
    return std::string(bytes.begin(), bytes.end());
}

class MessageDefinitionTest : public ::testing::Test {
protected:
    MessageDefinitionTest()
    {
        data.Write("xml/framework.xml", "<framework/>");
        data.Write("xml/screens.xml", c_Screens);
        data.Write("xml/text_screens.xml", test::TextDocument(c_ScreenTexts));
        data.Write("xml/text_game.xml", test::TextDocument("<Title><EN>Game</EN></Title>"));
        // The two flags differ in width, 4 against 8, so a test can see which language's picture
        // was loaded.
        data.Write("images/flag_EN.png", Png(4, 4));
        data.Write("images/flag_DE.png", Png(8, 2));
        data.Write("images/plain.png", Png(2, 2));
        test::FakePersistLocale persist({"EN", "DE"}, "EN", true, "EN");
        Locale::Instance().LoadLocale(persist);
    }

    RefCounterPtr<SettingsNode> Node(const std::string & name)
    {
        return EasySettings(XmlPath("screens/" + name));
    }

    // First: it starts the engine's singletons afresh.
    test::GameDataFolder data;
    test::ScreenSetup setup;
    RefCounterPtr<Screen> screen{new Screen(*setup.context)};
};

TEST(MessageButtonTest, NamesAndResults)
{
    struct Name {
        const char * text;
        bool known;
        e_MessageButton button;
    };
    const Name names[] = {{"ok", true, Ok},       {"OK", true, Ok},      {"oK", true, Ok},
                          {"Cancel", true, Cancel}, {"YES", true, Yes},   {"no", true, No},
                          {" ok", false, Yes},    {"okay", false, Yes},  {"", false, Yes}};
    for (const Name & name : names) {
        e_MessageButton button = Yes;
        EXPECT_EQ(MessageButtonFromString(name.text, button), name.known) << name.text;
        EXPECT_EQ(button, name.button) << name.text;
    }

    const std::pair<unsigned, e_ModalResult> results[] = {
        {1, e_ModalResult::Ok},     {2, e_ModalResult::Yes},    {4, e_ModalResult::No},
        {8, e_ModalResult::Cancel}, {0, e_ModalResult::Cancel}, {3, e_ModalResult::Cancel},
        {16, e_ModalResult::Cancel}};
    for (const auto & result : results) {
        EXPECT_EQ(MessageButtonToModalResult(static_cast<e_MessageButton>(result.first)), result.second)
            << result.first;
    }
}

TEST(MessageButtonTest, ButtonOrderSortsTheOfferedButtons)
{
    struct Case {
        const char * framework;
        unsigned flags;
        Buttons expected;
    };
    // The flags are sums of the button values: 6 is Yes and No, 15 all four, 9 Ok and Cancel, 7
    // Ok, Yes and No.
    const Case cases[] = {
        {"<framework/>", 6, {Yes, No}},
        {"<framework/>", 15, {Ok, Yes, No, Cancel}},
        {"<framework><ButtonOrder>no, yes</ButtonOrder></framework>", 6, {No, Yes}},
        {"<framework><ButtonOrder>cancel,ok</ButtonOrder></framework>", 9, {Cancel, Ok}},
        // Unnamed buttons come first, in their standard order.
        {"<framework><ButtonOrder>cancel,ok</ButtonOrder></framework>", 6, {Yes, No}},
        {"<framework><ButtonOrder>cancel,ok</ButtonOrder></framework>", 15, {Yes, No, Cancel, Ok}},
        // Every piece counts for the positions, also one that names no button.
        {"<framework><ButtonOrder>maybe, no, yes</ButtonOrder></framework>", 7, {Ok, No, Yes}},
    };
    for (const Case & c : cases) {
        // A fresh data folder per case, so each case's framework is the one read.
        test::GameDataFolder data;
        data.Write("xml/framework.xml", c.framework);
        EXPECT_EQ(MessageButtons(c.flags), c.expected) << c.framework << " " << c.flags;
    }
}

TEST_F(MessageDefinitionTest, DescriptionsGiveTextsButtonsAndSound)
{
    MessageDefinition quit;
    // The message's id names a missing text: the description's own path finds it.
    EXPECT_TRUE(quit.Load(*Node("Quit"), nullptr));
    // The header's id game/Title is found in text_game.xml.
    EXPECT_EQ(quit.header, "Game");
    EXPECT_EQ(quit.message, "Really leave?");
    // "Yes , NO,maybe" gives Yes and No: spaces and case are ignored and the unknown name is
    // dropped.
    EXPECT_EQ(quit.buttons, (Buttons{Yes, No}));
    EXPECT_EQ(quit.defaultButton, No);
    EXPECT_EQ(quit.sound, "ask");
    EXPECT_FALSE(quit.image);

    const MessageDefinition lost(*Node("Lost"), screen.Get());
    // A text that is found nowhere becomes its own path between question marks.
    EXPECT_EQ(lost.message, "?Lost/Message?");
    EXPECT_EQ(lost.buttons, Buttons{Ok});
    // Without buttons Ok is offered; the unknown default "maybe" leaves Cancel.
    EXPECT_EQ(lost.defaultButton, Cancel);
    EXPECT_FALSE(lost.image);
    MessageDefinition again;
    // Load returns false when the message text was not found.
    EXPECT_FALSE(again.Load(*Node("Lost"), nullptr));

    // The default button need not be offered.
    const MessageDefinition offer(*Node("Offer"), nullptr);
    EXPECT_EQ(offer.buttons, (Buttons{Yes, No}));
    EXPECT_EQ(offer.defaultButton, Ok);
}

TEST_F(MessageDefinitionTest, PathsWithoutDescriptionStillFindTheirTexts)
{
    MessageDefinition bare;
    EXPECT_TRUE(bare.Load(XmlPath("screens/Bare"), screen.Get()));
    EXPECT_EQ(bare.header, "Bare header");
    EXPECT_EQ(bare.message, "Bare text");
    // With no description, the buttons and the default button are the same as in Lost: Ok and
    // Cancel.
    EXPECT_EQ(bare.buttons, Buttons{Ok});
    EXPECT_EQ(bare.defaultButton, Cancel);

    MessageDefinition nowhere;
    EXPECT_FALSE(nowhere.Load(XmlPath("screens/Nowhere"), nullptr));
    EXPECT_EQ(nowhere.message, "?Nowhere/Message?");

    // Given buttons replace the described ones; the default button stays as described.
    const MessageDefinition quit(XmlPath("screens/Quit"), Buttons{Cancel, Ok}, nullptr);
    EXPECT_EQ(quit.buttons, (Buttons{Cancel, Ok}));
    EXPECT_EQ(quit.defaultButton, No);
    const MessageDefinition kept(XmlPath("screens/Quit"), Buttons{}, nullptr);
    // An empty button list counts as none given.
    EXPECT_EQ(kept.buttons, (Buttons{Yes, No}));
}

TEST_F(MessageDefinitionTest, MessageObjectsFollowPermanentLanguageChanges)
{
    RefCounterPtr<TObjectList> list = TObjectList::Create(*screen, XmlPath("screens/Menu"), ProgressInfo::NoProgress());
    RefCounterPtr<TMessage> flag;
    RefCounterPtr<TMessage> plain;
    list->GetTypedObject("Flag", flag);
    list->GetTypedObject("Plain", plain);
    // Under EN the {lng} path loads flag_EN.png, which is 4 wide.
    ASSERT_TRUE(flag->GetMessageDefinition().image);
    EXPECT_EQ(flag->GetMessageDefinition().image->GetWidth(), 4);
    EXPECT_EQ(flag->GetMessageDefinition().header, "Flag");
    const RefCounterPtr<Sprite> plainImage = plain->GetMessageDefinition().image;
    ASSERT_TRUE(plainImage);

    MessageDefinition copied;
    EXPECT_TRUE(list->GetMessageW("Flag", copied));
    // The copy shares the very sprite of the object's definition.
    EXPECT_EQ(copied.image, flag->GetMessageDefinition().image);
    MessageDefinition absent;
    EXPECT_FALSE(list->GetMessageW("Absent", absent));
    // The marker path of a missing message carries the list's full path, Menu/TMessage.
    EXPECT_EQ(absent.message, "?Menu/TMessage/Absent/Message?");

    Locale::Instance().SetLanguageId("DE", true);
    // With true as the second argument neither the picture nor the header changes.
    EXPECT_EQ(flag->GetMessageDefinition().image->GetWidth(), 4);
    EXPECT_EQ(flag->GetMessageDefinition().header, "Flag");

    Locale::Instance().SetLanguageId("DE", false);
    // With false the object reloads: flag_DE.png is 8 wide and the header is the DE text.
    EXPECT_EQ(flag->GetMessageDefinition().image->GetWidth(), 8);
    EXPECT_EQ(flag->GetMessageDefinition().header, "Flagge");
    // The plain picture has no {lng} in its path and stays the same sprite.
    EXPECT_EQ(plain->GetMessageDefinition().image, plainImage);
    // A message without a picture has none to follow the language.
    RefCounterPtr<TMessage> text;
    list->GetTypedObject("Text", text);
    EXPECT_FALSE(text->GetMessageDefinition().image);
    // A copy taken before does not follow.
    EXPECT_EQ(copied.image->GetWidth(), 4);
}

} // namespace
} // namespace zyn
