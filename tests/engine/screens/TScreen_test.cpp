/*
 * Tests of TScreen and TCompositeScreen against XML descriptions that the fixture writes into a
 * game-data folder, drawn through a recording renderer. Each screen is built by Make from a node
 * under "screens/", with framework defaults chosen by its type; Render and the renderer's logs
 * turn a frame into the colours cleared and drawn. A counting styler factory is registered for
 * each test, so every styler the framework names is kept in the fixture's vector and its layouts
 * can be counted. The composite test uses probe screens that log their calls into a shared vector.
 */
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/runtime/Exception.h"
#include "engine/screens/ScreenStyler.h"
#include "engine/screens/ScreenStylerRegistry.h"
#include "engine/screens/TCompositeScreen.h"
#include "engine/screens/TScreen.h"
#include "engine/tobjects/TObjectList.h"

#include "support/GameDataFolder.h"
#include "support/LogCapture.h"
#include "support/ProbeControls.h"
#include "support/ProbeTObjects.h"
#include "support/ScreenSetup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

using ::testing::ElementsAre;
using Call = impl::RecordingRenderer::e_Call;

// Popups and screens get different Kind values from this, and only the TScreen defaults name the
// Counting styler.
const char c_Framework[] = R"(<framework>
  <TScreen><Kind>screen</Kind><Styler>Counting</Styler></TScreen>
  <TPopup><Kind>popup</Kind></TPopup>
</framework>)";

// The rects expected below fit an 800 by 600 window. Centred places a 400 by 300 screen at ((800 -
// 400) / 2, (600 - 300) / 2) = (200, 150), and Projected does the same in its own 1024 by 768
// world.
const char c_Screens[] = R"(<screens>
  <Centred>
    <Width>400</Width><Height>300</Height><Position>center</Position><Center>center</Center>
    <BackgroundColor>00FF0080</BackgroundColor>
  </Centred>
  <Projected>
    <WorldProjection><Width>1024</Width><Height>768</Height></WorldProjection>
    <Width>400</Width><Height>300</Height><Position>center</Position><Center>center</Center>
  </Projected>
  <Black><BackgroundColor>000000</BackgroundColor></Black>
  <Nothing><BackgroundColor>00000000</BackgroundColor><Styler>Unknown</Styler></Nothing>
  <Wide><Width>400</Width><Transparent>0</Transparent><BackgroundColor>FF0000</BackgroundColor></Wide>
  <Described>
    <Transparent>0</Transparent>
    <Properties><Speed>3</Speed></Properties>
    <OpenTransition><Type>Fade</Type><Duration>0.5</Duration></OpenTransition>
    <Transition><Type>MoveLeft</Type><Duration>0.25</Duration></Transition>
    <TProbe><Own/></TProbe>
  </Described>
</screens>)";

// Counts the layouts it is asked for.
class CountingStyler : public ScreenStyler {
public:
    // Called on each new screen size, which is how the test counts layouts.
    void OnScreenSizeChanged(TScreen &) override { ++layouts; }
    int layouts = 0;
};

// Keeps the stylers it makes in the given vector.
class CountingStylerFactory : public ScreenStylerFactory {
public:
    // Holds a reference to the fixture's vector, so the vector must outlive every styler created
    // through this factory.
    explicit CountingStylerFactory(std::vector<RefCounterPtr<CountingStyler>> & made) : m_Made(made) {}
    std::string GetName() const override { return "Counting"; }
    void CreateStyler(TScreen &, RefCounterPtr<ScreenStyler> & out) override
    {
        // The vector keeps its own reference, so the styler stays countable after the screen that
        // asked for it is gone.
        m_Made.push_back(new CountingStyler());
        out = m_Made.back();
    }

private:
    std::vector<RefCounterPtr<CountingStyler>> & m_Made;
};

// Members are built before the constructor body runs, so the data folder and the stylers vector
// already exist when the files are written and the factory is registered.
class TScreenTest : public ::testing::Test {
protected:
    TScreenTest()
    {
        data.Write("xml/framework.xml", c_Framework);
        data.Write("xml/screens.xml", c_Screens);
        ScreenStylerRegistry::Instance().Register(new CountingStylerFactory(stylers));
    }

    // The default Popup type takes the popup defaults, which name no styler.
    RefCounterPtr<TScreen> Make(const std::string & name, e_TScreenType type = e_TScreenType::Popup)
    {
        return new TScreen(*setup.context, ProgressInfo::NoProgress(),
                           TScreenSettings(XmlPath("screens/" + name), type, nullptr));
    }

    // The scene's clears and the colours drawn while the screen renders.
    void Render(Screen & screen)
    {
        setup.renderer->ClearLogs();
        setup.renderer->BeginScene();
        screen.RenderScene();
        setup.renderer->EndScene();
        clears.clear();
        // Keeps only Clear calls; fills that the screen draws are collected separately through
        // TakeDrawnColors.
        for (const auto & call : setup.renderer->GetCallLog()) {
            if (call.call == Call::Clear) {
                clears.push_back(call.color);
            }
        }
    }

    // First: it starts the engine's singletons afresh.
    test::GameDataFolder data;
    // Declared after data, so it starts on the folder the constructor writes into.
    test::ScreenSetup setup;
    std::vector<std::string> log;
    // Probe objects placed in a description write their calls into log.
    test::ProbeTypes probes{&log};
    std::vector<Color> clears;
    std::vector<RefCounterPtr<CountingStyler>> stylers;
};

TEST_F(TScreenTest, SizeAndPlacementGiveTheScreenRect)
{
    RectT<float> rect;
    // Centred: 400 by 300 at the window's centre gives 200..600 by 150..450.
    Make("Centred")->GetScreenRect(rect);
    EXPECT_EQ(rect, RectT<float>(200.0f, 150.0f, 600.0f, 450.0f));

    RefCounterPtr<TScreen> wide = Make("Wide");
    wide->GetScreenRect(rect);
    // Only the width is given, so the height takes the window's full 600.
    EXPECT_EQ(rect, RectT<float>(0.0f, 0.0f, 400.0f, 600.0f));
    // A negative width here makes the screen take the window's whole width of 800.
    wide->SetScreenSize(-1.0f, 100.0f);
    wide->GetScreenRect(rect);
    EXPECT_EQ(rect, RectT<float>(0.0f, 0.0f, 800.0f, 100.0f));

    // A projection of its own: the screen is placed in that world, drawn through it, and
    // the renderer's projection is given back afterwards.
    RefCounterPtr<TScreen> projected = Make("Projected");
    projected->GetScreenRect(rect);
    // Centred in 1024 by 768: (1024 - 400) / 2 = 312 and (768 - 300) / 2 = 234.
    EXPECT_EQ(rect, RectT<float>(312.0f, 234.0f, 712.0f, 534.0f));
    EXPECT_NE(&projected->GetWorldProjection(), &setup.context->GetWorldProjection());
    WorldProjection * before = &setup.renderer->GetWorldProjection();
    projected->RenderScene();
    EXPECT_EQ(&setup.renderer->GetWorldProjection(), before);
    // With null, the screen falls back to the context's projection.
    projected->SetWorldProjection(nullptr);
    EXPECT_EQ(&projected->GetWorldProjection(), &setup.context->GetWorldProjection());
}

TEST_F(TScreenTest, BackgroundDecidesTransparencyAndClearing)
{
    struct Case {
        const char * name;
        bool transparent;
        std::vector<Color> clears;
        std::vector<Color> drawn;
    };
    // Each case gives the screen, its transparency, the colours cleared and the colours drawn as
    // fills.
    const Case cases[] = {
        // An opaque background over the whole window hides what is below and clears it.
        {"Black", false, {Color::Black()}, {}},
        // All-zero is no background at all.
        {"Nothing", true, {}, {}},
        // Opaque but narrower: "Transparent" decides, yet the height spans the window, so
        // the scene is cleared all the same.
        {"Wide", false, {Color::Red()}, {}},
        {"Centred", true, {}, {Color(0, 255, 0, 128)}},
    };
    for (const Case & c : cases) {
        RefCounterPtr<TScreen> screen = Make(c.name);
        EXPECT_EQ(screen->IsTransparent(), c.transparent) << c.name;
        Render(*screen);
        EXPECT_EQ(clears, c.clears) << c.name;
        EXPECT_EQ(setup.TakeDrawnColors(), c.drawn) << c.name;
    }
    // An all-zero background reads back as NoColor, not as transparent black.
    EXPECT_EQ(Make("Nothing")->GetBackgroundColor(), Color::NoColor());
}

TEST_F(TScreenTest, PartialBackgroundFillsTheScreenRect)
{
    RefCounterPtr<TScreen> screen = Make("Centred");
    Render(*screen);
    const auto & draws = setup.renderer->GetDrawLog();
    // Exactly one draw: the partial background's quad.
    ASSERT_EQ(draws.size(), 1u);
    struct Vertex {
        float x, y, z;
    };
    // Bottom-left, then top-right at index 2.
    EXPECT_FLOAT_EQ(draws[0].VertexAt<Vertex>(0).x, 200.0f);
    // The screen's top edge is y = 150 and its bottom is 450, so the first vertex lies on the
    // bottom edge.
    EXPECT_FLOAT_EQ(draws[0].VertexAt<Vertex>(0).y, 450.0f);
    EXPECT_FLOAT_EQ(draws[0].VertexAt<Vertex>(2).x, 600.0f);
    EXPECT_FLOAT_EQ(draws[0].VertexAt<Vertex>(2).y, 150.0f);

    // With no background, nothing is drawn at all.
    screen->SetBackgroundColor(Color::NoColor());
    Render(*screen);
    EXPECT_TRUE(setup.renderer->GetDrawLog().empty());
}

TEST_F(TScreenTest, KindChoosesTheFrameworkDefaults)
{
    EXPECT_EQ(Make("Black", e_TScreenType::Popup)->GetObjectNode().GetString("Kind", ""), "popup");
    EXPECT_EQ(Make("Black", e_TScreenType::Screen)->GetObjectNode().GetString("Kind", ""), "screen");
    // A type value outside the enum gets the screen defaults, not the popup ones.
    EXPECT_EQ(Make("Black", static_cast<e_TScreenType>(7))->GetObjectNode().GetString("Kind", ""), "screen");
    // A popup without "Transparent" lets the screens below be seen.
    EXPECT_TRUE(Make("Centred", e_TScreenType::Popup)->IsTransparent());
}

TEST_F(TScreenTest, DescriptionGivesObjectsPropertiesTransitionsAndStyler)
{
    test::LogCapture records;
    // Built as a Screen so that the framework's TScreen defaults apply, which also name the
    // Counting styler.
    RefCounterPtr<TScreen> screen = Make("Described", e_TScreenType::Screen);
    EXPECT_EQ(screen->GetObjects().GetObjectVector().size(), 1u);
    EXPECT_EQ(screen->GetPropertiesNode()->GetInt("Speed", 0), 3);
    // A screen without Properties still answers, with the default that is passed in.
    EXPECT_EQ(Make("Black")->GetPropertiesNode()->GetInt("Speed", 7), 7);
    EXPECT_EQ(screen->GetTransition(e_Transition::Open).GetEffect(), e_TransitionEffect::Fade);
    EXPECT_FLOAT_EQ(screen->GetTransition(e_Transition::Open).GetDuration(), 0.5f);
    EXPECT_EQ(screen->GetTransition(e_Transition::Close).GetEffect(), e_TransitionEffect::MoveLeft);
    // A screen without transitions reports the Default effect.
    EXPECT_EQ(Make("Black")->GetTransition(e_Transition::Open).GetEffect(), e_TransitionEffect::Default);

    // The styler named in the framework defaults lays the screen out on every new size;
    // a name that no factory has leaves the screen without one.
    ASSERT_EQ(stylers.size(), 1u);
    // One size change makes one layout.
    screen->SetScreenSize(100.0f, 100.0f);
    EXPECT_EQ(stylers[0]->layouts, 1);
    // Nothing names Unknown, for which no factory is registered, so no styler is made and the
    // vector keeps one entry.
    Make("Nothing");
    EXPECT_EQ(stylers.size(), 1u);

    // The Own probe is calculated and drawn only after the screen has been activated.
    screen->SetActive(true);
    screen->CalcScene();
    screen->RenderScene();
    EXPECT_THAT(log, ElementsAre("Own:CalcScene", "Own:Render"));
    // Drops the last reference, so the destruction record is in the capture before it is read.
    screen = nullptr;

    std::vector<std::string> lines;
    for (const auto & record : records.Records()) {
        // rfind from position 0 matches only a prefix.
        if (record.second.rfind("TScreen ", 0) == 0) {
            lines.push_back(record.second);
        }
    }
    EXPECT_THAT(lines, ::testing::IsSupersetOf({"TScreen creating. Id: screens/Described",
                                                 "TScreen activate. Id: screens/Described",
                                                 "TScreen destroyed. Id: screens/Described"}));
}

TEST_F(TScreenTest, MissingDescriptionIsAnError)
{
    // No node named Absent exists under screens, so construction throws.
    EXPECT_THROW(Make("Absent"), Exception);
}

TEST_F(TScreenTest, RecreatingRereadsTheDescription)
{
    // The holder is the screen-aware pointer that Recreate replaces in place.
    ScreenRefCounterPtr<Screen> holder(Make("Described").Get());
    Screen * old = holder.Get();
    holder->Recreate(ProgressInfo::NoProgress());
    // Recreate puts a new object in the holder and reads the same description again, including its
    // one probe object.
    ASSERT_NE(holder.Get(), old);
    TScreen * replacement = dynamic_cast<TScreen *>(holder.Get());
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->GetObjectNode().GetPath().String(), "screens/Described");
    EXPECT_EQ(replacement->GetObjects().GetObjectVector().size(), 1u);
}

TEST_F(TScreenTest, CompositeDrawsItselfAboveOrBelowEnabledChildren)
{
    std::vector<std::string> order;
    RefCounterPtr<test::ProbeScreen> first(new test::ProbeScreen(*setup.context, "first", &order));
    RefCounterPtr<test::ProbeScreen> second(new test::ProbeScreen(*setup.context, "second", &order));
    // Built on the Described node with the two probes as children; activating the composite
    // activates both children.
    RefCounterPtr<TCompositeScreen> composite(
        new TCompositeScreen(*setup.context, ProgressInfo::NoProgress(),
                             TScreenSettings(XmlPath("screens/Described"), e_TScreenType::Screen, nullptr),
                             {ScreenRefCounterPtr<Screen>(first.Get()), ScreenRefCounterPtr<Screen>(second.Get())}));
    composite->SetActive(true);
    EXPECT_TRUE(first->IsActive());
    EXPECT_TRUE(second->IsActive());

    // A disabled child is neither calculated nor drawn.
    second->SetEnabled(false);
    composite->CalcScene();
    EXPECT_EQ(first->GetCalcCount(), 1);
    EXPECT_EQ(second->GetCalcCount(), 0);

    const auto drawOrder = [&] {
        composite->RenderScene();
        // A lower screen z position counts here as drawn earlier.
        std::vector<int> screens{first->GetZPosition().screen, composite->GetZPosition().screen};
        return screens[0] < screens[1] ? "children, then own" : "own, then children";
    };
    EXPECT_STREQ(drawOrder(), "children, then own");
    // With false, the composite's own content goes beneath its children.
    composite->SetThisScreenOnTop(false);
    EXPECT_STREQ(drawOrder(), "own, then children");
    // The disabled second child recorded no draw offsets in either order.
    EXPECT_EQ(second->drawnOffsets.size(), 0u);

    order.clear();
    // Custom messages reach every child in the order the children were given, disabled ones
    // included.
    composite->SendCustomMessage("hello");
    EXPECT_THAT(order, ElementsAre("first:OnCustomMessage hello", "second:OnCustomMessage hello"));
    composite->Recreate(ProgressInfo::NoProgress());
    // Recreating the composite records no recreate range on its first child.
    EXPECT_TRUE(first->GetRecreateRanges().empty());
}

} // namespace
} // namespace zyn
