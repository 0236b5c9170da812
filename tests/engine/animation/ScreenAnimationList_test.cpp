/*
 * Tests ScreenAnimationList and ScreenAnimationExtraLoader against the fixture's screen "Anim" and
 * an xml/animations.xml written per test: how each animation's keys are read, how its object is
 * found or stood in for, how broken entries are logged and skipped, lazy building and cloning of
 * timelines, editing and ordering of the list, and saving back to disk. Each test writes the
 * animations first, then makes the screen, then builds a list from that screen. KeyFrameCount
 * counts key frames through a timeline's saved XML, and ReadFile lets the saves be checked on
 * disk.
 */
#include "ScreenAnimationFixture.h"

#include "engine/animation/KeyFrames.h"
#include "engine/animation/ScreenAnimationExtraLoader.h"
#include "engine/animation/TObjectDummy.h"
#include "engine/animation/TimelineAnimation.h"
#include "engine/animation/TimelineObjectAnimation.h"
#include "engine/animation/TimelineSpriteCapableGraphic.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/XmlFactory.h"

#include "support/BoxGraphic.h"
#include "support/LogCapture.h"
#include "support/ThrownMessage.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace zyn {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Condition = e_ScreenAnimationStartCondition;
using Flag = e_ScreenAnimationFlag;

// The key frames of every track set of the timeline.
std::size_t KeyFrameCount(const TimelineAnimation & timeline)
{
    // Saves the timeline under a fresh root, then sums the children of each ObjectAnimation
    // element, less one per element.
    RefCounterPtr<XmlNode> root;
    XmlFactory::CreateNewRoot("T", root);
    timeline.Save(*root);
    std::size_t count = 0;
    for (RefCounterPtr<XmlNode> set = root->GetFirstChild(); set; set = set->GetNextSibling()) {
        if (set->GetName() == "ObjectAnimation") {
            count += set->GetChildrenCount(false) - 1;
        }
    }
    return count;
}

// What the file on disk holds now, read past the resource cache.
RefCounterPtr<XmlNode> ReadFile(const test::GameDataFolder & data)
{
    RefCounterPtr<XmlNode> root;
    // The path is the game data file the fixture's WriteAnimations writes, under the test folder.
    XmlFactory::LoadFromFile(data.Path() + "/GameData/xml/animations.xml", root);
    return root;
}

// Held by the fixture, so the screen outlives each test's local list built from it.
class ScreenAnimationListTest : public test::ScreenAnimationFixture {
protected:
    RefCounterPtr<TScreen> screen;
};

TEST_F(ScreenAnimationListTest, KeysOfTheFile)
{
    struct Case {
        const char * condition;
        Condition expected;
    };
    // Only the exact names map to their conditions; a name in other case and an empty one both
    // fall back to OnExternalEvent.
    const Case cases[] = {
        {"OnScreenShow", Condition::OnScreenShow},
        {"OnOpenTransitionStart", Condition::OnOpenTransitionStart},
        {"OnAnimationOver", Condition::OnAnimationOver},
        {"OnExternalEvent", Condition::OnExternalEvent},
        {"onscreenshow", Condition::OnExternalEvent},
        {"", Condition::OnExternalEvent},
    };
    std::string animations;
    // Each case becomes an animation "N<index>" on panel A with that start condition.
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        animations += test::AnimationElement("N" + std::to_string(index), "A",
                                             std::string("<StartCondition>") + cases[index].condition + "</StartCondition>");
    }
    animations += test::AnimationElement("Keys", "B",
                                         "<StartConditionParam>go</StartConditionParam><StartDelay>0.5</StartDelay>"
                                         "<AlwaysActive>True</AlwaysActive><PlayOnce>1</PlayOnce>");
    WriteAnimations(animations, "<SpeedMultiplier>0.5</SpeedMultiplier>");
    screen = MakeScreen();
    ScreenAnimationList list(*screen);

    EXPECT_FLOAT_EQ(list.GetSpeedMultiplier(), 0.5f);
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        ScreenAnimation * animation = list.Get("N" + std::to_string(index));
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->GetStartCondition(), cases[index].expected) << cases[index].condition;
        // Animations read from the file have EarlyBinding off; Add turns it on, as
        // AddRenameDeleteAndOrder checks.
        EXPECT_FALSE(animation->GetFlag(Flag::EarlyBinding)) << "read from the file";
        EXPECT_EQ(&animation->GetObject(), Object<TPanel>(*screen, "A").Get());
    }
    const ScreenAnimation & keys = *list.Get("Keys");
    EXPECT_EQ(keys.GetStartConditionParam(), "go");
    EXPECT_FLOAT_EQ(keys.GetStartDelay(), 0.5f);
    EXPECT_TRUE(keys.GetFlag(Flag::AlwaysActive));
    EXPECT_TRUE(keys.GetFlag(Flag::PlayOnce));
    EXPECT_FALSE(keys.GetFlag(Flag::EarlyBinding));
    // Flag 3 makes GetFlag throw out_of_range, while ToString of flag 3 and of condition 4 gives
    // "".
    EXPECT_THROW(keys.GetFlag(static_cast<Flag>(3)), std::out_of_range);
    EXPECT_EQ(ToString(static_cast<Condition>(4)), "");
    EXPECT_EQ(ScreenAnimationFlagToString(static_cast<Flag>(3)), "");
}

TEST_F(ScreenAnimationListTest, ObjectsAreFoundInPanelsOrStandInvisibleWhenMissing)
{
    // "Inner" lies inside panel "Box", not at top level, and "Nowhere" names no object of the
    // screen.
    WriteAnimations(test::AnimationElement("Deep", "Inner", "") + test::AnimationElement("Ghost", "Nowhere", test::SlideFadeTimeline()));
    screen = MakeScreen();
    ScreenAnimationList list(*screen);
    RefCounterPtr<TPanel> box = Object<TPanel>(*screen, "Box");
    RefCounterPtr<TPanel> inner;
    box->GetObjects().GetTypedObject("Inner", inner);
    EXPECT_EQ(&list.Get("Deep")->GetObject(), inner.Get());

    // A missing object becomes a TObjectDummy that keeps the name, also through Clone, and the
    // timeline still writes to it: frame 1 of the slide puts it at (100, 0).
    TObject & ghost = list.Get("Ghost")->GetObject();
    ASSERT_NE(dynamic_cast<TObjectDummy *>(&ghost), nullptr);
    EXPECT_EQ(ghost.GetObjectName(), "Nowhere");
    EXPECT_EQ(ghost.Clone()->GetObjectName(), "Nowhere");
    list.Get("Ghost")->GetTimeline().SetFrame(1.0f);
    EXPECT_EQ(TimelinePosition(ghost), PointT<float>(100.0f, 0.0f));
}

TEST_F(ScreenAnimationListTest, ABrokenAnimationIsLoggedAndLeftOutAndTheOthersStay)
{
    // Of five entries, the nameless one, the one without an object and the second "First" are left
    // out; "Last" stays although its timeline holds an unknown key frame type.
    WriteAnimations(test::AnimationElement("First", "A", "") + test::AnimationElement("", "A", "") +
                    test::AnimationElement("NoObject", "", "") + test::AnimationElement("First", "B", "") +
                    test::AnimationElement("Last", "B", "<TimelineAnimation><ObjectAnimation><KeyFrame>"
                                                        "<Type>wobble</Type></KeyFrame></ObjectAnimation>"
                                                        "<FrameCount>3</FrameCount></TimelineAnimation>"));
    screen = MakeScreen();
    test::LogCapture log;
    ScreenAnimationList list(*screen);
    std::vector<std::string> names;
    list.Enum(names);
    EXPECT_THAT(names, ElementsAre("First", "Last"));
    EXPECT_EQ(&list.Get("First")->GetObject(), Object<TPanel>(*screen, "A").Get()) << "the first of the name stays";
    std::size_t leftOut = 0;
    for (const auto & record : log.Records()) {
        if (record.second.find("an animation of the screen \"screens/Anim\" is left out") != std::string::npos) {
            ++leftOut;
        }
    }
    EXPECT_EQ(leftOut, 3u);
    // The unknown "wobble" key frame stops the timeline, which keeps a count of 1.
    EXPECT_EQ(KeyFrameCount(list.Get("Last")->GetTimeline()), 1u) << "a broken timeline keeps what came before";
}

TEST_F(ScreenAnimationListTest, TimelinesAreBuiltLazilyAndClonedOntoTheirOwnObject)
{
    // "Copy" clones Slide's timeline onto panel B, and "Orphan" names a source that does not
    // exist.
    WriteAnimations(test::AnimationElement("Slide", "A", test::SlideFadeTimeline()) +
                    test::AnimationElement("Copy", "B", "<TimelineClone>Slide</TimelineClone>") +
                    test::AnimationElement("Orphan", "B", "<TimelineClone>Nothing</TimelineClone>"));
    screen = MakeScreen();
    ScreenAnimationList list(*screen);
    ScreenAnimation & slide = *list.Get("Slide");
    ScreenAnimation & copy = *list.Get("Copy");
    EXPECT_FALSE(slide.IsTimelineBuilt());

    // Slide stays unbuilt, and at frame 1 only B moves, to (100, 0), while A stays at the origin.
    copy.GetTimeline().SetFrame(1.0f);
    EXPECT_FALSE(slide.IsTimelineBuilt()) << "the copy is read from the source's description";
    EXPECT_EQ(TimelinePosition(*Object<TPanel>(*screen, "B")), PointT<float>(100.0f, 0.0f));
    EXPECT_EQ(TimelinePosition(*Object<TPanel>(*screen, "A")), PointT<float>(0.0f, 0.0f));

    // At half the slide, A is halfway to (100, 0) and half faded.
    slide.GetTimeline().SetFrame(0.5f);
    EXPECT_EQ(TimelinePosition(*Object<TPanel>(*screen, "A")), PointT<float>(50.0f, 0.0f));
    EXPECT_FLOAT_EQ(Object<TPanel>(*screen, "A")->GetAlpha(e_ValueTerm::Term1), 0.5f);
    // SetTimelineClone puts the copy back to unbuilt; this time Slide is built, and at 0.25 B is a
    // quarter of the way, at 25.
    copy.SetTimelineClone("Slide");
    EXPECT_FALSE(copy.IsTimelineBuilt());
    copy.GetTimeline().SetFrame(0.25f);
    EXPECT_EQ(TimelinePosition(*Object<TPanel>(*screen, "B")), PointT<float>(25.0f, 0.0f)) << "cloned from the built one";

    // A clone of a missing source still yields a timeline, with one key frame.
    EXPECT_EQ(KeyFrameCount(list.Get("Orphan")->GetTimeline()), 1u) << "only the speed track's own key frame";
}

TEST_F(ScreenAnimationListTest, AddRenameDeleteAndOrder)
{
    WriteAnimations("");
    screen = MakeScreen();
    ScreenAnimationList list(*screen);
    RefCounterPtr<ScreenAnimation> added;
    for (const char * name : {"W", "X", "Y", "Z"}) {
        list.Add(name, "A", added);
    }
    EXPECT_TRUE(added->GetFlag(Flag::EarlyBinding));
    // A clash of names names the clash; an empty name or an empty object throws a message that
    // names ScreenAnimationList::Add.
    EXPECT_EQ(test::ThrownMessage([&] { list.Add("X", "B", added); }), "Animation with name 'X' already exists.");
    EXPECT_THAT(test::ThrownMessage([&] { list.Add("", "B", added); }), HasSubstr("ScreenAnimationList::Add"));
    EXPECT_THAT(test::ThrownMessage([&] { list.Add("V", "", added); }), HasSubstr("ScreenAnimationList::Add"));
    // Renaming onto a taken name or from an unknown one throws, while renaming to itself returns
    // the same animation.
    EXPECT_EQ(test::ThrownMessage([&] { list.Rename("W", "Y"); }), "Animation with name 'Y' already exists.");
    EXPECT_THAT(test::ThrownMessage([&] { list.Rename("Q", "R"); }), HasSubstr("ScreenAnimationList::Rename"));
    EXPECT_EQ(&list.Rename("W", "W"), list.Get("W"));

    std::vector<std::string> names;
    // The repeated calls expect Enum to refill the vector, not append to it.
    const auto order = [&] {
        list.Enum(names);
        return names;
    };
    // Moves clamp at the ends: W X Y Z with X +100 gives W Y Z X, Z -100 gives Z W Y X, Y -1 moves
    // Y from index 2 to 1, and an unknown name changes nothing.
    list.ChangeOrder("X", 100);
    EXPECT_THAT(order(), ElementsAre("W", "Y", "Z", "X"));
    list.ChangeOrder("Z", -100);
    EXPECT_THAT(order(), ElementsAre("Z", "W", "Y", "X"));
    list.ChangeOrder("Y", -1);
    list.ChangeOrder("Nothing", 1);
    EXPECT_THAT(order(), ElementsAre("Z", "Y", "W", "X"));
    // The renamed W keeps its place as V, and deleting an unknown name is ignored.
    list.Rename("W", "V");
    list.Delete("Z");
    list.Delete("Nothing");
    EXPECT_THAT(order(), ElementsAre("Y", "V", "X"));
}

TEST_F(ScreenAnimationListTest, SaveWritesTheSectionBackAndKeepsTheOthers)
{
    WriteAnimations(test::AnimationElement("Slide", "A", "<StartCondition>OnScreenShow</StartCondition>" +
                                                             test::SlideFadeTimeline()) +
                    test::AnimationElement("Stored", "B", test::SlideFadeTimeline()) +
                    test::AnimationElement("Copy", "B", "<TimelineClone>Slide</TimelineClone>"));
    screen = MakeScreen();
    ScreenAnimationList list(*screen);
    // Edits made after loading that Save must carry: a loop on Slide's running timeline, Copy's
    // condition, delay and flag, an animation on an object the screen lacks, and a multiplier of
    // 2.
    list.Get("Slide")->GetTimeline().SetLoop(true);
    list.Get("Copy")->SetStartCondition(Condition::OnAnimationOver, "Slide");
    list.Get("Copy")->SetStartDelay(0.25f);
    list.Get("Copy")->SetFlag(Flag::PlayOnce, true);
    RefCounterPtr<ScreenAnimation> added;
    list.Add("New", "Missing", added);
    list.SetSpeedMultiplier(2.0f);
    list.Save();

    RefCounterPtr<XmlNode> root = ReadFile(data);
    EXPECT_EQ(root->GetString("Other/Animation/Name", ""), "Keep");
    RefCounterPtr<XmlNode> section;
    ASSERT_TRUE(ScreenAnimationList::FindSection(*root, "screens/Anim", section));
    EXPECT_EQ(section->GetName(), "ScreenAnimation");
    EXPECT_EQ(section->GetString("SpeedMultiplier", ""), "2");
    std::vector<std::string> texts;
    // Flattens each child of the section to text: other elements as name=value, Animation elements
    // as their keys in order, with TimelineAnimation by name alone.
    for (RefCounterPtr<XmlNode> element = section->GetFirstChild(); element; element = element->GetNextSibling()) {
        std::string text = element->GetName();
        if (text != "Animation") {
            texts.push_back(text + "=" + element->GetString());
            continue;
        }
        for (RefCounterPtr<XmlNode> key = element->GetFirstChild(); key; key = key->GetNextSibling()) {
            text += " " + key->GetName() + (key->GetName() == "TimelineAnimation" ? "" : "=" + key->GetString());
        }
        texts.push_back(text);
    }
    // Stored, which had no condition in the file, is written as OnExternalEvent; Copy keeps its
    // TimelineClone instead of a timeline; New gets EarlyBinding=true and no timeline.
    EXPECT_THAT(texts, ElementsAre("ScreenName=screens/Anim", "SpeedMultiplier=2",
                                   "Animation Name=Slide Object=A StartCondition=OnScreenShow TimelineAnimation",
                                   "Animation Name=Stored Object=B StartCondition=OnExternalEvent TimelineAnimation",
                                   "Animation Name=Copy Object=B StartCondition=OnAnimationOver StartConditionParam=Slide "
                                   "StartDelay=0.25 PlayOnce=true TimelineClone=Slide",
                                   "Animation Name=New Object=Missing StartCondition=OnExternalEvent EarlyBinding=true"));
    EXPECT_EQ(section->GetString("Animation/TimelineAnimation/Loop", ""), "true") << "from the running timeline";

    // Reading the saved file gives the same list back.
    ResourceLoader::Instance().ClearCache();
    ScreenAnimationList again(*screen);
    EXPECT_EQ(again.GetVector().size(), 4u);
    // Stored's slide and fade timeline reads back with 7 key frames.
    EXPECT_EQ(KeyFrameCount(again.Get("Stored")->GetTimeline()), 7u);
    EXPECT_TRUE(again.Get("Slide")->GetTimeline().GetLoop());

    // Deleting every animation and saving removes the section, while the other screen's section
    // stays.
    for (const char * name : {"Slide", "Stored", "Copy", "New"}) {
        again.Delete(name);
    }
    again.Save();
    root = ReadFile(data);
    EXPECT_FALSE(ScreenAnimationList::FindSection(*root, "screens/Anim", section)) << "an empty list leaves no section";
    EXPECT_EQ(root->GetString("Other/ScreenName", ""), "screens/Other");
}

// The fixture writes no animations file here, so the list starts empty and Save creates the file
// with an "animations" root.
TEST_F(ScreenAnimationListTest, SaveCreatesAMissingFile)
{
    screen = MakeScreen();
    ScreenAnimationList list(*screen);
    EXPECT_TRUE(list.GetVector().empty());
    RefCounterPtr<ScreenAnimation> added;
    list.Add("Only", "A", added);
    list.Save();
    RefCounterPtr<XmlNode> root = ReadFile(data);
    EXPECT_EQ(root->GetName(), "animations");
    EXPECT_EQ(root->GetString("ScreenAnimation/Animation/Name", ""), "Only");
}

TEST_F(ScreenAnimationListTest, TheExtraLoaderReadsTimelinesOfANamedSection)
{
    // Before any animations file exists, the loader's error names xml/animations.
    EXPECT_THAT(test::ThrownMessage([] { ScreenAnimationExtraLoader("screens/Anim"); }), HasSubstr("xml/animations"));
    WriteAnimations(test::AnimationElement("Slide", "A", test::SlideFadeTimeline()) +
                    test::AnimationElement("Bare", "A", ""));
    // Clearing the cache lets the loader read the file just written; an unknown screen then
    // throws.
    ResourceLoader::Instance().ClearCache();
    EXPECT_EQ(test::ThrownMessage([] { ScreenAnimationExtraLoader("screens/None"); }),
              "Animations screen 'screens/None' is not found.");

    ScreenAnimationExtraLoader loader("screens/Anim");
    RefCounterPtr<test::BoxGraphic> box = new test::BoxGraphic(10, 10);
    RefCounterPtr<TimelineSpriteCapableGraphic> sprite = new TimelineSpriteCapableGraphic(*box, nullptr);
    RefCounterPtr<TimelineAnimation> timeline;
    // An unknown name returns false and leaves the timeline null; "Bare" gives a timeline with one
    // key frame.
    EXPECT_FALSE(loader.CreateAnimation("None", *sprite, nullptr, timeline, e_ValueTerm::Term1));
    EXPECT_TRUE(timeline.IsNull());
    ASSERT_TRUE(loader.CreateAnimation("Bare", *sprite, nullptr, timeline, e_ValueTerm::Term1));
    EXPECT_EQ(KeyFrameCount(*timeline), 1u);

    // Two rounds, with the box put back at the origin between them, check that each call of
    // CreateCacheAnimation for one name gives a timeline that moves the box to (50, 0) at frame
    // 0.5.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(loader.CreateCacheAnimation("Slide", *sprite, nullptr, timeline, e_ValueTerm::Term1));
        timeline->SetFrame(0.5f);
        EXPECT_EQ(box->Placement().GetPositionTerm(e_ValueTerm::Term1), PointT<float>(50.0f, 0.0f));
        box->Placement().SetPosition(0.0f, 0.0f, e_ValueTerm::Term1);
    }
    // An unknown name fails here too.
    EXPECT_FALSE(loader.CreateCacheAnimation("None", *sprite, nullptr, timeline, e_ValueTerm::Term1));
}

// A section's second animation of a name is named with both lines and left out: the first is
// the one played.
TEST_F(ScreenAnimationListTest, TheExtraLoaderNamesAnAnimationNamedTwiceAndTakesTheFirst)
{
    WriteAnimations(test::AnimationElement("Slide", "A", test::SlideFadeTimeline()) +
                    test::AnimationElement("Slide", "A", ""));
    ResourceLoader::Instance().ClearCache();
    test::LogCapture log;
    ScreenAnimationExtraLoader loader("screens/Anim");
    EXPECT_THAT(log.Texts(e_LogRecord::Warning),
                ::testing::Contains("xml/animations.xml, line 1: an animation of the screen \"screens/Anim\" is left "
                                    "out: Animation with name 'Slide' already exists. The one taken is at "
                                    "xml/animations.xml, line 1."));
    RefCounterPtr<test::BoxGraphic> box = new test::BoxGraphic(10, 10);
    RefCounterPtr<TimelineSpriteCapableGraphic> sprite = new TimelineSpriteCapableGraphic(*box, nullptr);
    RefCounterPtr<TimelineAnimation> timeline;
    // The first entry, with its slide timeline, is the one taken: it has more key frames than the
    // bare second would give.
    ASSERT_TRUE(loader.CreateAnimation("Slide", *sprite, nullptr, timeline, e_ValueTerm::Term1));
    EXPECT_GT(KeyFrameCount(*timeline), 1u);
}

} // namespace
} // namespace zyn
