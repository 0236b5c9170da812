#include "engine/graphics/drawables/CapableGraphicComposition.h"
#include "engine/graphics/drawables/CapableGraphicStaticImpl.h"
#include "engine/graphics/drawables/DummyCapableGraphic.h"
#include "engine/graphics/drawables/GraphicRelay.h"
#include "engine/graphics/drawables/PseudoCapableGraphic.h"
#include "support/BoxGraphic.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

using test::BoxGraphic;

// Short names for the per-term slots; `All` asks for the combination of every term.
constexpr e_ValueTerm T0 = e_ValueTerm::Term0;
constexpr e_ValueTerm T1 = e_ValueTerm::Term1;
constexpr e_ValueTerm T2 = e_ValueTerm::Term2;
constexpr e_ValueTerm T3 = e_ValueTerm::Term3;
constexpr e_ValueTerm All = e_ValueTerm::Combined;

TEST(CapableGraphicStaticImplTest, NewGraphicHasNeutralValuesAndNeverDrawnStamp)
{
    RefCounterPtr<BoxGraphic> g(new BoxGraphic(10, 10));
    EXPECT_EQ(g->GetScaling(All), PointT<float>(1, 1));
    EXPECT_EQ(g->GetRotationAngle(All), 0.0f);
    EXPECT_EQ(g->GetAlpha(All), 1.0f);
    EXPECT_EQ(g->GetRotationCenter(), PointT<float>(0.5f, 0.5f));
    EXPECT_EQ(g->GetColor(), Color::White());
    EXPECT_EQ(g->GetColorMode(), e_EnvColorMode::Multiply);
    const ObjectZPosition z = g->GetZPosition();
    // A frame of -1 marks a graphic that has never been drawn.
    EXPECT_EQ(z.frame, -1);
    EXPECT_EQ(z.screen, 0);
    EXPECT_EQ(z.object, 0);
}

TEST(CapableGraphicStaticImplTest, TermsCombineByProductOrSum)
{
    RefCounterPtr<BoxGraphic> g(new BoxGraphic(10, 10));
    g->SetScaling(2, 3, T0);
    g->SetScaling(0.5f, 2, T3);
    // Scaling terms multiply: T0 (2, 3) times T3 (0.5, 2) gives (1, 6), and the untouched terms
    // stay at 1.
    EXPECT_EQ(g->GetScaling(All), PointT<float>(1, 6));
    EXPECT_EQ(g->GetScaling(T3), PointT<float>(0.5f, 2));
    g->SetRotationAngle(30, T0);
    g->SetRotationAngle(-10, T2);
    // Rotation terms add: 30 + (-10) = 20.
    EXPECT_EQ(g->GetRotationAngle(All), 20.0f);
    EXPECT_EQ(g->GetRotationAngle(T2), -10.0f);
}

TEST(CapableGraphicStaticImplTest, AlphaTermsAreClamped)
{
    RefCounterPtr<BoxGraphic> g(new BoxGraphic(10, 10));
    // 1.7 is clamped to 1 when stored, so the term itself reads back as 1.
    g->SetAlpha(1.7f, T2);
    EXPECT_EQ(g->GetAlpha(T2), 1.0f);
    g->SetAlpha(0.5f, T0);
    EXPECT_EQ(g->GetAlpha(All), 0.5f);
    g->SetAlpha(-0.3f, T1);
    EXPECT_EQ(g->GetAlpha(T1), 0.0f);
    // A single term clamped to 0 makes the combined alpha 0, whatever the other terms hold.
    EXPECT_EQ(g->GetAlpha(All), 0.0f);
}

TEST(CapableGraphicStaticImplTest, SettersIgnoreTermsOutsideZeroToFour)
{
    RefCounterPtr<BoxGraphic> g(new BoxGraphic(10, 10));
    // Index 4 is a valid term (Term4 is used further down); -1, 5 and beyond must be ignored by
    // every setter, placement ones included.
    for (int index : {-1, 5, 6, 1000}) {
        const auto term = static_cast<e_ValueTerm>(index);
        g->SetScaling(3, 3, term);
        g->SetRotationAngle(45, term);
        g->SetAlpha(0.25f, term);
        g->Placement().SetPosition(7, 7, term);
        g->Placement().SetTranslation(7, 7, term);
    }
    EXPECT_EQ(g->GetScaling(All), PointT<float>(1, 1));
    EXPECT_EQ(g->GetRotationAngle(All), 0.0f);
    EXPECT_EQ(g->GetAlpha(All), 1.0f);
    EXPECT_EQ(g->Placement().GetPosition(true), PointT<float>(0, 0));
}

TEST(CapableGraphicStaticImplTest, KeepsNoBlendModeOrInterpolation)
{
    RefCounterPtr<BoxGraphic> g(new BoxGraphic(10, 10));
    // The static implementation stores none of these values, so the getters below keep answering
    // Add, InvSrcAlpha and Linear.
    g->SetDrawBlendMode(e_BlendOp::None, e_Blend::One, e_Blend::Zero);
    g->SetInterpolation(e_Interpolation::Nearest);
    e_BlendOp op = e_BlendOp::None;
    e_Blend dest = e_Blend::Zero;
    // The null middle pointer leaves the source factor unasked; only the operation and destination
    // are written.
    g->GetDrawBlendMode(&op, nullptr, &dest);
    EXPECT_EQ(op, e_BlendOp::Add);
    EXPECT_EQ(dest, e_Blend::InvSrcAlpha);
    EXPECT_EQ(g->GetInterpolation(), e_Interpolation::Linear);
}

TEST(GraphicTest, ExternalPlacementIsSharedUntilCleared)
{
    RefCounterPtr<BoxGraphic> a(new BoxGraphic(10, 10));
    RefCounterPtr<BoxGraphic> b(new BoxGraphic(4, 4));
    a->Placement().SetPosition(100, 50, T0);
    // `b` now uses `a`'s placement object, so `b`'s rectangle takes `a`'s position and keeps `b`'s
    // own 4x4 size.
    b->SetExternalPlacement(&a->Placement());
    EXPECT_EQ(b->GetPlacementRect(false), RectT<float>(100, 50, 104, 54));
    // Writing through `b` changes `a`: T1 (1, 2) adds to T0 (100, 50), giving (101, 52).
    b->Placement().SetPosition(1, 2, T1);
    EXPECT_EQ(a->Placement().GetPosition(false), PointT<float>(101, 52));
    // Clearing the external placement brings back `b`'s own, still at the origin.
    b->SetExternalPlacement(nullptr);
    EXPECT_EQ(b->GetPlacementRect(false), RectT<float>(0, 0, 4, 4));
}

TEST(StandInGraphicTest, DummyAndPseudoAnswerTheirFixedValues)
{
    RefCounterPtr<BoxGraphic> target(new BoxGraphic(10, 20));
    target->Placement().SetPosition(5, 5, T0);
    RefCounterPtr<PseudoCapableGraphic> pseudo(new PseudoCapableGraphic(*target));
    RefCounterPtr<DummyCapableGraphic> dummy(new DummyCapableGraphic());

    EXPECT_EQ(dummy->GetAlpha(All), 0.0f);
    EXPECT_EQ(dummy->GetPlacementRect(true), RectT<float>());
    EXPECT_EQ(pseudo->GetAlpha(All), 1.0f);
    // The pseudo graphic answers its target's rectangle: position (5, 5) plus size 10x20 gives (5,
    // 5, 15, 25).
    EXPECT_EQ(pseudo->GetPlacementRect(true), RectT<float>(5, 5, 15, 25));
    EXPECT_EQ(pseudo->GetZPosition(), target->GetZPosition());
    for (CapableGraphic * g : {static_cast<CapableGraphic *>(pseudo.Get()), static_cast<CapableGraphic *>(dummy.Get())}) {
        g->SetScaling(2, 2, T0);
        g->SetColor(Color::Red(), e_EnvColorMode::Add);
        EXPECT_EQ(g->GetScaling(T0), PointT<float>(1, 1));
        EXPECT_EQ(g->GetColor(), Color::NoColor());
        EXPECT_EQ(g->GetRotationCenter(), PointT<float>(0, 0));
    }
    // The pseudo graphic's placement is the wrapped graphic's.
    pseudo->Placement().SetPosition(9, 9, T0);
    EXPECT_EQ(target->Placement().GetPosition(false), PointT<float>(9, 9));
}

TEST(CapableGraphicCompositionTest, SettersReachAllGettersAnswerPrimary)
{
    RefCounterPtr<BoxGraphic> primary(new BoxGraphic(10, 10));
    RefCounterPtr<BoxGraphic> second(new BoxGraphic(10, 10));
    RefCounterPtr<BoxGraphic> third(new BoxGraphic(10, 10));
    third->SetAlpha(0.2f, T1);
    RefCounterPtr<CapableGraphicComposition> composition(new CapableGraphicComposition(
        *primary, std::vector<RefCounterPtr<CapableGraphic>>{second.Get(), third.Get()}));

    composition->SetAlpha(0.5f, T0);
    for (BoxGraphic * g : {primary.Get(), second.Get(), third.Get()}) {
        EXPECT_EQ(g->GetAlpha(T0), 0.5f);
    }
    // Getters answer from the primary graphic only, so third's own T1 alpha of 0.2 does not show
    // in the combined 0.5.
    EXPECT_EQ(composition->GetAlpha(T0), 0.5f);
    EXPECT_EQ(composition->GetAlpha(All), 0.5f);

    composition->Render();
    EXPECT_EQ(primary->GetRenderCount(), 1);
    // Render reaches the primary and every secondary graphic; each renders once.
    EXPECT_EQ(third->GetRenderCount(), 1);

    primary->Placement().SetPosition(3, 4, T0);
    // The composition's rectangle is the primary's: position (3, 4) plus size 10x10.
    EXPECT_EQ(composition->GetPlacementRect(false), RectT<float>(3, 4, 13, 14));
}

TEST(CopyParametersTest, CopiesCapabilitiesThroughTheTargetsSetters)
{
    RefCounterPtr<BoxGraphic> source(new BoxGraphic(10, 10));
    source->SetRotationCenter(0.25f, 0.75f);
    source->SetColor(Color::Blue(), e_EnvColorMode::Add);
    source->SetScaling(2, 3, T2);
    source->SetRotationAngle(15, e_ValueTerm::Term4);
    source->SetAlpha(0.5f, T1);
    source->Placement().SetPosition(50, 50, T0);

    RefCounterPtr<BoxGraphic> target(new BoxGraphic(10, 10));
    // Values are copied per term through the target's setters; placement is not copied, so the
    // target stays at the origin.
    CopyParameters(*source, *target);
    EXPECT_EQ(target->GetRotationCenter(), PointT<float>(0.25f, 0.75f));
    EXPECT_EQ(target->GetColor(), Color::Blue());
    EXPECT_EQ(target->GetColorMode(), e_EnvColorMode::Add);
    EXPECT_EQ(target->GetScaling(T2), PointT<float>(2, 3));
    // The only rotation term set is Term4 = 15, so the combination is 15.
    EXPECT_EQ(target->GetRotationAngle(All), 15.0f);
    EXPECT_EQ(target->GetAlpha(T1), 0.5f);
    EXPECT_EQ(target->Placement().GetPosition(false), PointT<float>(0, 0));

    // Copying onto itself changes nothing; a dummy target ignores everything.
    CopyParameters(*source, *source);
    EXPECT_EQ(source->GetAlpha(T1), 0.5f);
    RefCounterPtr<DummyCapableGraphic> dummy(new DummyCapableGraphic());
    CopyParameters(*source, *dummy);
    // The dummy ignores every setter and keeps its fixed alpha of 0.
    EXPECT_EQ(dummy->GetAlpha(All), 0.0f);
}

TEST(GraphicRelayTest, AnswersTargetRectWithoutCensorAndTranslation)
{
    RefCounterPtr<BoxGraphic> target(new BoxGraphic(10, 10));
    target->Placement().SetPosition(5, 5, T0);
    target->Placement().SetTranslation(100, 0, T1);
    RefCounterPtr<GraphicRelay> relay(new GraphicRelay(*target));
    // The target's rectangle includes the T1 translation: position (5, 5) plus (100, 0) gives x
    // 105..115.
    EXPECT_EQ(target->GetPlacementRect(true), RectT<float>(105, 5, 115, 15));
    // The relay reports the same rectangle without the translation.
    EXPECT_EQ(relay->GetPlacementRect(true), RectT<float>(5, 5, 15, 15));
    relay->Placement().SetPosition(0, 0, T0);
    // The relay's placement is the target's own, so setting it through the relay moves the target.
    EXPECT_EQ(target->Placement().GetPosition(false), PointT<float>(0, 0));
}

} // namespace
} // namespace zyn
