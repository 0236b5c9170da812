/*
 * Tests how transition settings pick an effect and duration, which transition class each effect
 * makes, how fade, colour-fade and move transitions progress and draw, and how the custom
 * transition and styler registries find factories by name. The TransitionTest fixture's Run helper
 * advances the setup's clocks by a fixed step before each calculation, collects the progress and
 * notes the calculation in which the screen logged OnTransitionOver. Both registries are
 * singletons shared by every test, so each test that registers a factory also unregisters its name
 * before it ends.
 */
#include "engine/resources/SettingsNode.h"
#include "engine/runtime/Exception.h"
#include "engine/screens/CustomTransitionRegistry.h"
#include "engine/screens/ScreenStylerRegistry.h"
#include "engine/screens/ScreenTransitionColorFade.h"
#include "engine/screens/ScreenTransitionFade.h"
#include "engine/screens/ScreenTransitionMove.h"
#include "engine/screens/TransitionInfo.h"

#include "engine/graphics/recording/RecordingPrimitiveRenderer.h"

#include "support/ScreenSetup.h"
#include "support/XmlText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

namespace zyn {
namespace {

using ::testing::ElementsAre;

// Builds a settings node from one XML text; callers dereference the returned pointer within the
// same expression or keep it, so the node outlives Load.
RefCounterPtr<SettingsNode> SettingsOf(const std::string & xml)
{
    return new SettingsNode(SettingsNode::DataNodes{test::ParseXml(xml)}, nullptr);
}

class TransitionTest : public test::ScreenTestBase {
protected:
    // Calculates the transition count times at a steady clock step of dt; returns the
    // progress after each calculation and the number of the calculation in which the screen
    // heard of the end (0: not yet).
    template <class Transition>
    int Run(Transition & transition, int count, float dt, std::vector<float> & progress)
    {
        // Stays 0 until the first calculation that logs OnTransitionOver; later ones do not
        // overwrite it.
        int overIn = 0;
        for (int i = 1; i <= count; ++i) {
            // Clocks move before the calculation, so the first calculation already sees one step
            // of dt elapsed.
            setup.AdvanceClocks(dt);
            // Only log lines added by this calculation are searched, which ties the end to the
            // calculation that caused it.
            const size_t before = log.size();
            transition.CalcScene();
            progress.push_back(transition.GetProgress());
            for (size_t line = before; line < log.size(); ++line) {
                if (log[line].find("OnTransitionOver") != std::string::npos && overIn == 0) {
                    overIn = i;
                }
            }
        }
        return overIn;
    }
};

// Known names match in any case; a name with a space or any unknown name becomes Custom, and a
// node with no Type gives Default.
TEST_F(TransitionTest, TypeTextsSelectEffectsWithoutRegardToCase)
{
    struct Case {
        const char * xml;
        e_TransitionEffect effect;
    };
    const Case cases[] = {
        {"<T><Type>FadeBlack</Type></T>", e_TransitionEffect::FadeBlack},
        {"<T><Type>FADEBLACK</Type></T>", e_TransitionEffect::FadeBlack},
        {"<T><Type>fadewhite</Type></T>", e_TransitionEffect::FadeWhite},
        {"<T><Type>Fade</Type></T>", e_TransitionEffect::Fade},
        {"<T><Type>MoveLeft</Type></T>", e_TransitionEffect::MoveLeft},
        {"<T><Type>moveright</Type></T>", e_TransitionEffect::MoveRight},
        {"<T><Type>MoveTop</Type></T>", e_TransitionEffect::MoveTop},
        {"<T><Type>MoveBottom</Type></T>", e_TransitionEffect::MoveBottom},
        {"<T><Type>None</Type></T>", e_TransitionEffect::None},
        {"<T><Duration>2</Duration></T>", e_TransitionEffect::Default},
        {"<T><Type>Swirl</Type></T>", e_TransitionEffect::Custom},
        {"<T><Type>Fade Black</Type></T>", e_TransitionEffect::Custom},
    };
    for (const Case & c : cases) {
        TransitionInfo info;
        info.Load(*SettingsOf(c.xml));
        EXPECT_EQ(info.GetEffect(), c.effect) << c.xml;
    }
    // Duration is read from the same node as the type, here as 0.75 seconds.
    TransitionInfo timed;
    timed.Load(*SettingsOf("<T><Type>Fade</Type><Duration>0.75</Duration></T>"));
    EXPECT_EQ(timed.GetDuration(), 0.75f);
}

TEST_F(TransitionTest, AScreenNodesOpenOrCloseTransitionWinsOverTheCommonOne)
{
    RefCounterPtr<SettingsNode> screen = SettingsOf("<S><Transition><Type>Fade</Type></Transition>"
                                                    "<CloseTransition><Type>MoveLeft</Type></CloseTransition></S>");
    TransitionInfo open;
    TransitionInfo close;
    open.Load(*screen, e_Transition::Open);
    close.Load(*screen, e_Transition::Close);
    EXPECT_EQ(open.GetEffect(), e_TransitionEffect::Fade);
    EXPECT_EQ(close.GetEffect(), e_TransitionEffect::MoveLeft);

    // A node with no transition child leaves the effect set in the constructor untouched.
    TransitionInfo kept(e_TransitionEffect::FadeWhite, 1.0f);
    kept.Load(*SettingsOf("<S/>"), e_Transition::Open);
    EXPECT_EQ(kept.GetEffect(), e_TransitionEffect::FadeWhite);

    // The node-name check is exact: lowercase "transition" is refused while "OpenTransition" is
    // accepted.
    EXPECT_FALSE(TransitionInfo::IsTransitionNode("transition"));
    EXPECT_TRUE(TransitionInfo::IsTransitionNode("OpenTransition"));
}

// The default info, None, and an effect value outside the enum all fall back to the base
// ScreenTransition, which ends at once.
TEST_F(TransitionTest, EachEffectMakesItsTransitionAndUnknownNamesAnInstantOne)
{
    RefCounterPtr<test::ProbeScreen> screen = MakeProbe("A");
    struct Case {
        TransitionInfo info;
        const std::type_info & type;
    };
    const Case cases[] = {
        {TransitionInfo(), typeid(ScreenTransition)},
        {TransitionInfo(e_TransitionEffect::None, 1.0f), typeid(ScreenTransition)},
        {TransitionInfo(e_TransitionEffect::FadeBlack, 1.0f), typeid(ScreenTransitionColorFade)},
        {TransitionInfo(e_TransitionEffect::Fade, 1.0f), typeid(ScreenTransitionFade)},
        {TransitionInfo(e_TransitionEffect::MoveTop, 1.0f), typeid(ScreenTransitionMove)},
        {TransitionInfo(static_cast<e_TransitionEffect>(42), 1.0f), typeid(ScreenTransition)},
        // A name given in code is always a custom lookup, even a built-in one.
        {TransitionInfo(std::string("Fade"), 1.0f), typeid(ScreenTransition)},
    };
    for (const Case & c : cases) {
        RefCounterPtr<ScreenTransition> made;
        // The transition comes back through the last argument; the null previous transition is
        // accepted.
        c.info.CreateTransition(*screen, true, nullptr, made);
        ASSERT_TRUE(made);
        // The effect number streamed on failure shows which case broke.
        EXPECT_EQ(typeid(*made), c.type) << static_cast<int>(c.info.GetEffect());
    }
}

// Worked numbers: 0.125 s steps over 0.5 s add 0.25 per calculation, so progress reaches 1.0 in
// the fourth calculation, yet the open's end is heard only in the seventh.
TEST_F(TransitionTest, AnOpenFadeAtEighthSecondStepsEndsInTheSeventhCalculation)
{
    RefCounterPtr<test::ProbeScreen> screen = MakeProbe("A");
    RefCounterPtr<ScreenTransitionFade> open(new ScreenTransitionFade(*screen, true, 0.5f));
    std::vector<float> progress;
    EXPECT_EQ(Run(*open, 8, 0.125f, progress), 7);
    EXPECT_THAT(progress, ElementsAre(0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(log.front(), "A:OnTransitionStarted (open)");
    EXPECT_TRUE(screen->IsActive());

    // The same screen is reused; the close counts down from 1 by 0.25, reaches 0 in the fourth
    // calculation and reports its end in the sixth, one calculation sooner than the open.
    RefCounterPtr<ScreenTransitionFade> close(new ScreenTransitionFade(*screen, false, 0.5f));
    progress.clear();
    EXPECT_EQ(Run(*close, 7, 0.125f, progress), 6);
    EXPECT_THAT(progress, ElementsAre(0.75f, 0.5f, 0.25f, 0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(screen->IsActive());
}

TEST_F(TransitionTest, WithoutADurationAnOpenEndsInItsThirdAndACloseInItsSecondCalculation)
{
    RefCounterPtr<test::ProbeScreen> screen = MakeProbe("A");
    // Zero, negative and NaN durations all count as no duration: progress never leaves its
    // starting value, 0 for an open and 1 for a close, yet each still ends in a fixed calculation.
    for (const float duration : {0.0f, -1.0f, std::nanf("")}) {
        std::vector<float> progress;
        RefCounterPtr<ScreenTransitionFade> open(new ScreenTransitionFade(*screen, true, duration));
        EXPECT_EQ(Run(*open, 4, 0.125f, progress), 3);
        RefCounterPtr<ScreenTransitionFade> close(new ScreenTransitionFade(*screen, false, duration));
        EXPECT_EQ(Run(*close, 4, 0.125f, progress), 2);
        EXPECT_THAT(progress, ElementsAre(0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f));
    }
}

// One 0.25 s step of a 1 s fade gives progress 0.25, which becomes the global alpha of the single
// draw; afterwards the renderer's own global alpha is back at 1.
TEST_F(TransitionTest, AnAlphaFadeDrawsItsScreenWithTheProgressAsGlobalAlpha)
{
    RefCounterPtr<test::ProbeScreen> screen = MakeProbe("A");
    RefCounterPtr<ScreenTransitionFade> fade(new ScreenTransitionFade(*screen, true, 1.0f));
    std::vector<float> progress;
    Run(*fade, 1, 0.25f, progress);
    EXPECT_TRUE(fade->IsTransparent());
    fade->RenderScene();
    ASSERT_EQ(setup.renderer->GetDrawLog().size(), 1u);
    EXPECT_FLOAT_EQ(setup.renderer->GetDrawLog()[0].globalAlpha, 0.25f);
    EXPECT_EQ(setup.renderer->GetGlobalAlpha(), 1.0f);
    // Three more steps bring progress to 1.0, after which the fade no longer counts as
    // transparent.
    Run(*fade, 3, 0.25f, progress);
    EXPECT_FALSE(fade->IsTransparent());
}

// The alpha of the colour cover drawn over the screen, or -1 when none was drawn.
int CoverAlpha(test::ScreenSetup & setup, ScreenTransition & transition)
{
    // Logs are cleared first so the colours read back belong to this render only.
    setup.renderer->ClearLogs();
    transition.RenderScene();
    const std::vector<Color> colours = setup.TakeDrawnColors();
    // The screen is drawn first and the cover second, so only a two-draw render holds a cover.
    return colours.size() == 2 ? colours[1].a : -1;
}

// An open colour fade waits for the previous transition and is opaque from the start, because its
// cover hides the screen.
TEST_F(TransitionTest, TheCoverOfAnOpenColourFadeClearsFromOpaqueToNothing)
{
    RefCounterPtr<test::ProbeScreen> screen = MakeProbe("A");
    RefCounterPtr<ScreenTransitionColorFade> fade(
        new ScreenTransitionColorFade(*screen, true, Color(0, 0, 0, 255), 1.0f));
    EXPECT_TRUE(fade->IsWaitForPreviousOver());
    EXPECT_FALSE(fade->IsTransparent());
    std::vector<int> alphas{CoverAlpha(setup, *fade)};
    std::vector<float> progress;
    for (int i = 0; i < 4; ++i) {
        Run(*fade, 1, 0.25f, progress);
        alphas.push_back(CoverAlpha(setup, *fade));
    }
    // Worked numbers: the cover's alpha is 255 times one minus progress, truncated: 0.25 gives
    // 191.25 to 191, 0.5 gives 127, 0.75 gives 63, and at 1.0 no cover is drawn at all.
    EXPECT_THAT(alphas, ElementsAre(255, 191, 127, 63, -1));

    // The cover spans the world rectangle of the whole target.
    Run(*fade, 0, 0.0f, progress);
    RefCounterPtr<ScreenTransitionColorFade> white(
        new ScreenTransitionColorFade(*screen, true, Color(255, 255, 255, 255), 1.0f));
    setup.renderer->ClearLogs();
    white->RenderScene();
    // Index 1 is the cover; index 0 is the screen under it.
    const impl::DrawRecord & cover = setup.renderer->GetDrawLog().at(1);
    EXPECT_EQ(cover.params.color.r, 255);
    EXPECT_EQ(cover.VertexAt<PointT<float>>(0).x, 0.0f);
    EXPECT_EQ(cover.vertices.size(), 48u);
    // Read as floats, the vertex data's values at index 6 and 7 give the cover's far corner, the
    // 800 by 600 view of this setup.
    const float * corner = reinterpret_cast<const float *>(cover.vertices.data()) + 6;
    EXPECT_EQ(corner[0], 800.0f);
    EXPECT_EQ(corner[1], 600.0f);
}

// Starting opacity 0.5 makes the black close cover begin at 127 (0.5 times 255, truncated); two
// 0.25 s steps of the 0.5 s close take it to full 255.
TEST_F(TransitionTest, ACloseFadeToBlackCanStartFromAShadesDarkness)
{
    RefCounterPtr<test::ProbeScreen> screen = MakeProbe("A");
    RefCounterPtr<ScreenTransitionColorFade> close(
        new ScreenTransitionColorFade(*screen, false, Color(0, 0, 0, 255), 0.5f));
    close->SetStartingShadeOpacity(0.5f);
    EXPECT_EQ(CoverAlpha(setup, *close), 127);
    std::vector<float> progress;
    Run(*close, 2, 0.25f, progress);
    EXPECT_EQ(CoverAlpha(setup, *close), 255);

    // The starting shade affects only a black close: a white close still begins with no cover, and
    // a black open begins fully opaque.
    RefCounterPtr<ScreenTransitionColorFade> white(
        new ScreenTransitionColorFade(*screen, false, Color(255, 255, 255, 255), 0.5f));
    white->SetStartingShadeOpacity(0.5f);
    EXPECT_EQ(CoverAlpha(setup, *white), -1);
    RefCounterPtr<ScreenTransitionColorFade> open(
        new ScreenTransitionColorFade(*screen, true, Color(0, 0, 0, 255), 0.5f));
    open->SetStartingShadeOpacity(0.5f);
    EXPECT_EQ(CoverAlpha(setup, *open), 255);
}

// The first render only finds the cover's primitive renderer; forcing its locks to fail makes the
// second render draw the screen alone.
TEST_F(TransitionTest, ACoverThatCannotBeLockedLeavesTheScreenDrawnWithoutIt)
{
    RefCounterPtr<test::ProbeScreen> screen = MakeProbe("A");
    RefCounterPtr<ScreenTransitionColorFade> fade(
        new ScreenTransitionColorFade(*screen, true, Color(0, 0, 0, 255), 1.0f));
    fade->RenderScene();
    const auto * cover = dynamic_cast<const impl::RecordingPrimitiveRenderer *>(
        setup.renderer->GetDrawLog().at(1).primitiveRenderer);
    ASSERT_NE(cover, nullptr);
    // The draw log hands out a const pointer, so the cast is needed to switch on the failure.
    const_cast<impl::RecordingPrimitiveRenderer *>(cover)->SetFailLocks(true);
    setup.renderer->ClearLogs();
    fade->RenderScene();
    EXPECT_EQ(setup.renderer->GetDrawLog().size(), 1u);
}

TEST_F(TransitionTest, AMoveStartsWhereItsScreenJustTouchesTheView)
{
    class Popup : public test::ProbeScreen {
    public:
        // Overriding the screen rectangle lets each case place the popup anywhere in the view.
        Popup(GameContext & context, const RectT<float> & rect) : ProbeScreen(context, "P"), m_Rect(rect) {}
        void GetScreenRect(RectT<float> & rect) const override { rect = m_Rect; }

    private:
        RectT<float> m_Rect;
    };
    struct Case {
        RectT<float> rect;
        PointT<float> direction;
        float start;
    };
    // Worked numbers: a full-view screen starts at 0 in any direction; the 300..500 by 200..400
    // popup starts at 1 - 500/800 = 0.375 horizontally and 1 - 400/600 vertically, the same for
    // either sign, while a diagonal direction starts at 0.
    const Case cases[] = {
        {RectT<float>(0, 0, 800, 600), PointT<float>(-1, 0), 0.0f},
        {RectT<float>(0, 0, 800, 600), PointT<float>(0, 1), 0.0f},
        {RectT<float>(300, 200, 500, 400), PointT<float>(-1, 0), 1.0f - 500.0f / 800.0f},
        {RectT<float>(300, 200, 500, 400), PointT<float>(1, 0), 1.0f - 500.0f / 800.0f},
        {RectT<float>(300, 200, 500, 400), PointT<float>(0, -1), 1.0f - 400.0f / 600.0f},
        {RectT<float>(300, 200, 500, 400), PointT<float>(0, 1), 1.0f - 400.0f / 600.0f},
        {RectT<float>(300, 200, 500, 400), PointT<float>(1, 1), 0.0f},
    };
    for (const Case & c : cases) {
        RefCounterPtr<Popup> popup(new Popup(*setup.context, c.rect));
        RefCounterPtr<ScreenTransitionMove> move(new ScreenTransitionMove(*popup, true, c.direction, 1.0f));
        EXPECT_FLOAT_EQ(move->GetStart(), c.start);
    }

    // A full-view screen moving left is drawn one view width to the left at progress 0.
    RefCounterPtr<test::ProbeScreen> screen = MakeProbe("A");
    RefCounterPtr<ScreenTransitionMove> left(new ScreenTransitionMove(*screen, true, PointT<float>(-1, 0), 1.0f));
    // A move counts as transparent, so what lies below it is still drawn.
    EXPECT_TRUE(left->IsTransparent());
    left->RenderScene();
    // The renderer shifts the picture by minus the offset times the view's size.
    ASSERT_EQ(screen->drawnOffsets.size(), 1u);
    EXPECT_EQ(screen->drawnOffsets[0].x, 1.0f);
    EXPECT_EQ(screen->drawnOffsets[0].y, 0.0f);
    // The renderer's offset is back at 0 once the move has drawn.
    EXPECT_EQ(setup.renderer->GetOffset().x, 0.0f);
}

TEST_F(TransitionTest, AnEmptyViewGivesAMoveAFiniteStart)
{
    // A 0 by 0 video mode leaves no view size to take a ratio of, yet every start must stay
    // exactly 0.
    setup.window->SetVideoMode(VideoMode(0, 0, 32), false);
    RefCounterPtr<test::ProbeScreen> screen = MakeProbe("A");
    for (const PointT<float> direction : {PointT<float>(-1, 0), PointT<float>(0, 1)}) {
        RefCounterPtr<ScreenTransitionMove> move(new ScreenTransitionMove(*screen, true, direction, 1.0f));
        EXPECT_EQ(move->GetStart(), 0.0f);
    }
}

// Makes a fade named "Swirl", or throws when told to.
class SwirlFactory : public CustomTransitionFactory {
public:
    explicit SwirlFactory(bool fail = false) : m_Fail(fail) {}
    std::string GetName() const override { return "Swirl"; }
    // Records what it was handed so tests can check the arguments passed through TransitionInfo.
    void CreateTransition(Screen & screen, bool open, ScreenTransition * previous, float duration,
                          const SettingsNode * node, RefCounterPtr<ScreenTransition> & out) override
    {
        if (m_Fail) {
            throw Exception("swirl failed");
        }
        seenPrevious = previous;
        // A transition built from a name in code passes no node, so "no node" marks that case
        // apart from a node without Turns.
        seenNode = node ? node->GetString("Turns", "") : std::string("no node");
        out = new ScreenTransitionFade(screen, open, duration);
    }
    ScreenTransition * seenPrevious = nullptr;
    std::string seenNode;

private:
    bool m_Fail;
};

// A null registration is ignored, two factories may share a name and the earlier one wins, and
// lookup is case-sensitive.
TEST_F(TransitionTest, CustomFactoriesAreFoundByExactNameFirstRegisteredFirst)
{
    CustomTransitionRegistry & registry = CustomTransitionRegistry::Instance();
    RefCounterPtr<SwirlFactory> first(new SwirlFactory);
    RefCounterPtr<SwirlFactory> second(new SwirlFactory);
    registry.Register(nullptr);
    registry.Register(first.Get());
    registry.Register(second.Get());
    EXPECT_EQ(registry.FindFactory("Swirl").Get(), first.Get());
    EXPECT_FALSE(registry.FindFactory("swirl"));

    RefCounterPtr<test::ProbeScreen> screen = MakeProbe("A");
    TransitionInfo info;
    // Loading an unknown type keeps the node, so the factory can read its own Turns setting from
    // it.
    info.Load(*SettingsOf("<T><Type>Swirl</Type><Duration>2</Duration><Turns>3</Turns></T>"));
    RefCounterPtr<ScreenTransition> previous(new ScreenTransition(*screen, false));
    RefCounterPtr<ScreenTransition> made;
    info.CreateTransition(*screen, true, previous.Get(), made);
    EXPECT_EQ(typeid(*made), typeid(ScreenTransitionFade));
    EXPECT_EQ(first->seenPrevious, previous.Get());
    EXPECT_EQ(first->seenNode, "3");

    // Unregistering removes only the earlier factory, which lets the second one of the same name
    // be found.
    registry.Unregister("Swirl");
    EXPECT_EQ(registry.FindFactory("Swirl").Get(), second.Get());
    TransitionInfo(std::string("Swirl"), 1.0f).CreateTransition(*screen, true, nullptr, made);
    EXPECT_EQ(second->seenNode, "no node");
    registry.Unregister("Swirl");
    // A further Unregister with no factory of that name left does nothing.
    registry.Unregister("Swirl");
    EXPECT_FALSE(registry.FindFactory("Swirl"));
}

// An exception from a custom factory is not passed on; the base instant transition is made in its
// place.
TEST_F(TransitionTest, AFailingCustomFactoryGivesAnInstantTransition)
{
    CustomTransitionRegistry & registry = CustomTransitionRegistry::Instance();
    RefCounterPtr<SwirlFactory> failing(new SwirlFactory(true));
    registry.Register(failing.Get());
    RefCounterPtr<test::ProbeScreen> screen = MakeProbe("A");
    RefCounterPtr<ScreenTransition> made;
    TransitionInfo(std::string("Swirl"), 1.0f).CreateTransition(*screen, true, nullptr, made);
    // Unregistering before the assertions keeps a failed ASSERT from leaving the throwing factory
    // in the shared registry for later tests.
    registry.Unregister("Swirl");
    ASSERT_TRUE(made);
    EXPECT_EQ(typeid(*made), typeid(ScreenTransition));
}

// A styler factory that only carries a name; creating a styler does nothing.
class NamedStylerFactory : public ScreenStylerFactory {
public:
    explicit NamedStylerFactory(const std::string & name) : m_Name(name) {}
    std::string GetName() const override { return m_Name; }
    void CreateStyler(TScreen &, RefCounterPtr<ScreenStyler> &) override {}

private:
    std::string m_Name;
};

// Unlike the transition registry, a second factory with an existing name is never kept: after
// "Gold" is unregistered once, no "Gold" remains, while unregistering an unknown name leaves the
// first in place.
TEST_F(TransitionTest, TheStylerRegistryKeepsTheFirstFactoryOfANameAndComparesWithCase)
{
    ScreenStylerRegistry & registry = ScreenStylerRegistry::Instance();
    RefCounterPtr<NamedStylerFactory> first(new NamedStylerFactory("Gold"));
    RefCounterPtr<NamedStylerFactory> second(new NamedStylerFactory("Gold"));
    registry.Register(nullptr);
    registry.Register(first.Get());
    registry.Register(second.Get());
    EXPECT_EQ(registry.FindFactory("Gold").Get(), first.Get());
    EXPECT_FALSE(registry.FindFactory("gold"));
    registry.Unregister("Silver");
    EXPECT_EQ(registry.FindFactory("Gold").Get(), first.Get());
    registry.Unregister("Gold");
    EXPECT_FALSE(registry.FindFactory("Gold"));
}

} // namespace
} // namespace zyn
