// The settings popup and its resolution drop-down in a real window: the player's clicks and
// keys go through SDL's queue, the popups they open run their own loops. Xvfb offers one
// display mode, so the window mode controller is a double with three design modes; the
// settings loop ends by its time limit once the script has run.
#include "engine/controls/TButton.h"
#include "engine/controls/TCheckBox.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/view/CoordConv.h"
#include "engine/standard_screens/ResolutionDropdown.h"
#include "engine/standard_screens/SettingsScreen.h"
#include "engine/standard_screens/StandardScreens.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"

#include "support/OutsideTools.h"
#include "support/StandardScreenWindow.h"
#include "support/TempFolder.h"
#include "support/WindowModeDouble.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <string>
#include <vector>

namespace zyn {
namespace {

const double c_SettingsTimeLimit = 1.5;

// Runs an action once, when the screen it listens to calculates its third frame: objects of
// a screen's very first frames do not yet take the pointer.
class AfterFrames : public ScreenEventSink {
public:
    explicit AfterFrames(std::function<void()> action) : m_Action(std::move(action)) {}

    void OnScreenCalcScene(Screen &, float) override
    {
        if (++m_Frames == 3) {
            m_Action();
        }
    }

private:
    std::function<void()> m_Action;
    int m_Frames = 0;
};

class SettingsWindowTest : public test::StandardScreenWindow {
protected:
    WindowModeController * MakeWindowModeController(Window & window) override
    {
        modes = new test::WindowModeDouble(
            window, {VideoMode(1024, 768, 32), VideoMode(1280, 720, 32), VideoMode(1280, 800, 32)},
            VideoMode(1024, 768, 32));
        modes->resizesWindow = true;
        return modes.Get();
    }

    void SetUp() override
    {
        test::StandardScreenWindow::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(manager->GetStandardScreens().GetScreen(e_StandardScreenType::Settings, settings));
    }
    void TearDown() override
    {
        if (settings) {
            settings->GetEvents().RemoveSink(m_Later);
        }
        test::StandardScreenWindow::TearDown();
    }

    // Runs the settings popup until its time limit.
    void RunSettings() { manager->ShowPopupModal(*settings, true, c_SettingsTimeLimit); }
    // A step of the script that acts a few frames after the settings showed.
    test::ScriptedPopups::Step Later(std::function<void()> action)
    {
        return [this, action](Screen &) {
            settings->GetEvents().RemoveSink(m_Later);
            m_Later = AfterFrames(action);
            settings->GetEvents().AddSink(m_Later);
        };
    }
    template <class T>
    RefCounterPtr<T> Object(const std::string & name) const
    {
        RefCounterPtr<T> object;
        settings->GetObjects().GetTypedObject(name, object);
        return object;
    }
    // A click at the centre of the settings' check box.
    void ClickBox(const std::string & name) const
    {
        const RectT<float> rect = Object<TCheckBox>(name)->GetGraphic()->GetPlacementRect(true);
        script->ClickAt(*settings, PointT<float>((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    }
    bool WasOpened(const std::string & prefix) const
    {
        const std::vector<std::string> & opened = script->Opened();
        return std::any_of(opened.begin(), opened.end(),
                           [&prefix](const std::string & screen) { return screen.rfind(prefix, 0) == 0; });
    }

    RefCounterPtr<test::WindowModeDouble> modes;
    ScreenRefCounterPtr<SettingsScreen> settings;

private:
    AfterFrames m_Later {[] {}};
};

// A refused switch tells the player and leaves the box as clicked.
TEST_F(SettingsWindowTest, ARefusedFullScreenSwitchIsReported)
{
    modes->refuseFullScreen = true;
    script->Then(Later([this] { ClickBox("Fullscreen"); }));
    script->Then([this](Screen &) { script->Press(SDL_SCANCODE_RETURN); });
    RunSettings();
    EXPECT_TRUE(WasOpened("message:No full screen")) << ::testing::PrintToString(script->Opened());
    EXPECT_TRUE(Object<TCheckBox>("Fullscreen")->IsChecked());
    EXPECT_TRUE(modes->switches.empty());
}

// A switch into full screen asks; an unanswered question gives up when its countdown runs
// out and windowed mode comes back, "Yes" keeps full screen.
TEST_F(SettingsWindowTest, ASwitchIntoFullScreenIsConfirmed)
{
    data.Edit("xml/framework.xml", "<DisplayTime>10</DisplayTime>", "<DisplayTime>0.3</DisplayTime>");
    manager->GetStandardScreens().ClearCachedScreens();
    ASSERT_TRUE(manager->GetStandardScreens().GetScreen(e_StandardScreenType::Settings, settings));
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        modes->switches.clear();
        script->Then(Later([this] { ClickBox("Fullscreen"); }));
        script->Then([this, answer](Screen &) {
            if (answer) {
                script->Press(SDL_SCANCODE_RETURN);
            }
        });
        RunSettings();
        EXPECT_TRUE(WasOpened("message:Keep this mode?")) << ::testing::PrintToString(script->Opened());
        const std::vector<bool> switches = answer ? std::vector<bool>{true} : std::vector<bool>{true, false};
        EXPECT_EQ(modes->switches, switches);
        EXPECT_EQ(Object<TCheckBox>("Fullscreen")->IsChecked(), answer);
        settings->QuitScreenLoop();
        Object<TCheckBox>("Fullscreen")->SetChecked(false);
    }
}

// In a window a new resolution applies without a question, and the label follows it.
TEST_F(SettingsWindowTest, AResolutionChangeInAWindowNeedsNoConfirmation)
{
    script->Then(Later([this] { script->Click(*Object<TButton>("Resolution")); }));
    script->Then([this](Screen &) {
        script->Press(SDL_SCANCODE_DOWN);
        script->Press(SDL_SCANCODE_RETURN);
    });
    RunSettings();
    EXPECT_TRUE(WasOpened("impl::ResolutionDropdown")) << ::testing::PrintToString(script->Opened());
    EXPECT_FALSE(WasOpened("message:")) << ::testing::PrintToString(script->Opened());
    EXPECT_EQ(modes->preferredMode, VideoMode(1280, 720, 32));
    EXPECT_EQ(Object<TText>("ResolutionLabel")->GetText().GetText(), "1280x720  (16:9)");
    EXPECT_FALSE(Object<TButton>("Resolution")->IsGrayed());
}

// The list of modes opens right under its button, its left edge on the button's, though its
// description places it far above the button, over the popup's title: it offers the
// button's choices. A button too near the world's foot for the list has it right above it.
// Measured in the window, while the list shows.
TEST_F(SettingsWindowTest, TheResolutionListOpensUnderItsButtonOrAboveItAtTheFoot)
{
    RectT<float> world;
    settings->GetProjectedRect(world);
    const TButton & resolution = *Object<TButton>("Resolution");
    for (const bool atTheFoot : {false, true}) {
        SCOPED_TRACE(atTheFoot ? "at the foot" : "where described");
        if (atTheFoot) {
            resolution.GetGraphic()->Placement().SetPosition(10.0f, world.bottom - 40.0f, e_ValueTerm::Term0);
        }
        RectT<float> button;
        RectT<float> list;
        script->Then(Later([this] { script->Click(*Object<TButton>("Resolution")); }));
        script->Then([&](Screen &) {
            button = settings->GetCoordConv().WorldToWindowFloat(resolution.GetGraphic()->GetPlacementRect(true));
            impl::ResolutionDropdown & dropdown = *settings->GetResolutionDropdown();
            dropdown.GetScreenRect(list);
            list = dropdown.GetCoordConv().WorldToWindowFloat(list);
            script->Press(SDL_SCANCODE_ESCAPE);
        });
        RunSettings();
        ASSERT_TRUE(WasOpened("impl::ResolutionDropdown")) << ::testing::PrintToString(script->Opened());
        if (atTheFoot) {
            EXPECT_NEAR(list.bottom, button.top, 1.0f);
        } else {
            EXPECT_NEAR(list.top, button.bottom, 1.0f);
        }
        EXPECT_NEAR(list.left, button.left, 1.0f);
    }
}

// The rows' backgrounds in the window: a strip beside the texts and boxes shows the row
// pictures as ImageMagick stacks them, light, dark, bottom for three modes and dark, light,
// dark, bottom for four.
TEST_F(SettingsWindowTest, TheRowPicturesAlternateUpToTheBottomOne)
{
    impl::ResolutionDropdown & dropdown = *settings->GetResolutionDropdown();
    const test::TempFolder files;
    const std::string rows = data.data.Path() + "/GameData/gfx/dropdown/row_";
    const struct {
        std::vector<VideoMode> modes;
        std::vector<const char *> pictures;
    } cases[] = {
        {{VideoMode(1024, 768, 32), VideoMode(1280, 720, 32), VideoMode(1280, 800, 32)}, {"light", "dark", "bottom"}},
        {{VideoMode(1024, 768, 32), VideoMode(1280, 720, 32), VideoMode(1280, 800, 32), VideoMode(1366, 768, 32)},
         {"dark", "light", "dark", "bottom"}},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.modes.size());
        modes->modes = c.modes;
        dropdown.SetActive(true);
        dropdown.InitScreenLoop(false);
        dropdown.CalcScene();
        const RefCounterPtr<Image> screen = GL().Frame([&] { dropdown.RenderScene(); });
        dropdown.QuitScreenLoop();

        // The first box stands 5 units into its row; the strip is the rows' last 15 columns.
        const RectT<float> box = dropdown.GetRowCheckBoxes().front()->GetGraphic()->GetPlacementRect(true);
        const PointT<int> corner =
            dropdown.GetCoordConv().WorldToWindow(PointT<float>(box.left - 5.0f, box.top - 5.0f));
        const int height = 30 * static_cast<int>(c.modes.size());
        std::string strip;
        for (int y = 0; y < height; ++y) {
            for (int x = 285; x < 300; ++x) {
                const Color pixel = screen->GetPixelColor(PointT<int>(corner.x + x, corner.y + y));
                strip += {static_cast<char>(pixel.r), static_cast<char>(pixel.g), static_cast<char>(pixel.b)};
            }
        }
        const std::string shot = files.Path() + "/shot.rgb";
        test::WriteFileBytes(shot, strip);
        std::string stacked;
        for (const char * picture : c.pictures) {
            stacked += " " + test::QuoteForShell(rows + picture + ".png");
        }
        const std::string reference = files.Path() + "/reference.png";
        ASSERT_EQ(test::RunCommand("convert" + stacked + " -append -crop 15x" + std::to_string(height) +
                                   "+285+0 +repage -alpha off " + test::QuoteForShell(reference)),
                  0);
        const std::string compared =
            test::CommandOutput("compare -metric AE -size 15x" + std::to_string(height) + " -depth 8 " +
                                test::QuoteForShell("rgb:" + shot) + " " + test::QuoteForShell(reference) + " null:");
        EXPECT_EQ(compared, "0") << compared;
    }
}

} // namespace
} // namespace zyn
