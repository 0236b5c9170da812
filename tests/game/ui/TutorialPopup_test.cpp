#include "game/ui/TutorialPopup.h"

#include "engine/controls/TCheckBox.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/ScriptBudget.h"
#include "engine/runtime/ScriptWorkAccount.h"
#include "engine/screens/ScreenManager.h"
#include "engine/shell/Window.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"
#include "game/services/GameExtraSettingsObserver.h"
#include "game/ui/OfferTutorial.h"

#include "support/EndAsked.h"
#include "support/FakeScriptClock.h"
#include "support/GameStateFixture.h"
#include "support/InGamePopupData.h"
#include "support/ScreenSetup.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using ::testing::HasSubstr;
using zyn::PointT;
using zyn::RefCounterPtr;

// A UI binding to an element centred on a point the test moves, of a size the test sets (none
// at first), writing the popup's calls as lines.
class MovableBinding : public UIBinding {
public:
    explicit MovableBinding(const PointT<float> & point) : point(point) {}
    PointT<float> GetPosition() const override { return point; }
    PointT<float> GetAnchorPosition(const PointT<float> & anchor) const override
    {
        return PointT<float>(point.x + (anchor.x - 0.5f) * size.x, point.y + (anchor.y - 0.5f) * size.y);
    }
    std::int32_t OnPopupOpened() override
    {
        calls.push_back("opened");
        return 7;
    }
    void OnPopupClosed(std::int32_t token) override { calls.push_back("closed " + std::to_string(token)); }

    PointT<float> point;
    PointT<float> size;
    std::vector<std::string> calls;
};

// Ends the loop of every screen that starts one, noting whether a tutorial was showing then.
// Before that it runs one frame of the loop as the renderer sees it: the screen drawn or not,
// and the frame presented or not (the game may end between the two), while the end is asked
// or not.
class LoopCloser : public zyn::ScreenEventSink {
public:
    explicit LoopCloser(zyn::Renderer & renderer) : renderer(renderer) {}
    void OnInitScreenLoop(zyn::Screen & screen, bool) override
    {
        showingInside.push_back(TutorialPopup::s_Showing);
        if (inside) {
            inside();
        }
        if (draw && renderer.BeginScene()) {
            screen.RenderScene();
            renderer.EndScene();
        }
        if (present) {
            const std::unique_ptr<zyn::test::EndAsked> asked(endAsked ? new zyn::test::EndAsked : nullptr);
            renderer.Display();
        }
        screen.QuitScreenLoop();
    }
    zyn::Renderer & renderer;
    bool draw = true;
    bool present = true;
    bool endAsked = false;
    // What a screen below does while the loop runs, before anything of it is drawn.
    std::function<void()> inside;
    std::vector<bool> showingInside;
};

// The game state of the catalogue fixture and the in-game popups' data on a window of
// 800 x 600, whose world is the window.
class TutorialPopupTest : public ::testing::Test, public zyn::test::GameStateFixture {
protected:
    ~TutorialPopupTest() override
    {
        manager->GetScreenEvents().RemoveSink(closer);
        manager->ReleaseScreens();
    }

    RefCounterPtr<TutorialPopup> Make(const PointT<int> & direction) const
    {
        return TutorialPopup::Create(std::string(), direction, *templatePopup, "hello");
    }
    static zyn::RectT<float> RectOf(const zyn::Screen & screen)
    {
        zyn::RectT<float> rect;
        screen.GetScreenRect(rect);
        return rect;
    }
    static bool IsEnabled(const TutorialPopup & popup, const std::string & name)
    {
        RefCounterPtr<zyn::TObject> object;
        popup.GetObjects().GetTypedObject(name, object);
        return object->IsEnabled();
    }
    void Frame(zyn::Screen & screen) const
    {
        setup.AdvanceClocks(1.0f / 60);
        screen.CalcScene();
    }

    bool written = (zyn::test::WriteInGamePopupData(data), true);
    zyn::test::ScreenSetup setup;
    RefCounterPtr<zyn::ScreenManager> manager{new zyn::ScreenManager(*setup.context, nullptr)};
    RefCounterPtr<TutorialPopup> templatePopup{new TutorialPopup(*setup.context, zyn::ProgressInfo::NoProgress(),
                                                                 zyn::XmlPath("project/Screens/GameUI/TutorialPopup"))};
    LoopCloser closer{*setup.renderer};
};

// The side or corner facing the target lies on the bound point, moved by the offset, and the
// arrow of the direction is the only one shown.
TEST_F(TutorialPopupTest, TheDirectionChoosesTheAnchorAndTheArrow)
{
    struct Case {
        PointT<int> direction;
        const char * arrow;
        PointT<float> anchorShare;
    };
    const std::vector<std::string> arrows = {"ArrowM0", "Arrow0M", "ArrowPP"};
    for (const Case & c : {Case{{0, -1}, "Arrow0M", {0.5f, 0.0f}}, Case{{1, 1}, "ArrowPP", {1.0f, 1.0f}},
                           Case{{-1, 0}, "ArrowM0", {0.0f, 0.5f}}}) {
        SCOPED_TRACE(c.arrow);
        const RefCounterPtr<TutorialPopup> popup = Make(c.direction);
        const RefCounterPtr<MovableBinding> binding(new MovableBinding(PointT<float>(400, 300)));
        popup->PlaceAt(binding.Get(), PointT<float>(10, 20));
        const zyn::RectT<float> rect = RectOf(*popup);
        EXPECT_FLOAT_EQ(rect.left + rect.GetWidth() * c.anchorShare.x, 410.0f);
        EXPECT_FLOAT_EQ(rect.top + rect.GetHeight() * c.anchorShare.y, 320.0f);
        for (const std::string & arrow : arrows) {
            EXPECT_EQ(IsEnabled(*popup, arrow), arrow == c.arrow) << arrow;
        }
        RefCounterPtr<zyn::TText> message;
        popup->GetObjects().GetTypedObject("Message", message);
        EXPECT_EQ(message->GetText().GetText(), "Hello");
    }
    // The template itself keeps its arrows as described.
    EXPECT_FALSE(IsEnabled(*templatePopup, "ArrowPP"));
}

// While active, every frame takes the target's new point; an inactive popup stays.
TEST_F(TutorialPopupTest, FollowsItsTargetOnlyWhileActive)
{
    const RefCounterPtr<TutorialPopup> popup = Make(PointT<int>(0, -1));
    const RefCounterPtr<MovableBinding> binding(new MovableBinding(PointT<float>(400, 300)));
    popup->PlaceAt(binding.Get(), PointT<float>());
    popup->SetActive(true);
    binding->point = PointT<float>(300, 200);
    Frame(*popup);
    EXPECT_FLOAT_EQ(RectOf(*popup).top, 200.0f);

    popup->SetActive(false);
    binding->point = PointT<float>(500, 400);
    Frame(*popup);
    EXPECT_FLOAT_EQ(RectOf(*popup).top, 200.0f);
    popup->SetActive(true);
    Frame(*popup);
    EXPECT_FLOAT_EQ(RectOf(*popup).top, 400.0f);
}

// The target anchor picks the point of the bound element that the popup points at (its
// centre by default), on placing, on every frame and in a rebuilt popup.
TEST_F(TutorialPopupTest, TheTargetAnchorPicksThePointOfTheBoundElement)
{
    const RefCounterPtr<MovableBinding> binding(new MovableBinding(PointT<float>(400, 300)));
    binding->size = PointT<float>(200, 100);
    struct Case {
        PointT<float> anchor;
        PointT<float> expected;
    };
    // The popup points down: its bottom middle lies on the target point.
    for (const Case & c : {Case{{0.5f, 0.5f}, {400, 300}}, Case{{0, 0}, {300, 250}}, Case{{1, 0.25f}, {500, 275}}}) {
        SCOPED_TRACE(testing::Message() << c.anchor.x << "," << c.anchor.y);
        const RefCounterPtr<TutorialPopup> popup = Make(PointT<int>(0, 1));
        if (c.anchor == PointT<float>(0.5f, 0.5f)) {
            popup->PlaceAt(binding.Get(), PointT<float>());
        } else {
            popup->PlaceAt(binding.Get(), PointT<float>(), c.anchor);
        }
        const auto pointedAt = [](const zyn::Screen & screen) {
            const zyn::RectT<float> rect = RectOf(screen);
            return PointT<float>((rect.left + rect.right) * 0.5f, rect.bottom);
        };
        EXPECT_EQ(pointedAt(*popup), c.expected);

        popup->SetActive(true);
        popup->InitScreenLoop(false);
        binding->point = PointT<float>(300, 200);
        Frame(*popup);
        EXPECT_EQ(pointedAt(*popup), c.expected - PointT<float>(100, 100));

        const zyn::ScreenRefCounterPtr<zyn::Screen> held(popup.Get());
        popup->Recreate(zyn::ProgressInfo::NoProgress());
        binding->point = PointT<float>(400, 300);
        Frame(*held);
        EXPECT_EQ(pointedAt(*held), c.expected);
        held->QuitScreenLoop();
    }
}

// The loop tells the binding when it opens and closes, with its token, and the shared flag
// is set exactly in between.
TEST_F(TutorialPopupTest, TheLoopSetsTheShowingFlagAndTellsTheBinding)
{
    const RefCounterPtr<TutorialPopup> popup = Make(PointT<int>(1, 0));
    const RefCounterPtr<MovableBinding> binding(new MovableBinding(PointT<float>(400, 300)));
    popup->PlaceAt(binding.Get(), PointT<float>());
    EXPECT_FALSE(TutorialPopup::s_Showing);
    popup->InitScreenLoop(false);
    EXPECT_TRUE(TutorialPopup::s_Showing);
    EXPECT_EQ(popup->GetModalResult(), zyn::e_ModalResult::Cancel);
    popup->QuitScreenLoop();
    EXPECT_FALSE(TutorialPopup::s_Showing);
    EXPECT_EQ(binding->calls, (std::vector<std::string>{"opened", "closed 7"}));
}

// A tutorial that a script showed is that script's work: its steps and its drawing count for
// the script's frame bound, so that a tutorial that costs frames past it stops the script.
TEST_F(TutorialPopupTest, ATutorialsStepsAndDrawingAreChargedToTheScriptThatShowedIt)
{
    struct Case {
        const char * name;
        void (*work)(TutorialPopup &);
    };
    const Case cases[] = {
        {"steps", [](TutorialPopup & popup) { popup.CalcScene(); }},
        {"drawing", [](TutorialPopup & popup) { popup.RenderScene(); }},
    };
    for (const Case & c : cases) {
        zyn::test::FakeScriptClock clock;
        const RefCounterPtr<zyn::ScriptBudget> budget(new zyn::ScriptBudget(zyn::ScriptBudget::e_Turns::ByGame));
        budget->SetClockReadings(clock);
        const int script = 0;
        budget->Join(&script, "script");
        const RefCounterPtr<TutorialPopup> popup = Make(PointT<int>(0, 1));
        popup->SetMaker(zyn::ScriptWorkAccount(*budget, &script));
        popup->SetActive(true);
        // Whatever the engine does from one reading of the clock to the next takes longer than
        // the frame bound's whole allowance.
        clock.SetTick(10 * zyn::ScriptBudget::c_DefaultSlowAllowance);
        c.work(*popup);
        clock.SetTick(0.0);
        budget->NewTurn();
        EXPECT_TRUE(budget->IsStoppedForItsShare(&script)) << c.name;
    }
}

// Rebuilt while its loop runs (a reload of the screens), the popup stays a tutorial with its
// place, arrow, binding and check box, and the end of its loop still clears the shared flag
// and tells the binding.
TEST_F(TutorialPopupTest, ARebuiltPopupStaysATutorial)
{
    const RefCounterPtr<TutorialPopup> popup = Make(PointT<int>(1, 1));
    const RefCounterPtr<MovableBinding> binding(new MovableBinding(PointT<float>(400, 300)));
    popup->PlaceAt(binding.Get(), PointT<float>(5, 5));
    RefCounterPtr<zyn::TCheckBox> box;
    popup->GetObjects().GetTypedObject("DontShow", box);
    box->SetChecked(true);
    popup->SetActive(true);
    popup->InitScreenLoop(false);
    const zyn::ScreenRefCounterPtr<zyn::Screen> held(popup.Get());
    popup->Recreate(zyn::ProgressInfo::NoProgress());

    auto * replacement = dynamic_cast<TutorialPopup *>(held.Get());
    ASSERT_NE(replacement, nullptr);
    ASSERT_NE(replacement, popup.Get());
    EXPECT_EQ(RectOf(*replacement), RectOf(*popup));
    EXPECT_TRUE(IsEnabled(*replacement, "ArrowPP"));
    EXPECT_TRUE(replacement->IsActive());
    binding->point = PointT<float>(200, 100);
    Frame(*replacement);
    EXPECT_FLOAT_EQ(RectOf(*replacement).bottom, 105.0f);
    replacement->QuitScreenLoop();
    EXPECT_FALSE(TutorialPopup::s_Showing);
    EXPECT_EQ(binding->calls, (std::vector<std::string>{"opened", "closed 7"}));
    EXPECT_FALSE(GameExtraSettingsObserver::Instance().IsTutorialEnabled());
}

// "DontShow" checked at closing switches tutorials off in the player's document on disk;
// unchecked leaves them on.
TEST_F(TutorialPopupTest, ClosingWithDontShowCheckedSwitchesTutorialsOffForThePlayer)
{
    RefCounterPtr<zyn::Player> player;
    zyn::PlayerManager::Instance().CreateNewPlayer("Ann", player);
    zyn::PlayerManager::Instance().SetActivePlayer(*player);
    for (const bool checked : {false, true}) {
        const RefCounterPtr<TutorialPopup> popup = Make(PointT<int>(0, 1));
        RefCounterPtr<zyn::TCheckBox> box;
        popup->GetObjects().GetTypedObject("DontShow", box);
        box->SetChecked(checked);
        popup->InitScreenLoop(false);
        popup->QuitScreenLoop();
        EXPECT_EQ(GameExtraSettingsObserver::Instance().IsTutorialEnabled(), !checked);
    }
    const std::string file = zyn::test::ReadFileBytes(player->DataStorage().GetDataFilePath("framework"));
    EXPECT_THAT(file, HasSubstr("<TutorialEnabled>false</TutorialEnabled>"));
}

// The common caller steps: each test that refuses (no template, the caller not active, another
// tutorial open, a press held, tutorials off) leaves the flag alone; a shown tutorial
// sets its flag and is not offered again.
TEST_F(TutorialPopupTest, OfferTutorialShowsEachTutorialOnce)
{
    GameState & state = Build();
    manager->GetScreenEvents().AddSink(closer);
    const RefCounterPtr<MovableBinding> target(new MovableBinding(PointT<float>(400, 300)));
    const RefCounterPtr<zyn::test::ProbeScreen> caller(new zyn::test::ProbeScreen(*setup.context, "caller"));
    caller->SetActive(true);
    const TutorialOffer offer{"hello", PointT<int>(0, 1), PointT<float>(), caller.Get()};
    const auto offerWith = [&](const TutorialPopup * popup, const TutorialOffer & o) {
        return OfferTutorial(*manager, state, popup, o, target.Get());
    };

    EXPECT_FALSE(offerWith(nullptr, offer));
    caller->SetActive(false);
    EXPECT_FALSE(offerWith(templatePopup.Get(), offer));
    caller->SetActive(true);
    TutorialPopup::s_Showing = true;
    EXPECT_FALSE(offerWith(templatePopup.Get(), offer));
    TutorialPopup::s_Showing = false;
    // A tip opened under a held press would take its release, and the click would not count.
    zyn::MouseInput & mouse = setup.context->GetWindow().GetMouseInput();
    const bool held[zyn::MouseInput::c_ButtonCount] = {true, false, false};
    mouse.FireMouseEnter(PointT<int>(10, 10), held);
    EXPECT_FALSE(offerWith(templatePopup.Get(), offer));
    mouse.FireMouseButtonUp(zyn::e_MouseButton::Left);
    GameExtraSettingsObserver::Instance().SetTutorialEnabled(false);
    EXPECT_FALSE(offerWith(templatePopup.Get(), offer));
    GameExtraSettingsObserver::Instance().SetTutorialEnabled(true);
    EXPECT_FALSE(state.GetStateFlag("hello_shown"));
    EXPECT_TRUE(closer.showingInside.empty());

    EXPECT_TRUE(offerWith(templatePopup.Get(), offer));
    EXPECT_TRUE(state.GetStateFlag("hello_shown"));
    EXPECT_FALSE(offerWith(templatePopup.Get(), offer));
    EXPECT_EQ(closer.showingInside, std::vector<bool>{true});
    EXPECT_FALSE(TutorialPopup::s_Showing);

    // Without a caller neither another open tutorial nor activity counts.
    TutorialPopup::s_Showing = true;
    EXPECT_TRUE(offerWith(templatePopup.Get(), TutorialOffer{"other", PointT<int>(1, 1), PointT<float>(), nullptr}));
    EXPECT_FALSE(TutorialPopup::s_Showing);
}

// While the game closes no popup's loop runs: a tutorial offered then, with its caller or
// without one, would never be seen, so it is not offered and keeps its flag for the next start.
TEST_F(TutorialPopupTest, ATutorialOfferedWhileTheGameClosesWaitsForTheNextStart)
{
    GameState & state = Build();
    manager->GetScreenEvents().AddSink(closer);
    const RefCounterPtr<MovableBinding> target(new MovableBinding(PointT<float>(400, 300)));
    const RefCounterPtr<zyn::test::ProbeScreen> caller(new zyn::test::ProbeScreen(*setup.context, "caller"));
    caller->SetActive(true);
    for (const zyn::Screen * by : {static_cast<const zyn::Screen *>(caller.Get()), static_cast<const zyn::Screen *>(nullptr)}) {
        const TutorialOffer offer{by ? "called" : "uncalled", PointT<int>(1, 1), PointT<float>(), by};
        setup.context->QuitGameLoop();
        EXPECT_TRUE(TutorialPopup::MustWait(*templatePopup));
        EXPECT_FALSE(OfferTutorial(*manager, state, templatePopup.Get(), offer, target.Get())) << offer.id;
        EXPECT_FALSE(state.GetStateFlag(offer.id + "_shown")) << offer.id;
        setup.context->RestartGameLoop();
        EXPECT_TRUE(OfferTutorial(*manager, state, templatePopup.Get(), offer, target.Get())) << offer.id;
        EXPECT_TRUE(state.GetStateFlag(offer.id + "_shown")) << offer.id;
    }
    EXPECT_EQ(closer.showingInside, std::vector<bool>(2, true));
}

// A tutorial counts as shown only once a frame that drew it was presented before anything
// asked the game to end: the game may close in the very frame that first draws it (the frame
// is then never presented, or presented while the close waits to be taken), and the tip must
// come at the next start.
TEST_F(TutorialPopupTest, ATutorialCountsAsShownOnlyOnceAPresentedFrameShowedIt)
{
    GameState & state = Build();
    manager->GetScreenEvents().AddSink(closer);
    const RefCounterPtr<MovableBinding> target(new MovableBinding(PointT<float>(400, 300)));
    const struct {
        const char * id;
        bool draw;
        bool present;
        bool endAsked;
        bool shown;
    } cases[] = {
        {"neither", false, false, false, false},
        {"drawn", true, false, false, false},
        {"presented undrawn", false, true, false, false},
        {"drawn and presented", true, true, false, true},
        {"drawn and presented as the end is asked", true, true, true, false},
    };
    for (const auto & c : cases) {
        closer.draw = c.draw;
        closer.present = c.present;
        closer.endAsked = c.endAsked;
        const TutorialOffer offer{c.id, PointT<int>(1, 1), PointT<float>(), nullptr};
        EXPECT_TRUE(OfferTutorial(*manager, state, templatePopup.Get(), offer, target.Get())) << c.id;
        EXPECT_EQ(state.GetStateFlag(offer.id + "_shown"), c.shown) << c.id;
    }
    closer.endAsked = false;
    // A tip drawn in a frame that is not presented, rebuilt, and presented by a later frame
    // of its loop counts.
    const RefCounterPtr<TutorialPopup> popup = Make(PointT<int>(0, 1));
    popup->CountAsShownIn(state, "rebuilt_shown");
    popup->SetActive(true);
    popup->InitScreenLoop(false);
    popup->RenderScene();
    const zyn::ScreenRefCounterPtr<zyn::Screen> held(popup.Get());
    popup->Recreate(zyn::ProgressInfo::NoProgress());
    EXPECT_FALSE(state.GetStateFlag("rebuilt_shown"));
    setup.renderer->Display();
    held->QuitScreenLoop();
    EXPECT_TRUE(state.GetStateFlag("rebuilt_shown"));
}

// A tip is up from its offer to the end of its loop, before a presented frame sets its flag: a
// screen calculating under the loop then offers it again in vain, though another tip may come
// (an offer without a caller does not wait for other tips). A loop that ended unseen leaves
// the tip to be offered again, and the next one that is seen sets the flag.
TEST_F(TutorialPopupTest, ATipThatIsUpIsNotOfferedAgainUntilItsLoopEnds)
{
    GameState & state = Build();
    manager->GetScreenEvents().AddSink(closer);
    const auto offerOf = [&](const char * id) {
        return OfferTutorial(*manager, state, templatePopup.Get(), TutorialOffer{id, PointT<int>(1, 1), PointT<float>(), nullptr},
                             nullptr);
    };
    std::vector<bool> offeredInside;
    closer.present = false;
    closer.inside = [&] {
        if (offeredInside.empty()) {
            offeredInside.push_back(offerOf("up"));
            offeredInside.push_back(offerOf("other"));
        }
    };
    EXPECT_TRUE(offerOf("up"));
    EXPECT_EQ(offeredInside, (std::vector<bool>{false, true}));
    EXPECT_EQ(closer.showingInside.size(), 2u);

    offeredInside.clear();
    closer.inside = [&] {
        if (offeredInside.empty()) {
            offeredInside.push_back(offerOf("unseen"));
        }
    };
    EXPECT_TRUE(offerOf("unseen"));
    EXPECT_EQ(offeredInside, std::vector<bool>{false});
    EXPECT_FALSE(state.IsTipShownOrUp("unseen_shown"));
    closer.inside = nullptr;
    closer.present = true;
    EXPECT_TRUE(offerOf("unseen"));
    EXPECT_TRUE(state.GetStateFlag("unseen_shown"));
    EXPECT_FALSE(offerOf("unseen"));
}

} // namespace
} // namespace TarnelCore
