// The language screen driven by calls, with English, German and French offered and German,
// the standard language, in force: the locale has no stored choice and the system names none.
#include "engine/controls/TButton.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/resources/Locale.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/screens/ScreenManager.h"
#include "engine/standard_screens/LanguageScreen.h"
#include "engine/standard_screens/StandardScreens.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"

#include "support/FakePersistLocale.h"
#include "support/ScopedEnvironment.h"
#include "support/WindowModeScreens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

// Counts the screen's events.
class ShownScreens : public ScreenEventSink {
public:
    void OnInitScreenLoop(Screen &, bool) override { ++loops; }
    int loops = 0;
};

class LanguageScreenTest : public test::WindowModeScreens {
protected:
    LanguageScreenTest()
    {
        Locale::Instance().LoadLocale(m_Three);
        ResourceLoader::Instance().SetLanguageId(Locale::Instance().GetLanguageId());
    }
    ~LanguageScreenTest() override
    {
        test::FakePersistLocale english({"EN"}, "EN", false, std::string());
        Locale::Instance().LoadLocale(english);
        ResourceLoader::Instance().SetLanguageId("EN");
    }

    ScreenRefCounterPtr<LanguageScreen> Open(e_StandardScreenType type = e_StandardScreenType::LanguagePopup)
    {
        ScreenRefCounterPtr<Screen> screen;
        EXPECT_TRUE(manager->GetStandardScreens().GetScreen(type, screen));
        ScreenRefCounterPtr<LanguageScreen> language(dynamic_cast<LanguageScreen *>(screen.Get()));
        Start(*language);
        return language;
    }
    static std::string Shown() { return ResourceLoader::Instance().GetLanguageId(); }
    // The language of the flag picture that the panel's image shows.
    static std::string FlagName(const LanguageScreen & screen)
    {
        RefCounterPtr<TImage> flag;
        screen.GetObjects().FindTypedObjectDeep("Flag", flag);
        const std::string name = flag->GetSprite()->GetTexture().GetName();
        const std::size_t at = name.find("flag_");
        return at == std::string::npos ? name : name.substr(at + 5, 2);
    }
    static void Click(LanguageScreen & screen, const std::string & name)
    {
        RefCounterPtr<TButton> button;
        screen.GetObjects().GetTypedObject(name, button);
        screen.OnButtonClick(*button);
    }

private:
    test::ScopedEnvironment m_System{"LC_ALL", "C"};
    test::FakePersistLocale m_Three{{"EN", "DE", "FR"}, "DE", true, std::string()};
};

// Steps wrap at both ends; each step shows its language at once, the flag in the panel too.
TEST_F(LanguageScreenTest, StepsWrapAndTheFlagFollows)
{
    const ScreenRefCounterPtr<LanguageScreen> screen = Open();
    EXPECT_EQ(Shown(), "DE");
    EXPECT_EQ(FlagName(*screen), "DE");
    Click(*screen, "Forward");
    EXPECT_EQ(Shown(), "FR");
    EXPECT_EQ(FlagName(*screen), "FR");
    Press(e_Key::Right);
    EXPECT_EQ(Shown(), "EN");
    EXPECT_EQ(FlagName(*screen), "EN");
    Click(*screen, "Back");
    EXPECT_EQ(Shown(), "FR");
    Press(e_Key::Left);
    EXPECT_EQ(Shown(), "DE");
    EXPECT_EQ(FlagName(*screen), "DE");
    // The committed language has not changed.
    EXPECT_EQ(Locale::Instance().GetLanguageId(), "DE");
}

// Escape, another button and a custom quit message go back to the language of the start;
// Return with Alt held does nothing.
TEST_F(LanguageScreenTest, EveryOtherWayOutDropsTheSteps)
{
    game.Edit("xml/framework.xml", "<Width>400</Width><Height>160</Height>",
              "<Width>400</Width><Height>160</Height><CustomQuitMessages>away</CustomQuitMessages>");
    ScreenRefCounterPtr<LanguageScreen> screen = Open();
    Press(e_Key::Right);
    Press(e_Key::Right);
    Press(e_Key::Return, true);
    EXPECT_TRUE(screen->IsScreenLoopRunning());
    Press(e_Key::Escape);
    EXPECT_EQ(screen->GetModalResult(), e_ModalResult::Cancel);
    EXPECT_EQ(Shown(), "DE");

    Start(*screen);
    Click(*screen, "Forward");
    Click(*screen, "Other");
    EXPECT_EQ(screen->GetModalResult(), e_ModalResult::Cancel);
    EXPECT_EQ(Shown(), "DE");

    Start(*screen);
    Click(*screen, "Forward");
    window->Signal(&WindowEventSink::OnWindowCustomMessage, *window, std::string("away"));
    EXPECT_EQ(screen->GetModalResult(), "away");
    EXPECT_EQ(Shown(), "DE");
    EXPECT_FALSE(Locale::Instance().IsLanguageSelected());
}

// OK keeps the shown language and marks it chosen: a later unforced showing answers ok at
// once without running the screen.
TEST_F(LanguageScreenTest, OkKeepsTheLanguageAndMarksItChosen)
{
    const ScreenRefCounterPtr<LanguageScreen> screen = Open(e_StandardScreenType::Language);
    Press(e_Key::Right);
    Press(e_Key::Return);
    EXPECT_EQ(screen->GetModalResult(), e_ModalResult::Ok);
    EXPECT_EQ(Locale::Instance().GetLanguageId(), "FR");
    EXPECT_EQ(Shown(), "FR");
    EXPECT_TRUE(Locale::Instance().IsLanguageSelected());

    ShownScreens shown;
    screen->GetEvents().AddSink(shown);
    EXPECT_EQ(screen->ShowScreen(*manager, false), e_ModalResult::Ok);
    EXPECT_EQ(shown.loops, 0);
    screen->GetEvents().RemoveSink(shown);
}

// With one language there is nothing to choose: even a forced showing answers ok at once.
TEST_F(LanguageScreenTest, OneLanguageNeedsNoChoice)
{
    test::FakePersistLocale one({"DE"}, "DE", true, std::string());
    Locale::Instance().LoadLocale(one);
    const ScreenRefCounterPtr<LanguageScreen> screen = Open(e_StandardScreenType::Language);
    screen->QuitScreenLoop();
    ShownScreens shown;
    screen->GetEvents().AddSink(shown);
    EXPECT_EQ(screen->ShowScreen(*manager, true), e_ModalResult::Ok);
    EXPECT_EQ(shown.loops, 0);
    screen->GetEvents().RemoveSink(shown);
    Start(*screen);
    Press(e_Key::Right);
    EXPECT_EQ(Shown(), "DE");
}

} // namespace
} // namespace zyn
