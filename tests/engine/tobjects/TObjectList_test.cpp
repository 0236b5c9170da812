/*
 * Checks how TObjectList builds objects from a screen description and then maintains them. It
 * covers names and drawing order; defaults resolved from the object, its type group and the
 * framework; typed look-ups; platform and optional filters; load-on-demand proxies; progress
 * reports; z-order changes; and the errors of bad descriptions. The fixture writes a framework
 * with TProbe defaults, a Menu screen and a shared document, and LoadMenu builds the Menu list on
 * a screen tied to the setup's context. ListEventLog and ProgressLog record the list's events and
 * progress, and NamesOf marks proxies with a trailing question mark.
 */
#include "engine/runtime/Exception.h"
#include "engine/runtime/RuntimeEnvironment.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TObjectProxy.h"
#include "engine/tobjects/TObjectRegistry.h"

#include "support/GameDataFolder.h"
#include "support/LogCapture.h"
#include "support/ProbeTObjects.h"
#include "support/ScreenSetup.h"
#include "support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

using ::testing::ElementsAre;
using test::ProbeTObject;

// Framework defaults for TProbe, the last place a Colour or Size is looked for.
const char c_Framework[] = "<framework><TProbe><Colour>framework</Colour><Size>3</Size></TProbe></framework>";

// Within TObjects, a TProbe inside a TProbe group holds defaults for that group rather than an
// object. The Buttons group at Menu level, outside TObjects, yields no object in the Menu list,
// and neither does TUnknown.
const char c_Screens[] = R"(<screens><Menu>
  <Width>800</Width>
  <Transparent>1</Transparent>
  <Buttons><TProbe><Stray/></TProbe></Buttons>
  <TObjects>
    <TProbe>
      <TProbe><Enabled>0</Enabled><Colour>type</Colour></TProbe>
      <Background><Enabled>1</Enabled><Colour>own</Colour></Background>
      <Shade/>
    </TProbe>
    <Buttons>
      <TProbeControl><OK/><Cancel/></TProbeControl>
      <TUnknown><Ghost/></TUnknown>
      <Deeper><TProbe><Nested/></TProbe></Deeper>
    </Buttons>
    <TProbe>
      <MobileOnly><Platform>iOS, Android</Platform></MobileOnly>
      <Everywhere><Platform>PC, iOS</Platform></Everywhere>
      <Fancy><Optional>1</Optional></Fancy>
      <Later><LoadOnDemand>1</LoadOnDemand></Later>
      <Copied copy_contents="shared/Template"/>
      <CopiedLater copy_contents="shared/Lazy"/>
    </TProbe>
  </TObjects>
  <TProbe><Title/></TProbe>
</Menu></screens>)";

// Copied takes Template's contents and loads under the name Template; CopiedLater takes Lazy's,
// whose LoadOnDemand keeps it a proxy.
const char c_Shared[] = "<shared><Template><Colour>copied</Colour></Template>"
                        "<Lazy><LoadOnDemand>1</LoadOnDemand></Lazy></shared>";

// Records the list's events as "Add name" and "Release name" lines.
class ListEventLog : public TObjectListEventSink {
public:
    void OnObjectListAdd(TObjectList &, const std::vector<RefCounterPtr<TObjectBase>> & added) override
    {
        Write("Add", added);
    }
    void OnObjectListRelease(TObjectList &, const std::vector<RefCounterPtr<TObjectBase>> & released) override
    {
        Write("Release", released);
    }
    std::vector<std::string> lines;

private:
    void Write(const std::string & what, const std::vector<RefCounterPtr<TObjectBase>> & objects)
    {
        for (const RefCounterPtr<TObjectBase> & object : objects) {
            lines.push_back(what + " " + object->GetObjectName());
        }
    }
};

// Notes every progress report.
class ProgressLog : public ProgressIndicator {
public:
    void SetProgress(float progress) override { values.push_back(progress); }
    std::vector<float> values;
};

std::vector<std::string> NamesOf(const TObjectList & list)
{
    std::vector<std::string> names;
    for (const RefCounterPtr<TObjectBase> & object : list.GetObjectVector()) {
        const bool proxy = dynamic_cast<const TObjectProxy *>(object.Get()) != nullptr;
        names.push_back(object->GetObjectName() + (proxy ? "?" : ""));
    }
    return names;
}

class TObjectListTest : public ::testing::Test {
protected:
    TObjectListTest()
    {
        data.Write("xml/framework.xml", c_Framework);
        data.Write("xml/screens.xml", c_Screens);
        data.Write("xml/shared.xml", c_Shared);
    }

    RefCounterPtr<TObjectList> LoadMenu(ProgressInfo progress = ProgressInfo::NoProgress())
    {
        return TObjectList::Create(*screen, XmlPath("screens/Menu"), progress);
    }

    // First: it starts the engine's singletons afresh.
    test::GameDataFolder data;
    test::ScreenSetup setup;
    RefCounterPtr<Screen> screen{new Screen(*setup.context)};
    std::vector<std::string> log;
    // probes writes into log, so log is declared first.
    test::ProbeTypes probes{&log};
};

TEST_F(TObjectListTest, DescriptionGivesNamesTypesAndDrawingOrder)
{
    test::LogCapture records;
    RefCounterPtr<TObjectList> list = LoadMenu();
    // Width and Transparent are no objects, and Stray and Ghost are absent. MobileOnly fails the
    // platform filter while Everywhere passes it, and Copied appears under the name of the node it
    // copies, Template.
    EXPECT_THAT(NamesOf(*list), ElementsAre("Background", "Shade", "OK", "Cancel", "Nested", "Everywhere", "Fancy",
                                            "Later?", "Template", "CopiedLater?", "Title"));
    EXPECT_EQ(list->GetObjectVector()[2]->GetTypeName(), "TProbeControl");
    EXPECT_EQ(list->GetObjectVector()[9]->GetTypeName(), "TProbe");
    EXPECT_EQ(list->GetFrontObject(), list->GetObjectVector().front().Get());

    bool logged = false;
    for (const auto & record : records.Records()) {
        // size() - 8 is where the eight characters of " seconds" start, so the message must end
        // with them.
        logged = logged || (record.first == e_LogRecord::Info && record.second.find("screens/Menu loaded in ") == 0 &&
                            record.second.find(" seconds") == record.second.size() - 8);
    }
    EXPECT_TRUE(logged);

    list->Render();
    // Shade is off through its group's Enabled 0, and the proxies Later and CopiedLater draw
    // nothing.
    EXPECT_THAT(log, ElementsAre("Background:Render", "Nested:Render", "Everywhere:Render", "Fancy:Render",
                                 "Template:Render", "Title:Render"));
}

TEST_F(TObjectListTest, DefaultsResolveObjectThenTypeThenFramework)
{
    RefCounterPtr<TObjectList> list = LoadMenu();
    RefCounterPtr<ProbeTObject> background;
    RefCounterPtr<ProbeTObject> shade;
    RefCounterPtr<ProbeTObject> title;
    list->GetTypedObject("Background", background);
    list->GetTypedObject("Shade", shade);
    list->GetTypedObject("Title", title);
    // Background sets its own Colour, Shade takes its group's TProbe defaults, and Title, outside
    // that group, falls through to the framework; Size exists only in the framework and still
    // reaches Background.
    EXPECT_EQ(background->GetObjectNode().GetString("Colour", ""), "own");
    EXPECT_EQ(shade->GetObjectNode().GetString("Colour", ""), "type");
    EXPECT_EQ(title->GetObjectNode().GetString("Colour", ""), "framework");
    EXPECT_EQ(background->GetObjectNode().GetString("Size", ""), "3");
    EXPECT_TRUE(background->IsEnabled());
    EXPECT_FALSE(shade->IsEnabled());
}

TEST_F(TObjectListTest, TypedLookUpsCompareWholePathElements)
{
    RefCounterPtr<TObjectList> list = LoadMenu();
    RefCounterPtr<ProbeTObject> found;
    RefCounterPtr<test::ProbeTControl> control;
    // A path matches only whole elements: TProbe/Background finds the object, while ground, the
    // tail of its name, does not.
    EXPECT_TRUE(FindTObject("TProbe/Background", found, *list));
    EXPECT_FALSE(FindTObject("ground", found, *list));
    EXPECT_FALSE(list->FindTypedObject("OK", found));  // a control, not a ProbeTObject
    EXPECT_TRUE(list->FindTypedObject("OK", control));
    EXPECT_FALSE(FindTObject("MobileOnly", found, *list));
    EXPECT_FALSE(FindTObject("Later", found, *list));  // still a proxy
    // The message names the screen's settings with their file and line.
    EXPECT_THAT(test::ThrownMessage([&] { list->GetTypedObject("Missing", found); }),
                ::testing::MatchesRegex("T-object was not found: check the object name and type\\. ObjectName = "
                                        "Missing \\(class zyn::test::ProbeTObject\\)\\. It is missing from "
                                        "screens/Menu \\(.*xml/screens\\.xml, line [0-9]+\\)\\."));
    EXPECT_FALSE(list->GetTypedObject("Missing", found, false));
    EXPECT_TRUE(list->GetTypedObject("Background", found, true));
    EXPECT_EQ(found->GetObjectName(), "Background");
}

TEST_F(TObjectListTest, OptionalObjectsAreAbsentInLowPerformanceMode)
{
    const bool debug = RuntimeEnvironment::IsDebugMode();
    // Low-performance mode is switched on only around this load and restored at once, so later
    // loads and tests see the normal mode.
    RuntimeEnvironment::Init(debug, true);
    RefCounterPtr<TObjectList> list = LoadMenu();
    RuntimeEnvironment::Init(debug, false);
    RefCounterPtr<ProbeTObject> fancy;
    EXPECT_FALSE(FindTObject("Fancy", fancy, *list));
    EXPECT_TRUE(FindTObject("Everywhere", fancy, *list));

    RefCounterPtr<TObjectList> full = LoadMenu();
    ASSERT_TRUE(FindTObject("Fancy", fancy, *full));
    // Fancy, loaded in normal mode, is still left unprocessed once the context's user is marked
    // low-performance.
    EXPECT_TRUE(IsObjectProcessed(*fancy, *setup.context));
    setup.context->SetLowPerformanceUser(true);
    EXPECT_FALSE(IsObjectProcessed(*fancy, *setup.context));
}

TEST_F(TObjectListTest, ProxiesBecomeRealThroughTheirOwnFactory)
{
    RefCounterPtr<TObjectList> list = LoadMenu();
    ListEventLog events;
    list->AddSink(events);
    // A name with no proxy loads nothing and reports false.
    EXPECT_FALSE(list->LoadObjects("Nowhere", nullptr));

    TObjectList::Objects loaded;
    EXPECT_TRUE(list->LoadObjects("Later", &loaded));
    ASSERT_EQ(loaded.size(), 1u);
    // The real Later takes the proxy's place, index 7, and sinks see the proxy released before the
    // object is added.
    EXPECT_EQ(list->GetObjectVector()[7], loaded[0]);
    EXPECT_THAT(events.lines, ElementsAre("Release Later", "Add Later"));

    // Made from a node of another file: the proxy, not the node's place, knows the type.
    EXPECT_TRUE(list->LoadObjects("CopiedLater", nullptr));
    RefCounterPtr<ProbeTObject> lazy;
    EXPECT_TRUE(FindTObject("Lazy", lazy, *list));

    events.lines.clear();
    // Unloading puts a proxy back in the same place with the same pair of events, and loading
    // again makes it real once more.
    list->UnloadObjects("Later");
    EXPECT_THAT(events.lines, ElementsAre("Release Later", "Add Later"));
    EXPECT_EQ(NamesOf(*list)[7], "Later?");
    EXPECT_TRUE(list->LoadObjects("Later", nullptr));
    EXPECT_EQ(NamesOf(*list)[7], "Later");
    list->RemoveSink(events);
}

TEST_F(TObjectListTest, ProgressIsMonotonicAndEndsAtOne)
{
    RefCounterPtr<ProgressLog> progress(new ProgressLog);
    LoadMenu(ProgressInfo(progress.Get(), "menu"));
    ASSERT_FALSE(progress->values.empty());
    for (size_t i = 1; i < progress->values.size(); ++i) {
        // A tolerance of 1e-6 lets rounding leave a value a hair below the one before it.
        EXPECT_LE(progress->values[i - 1], progress->values[i] + 1e-6f) << i;
    }
    EXPECT_FLOAT_EQ(progress->values.back(), 1.0f);
}

TEST_F(TObjectListTest, ZOrderReleaseReplaceAndInsert)
{
    // This one-type list holds Title, the TProbe directly under Menu, and serves as a foreign
    // object in the checks below.
    RefCounterPtr<TObjectList> list = TObjectList::CreateOneType(*screen, XmlPath("screens/Menu/TProbe"),
                                                                 ProgressInfo::NoProgress());
    RefCounterPtr<TObjectList> menu = LoadMenu();
    const TObjectList::Objects & objects = menu->GetObjectVector();
    RefCounterPtr<TObjectBase> first = objects[0];
    RefCounterPtr<TObjectBase> second = objects[1];
    RefCounterPtr<TObjectBase> last = objects.back();
    ListEventLog events;
    menu->AddSink(events);

    // EnsureZOrder(a, b) leaves a before b: with first already ahead nothing moves, and the
    // reverse call puts second ahead.
    menu->EnsureZOrder(first.Get(), second.Get());
    EXPECT_EQ(objects[0], first);
    menu->EnsureZOrder(second.Get(), first.Get());
    EXPECT_EQ(objects[0], second);
    EXPECT_EQ(objects[1], first);
    // Moving to the front puts an object at the vector's end, and sending to the back puts it at
    // the start.
    menu->MoveToFrontInZOrder(second.Get());
    EXPECT_EQ(objects.back(), second);
    menu->SendToBackInZOrder(last.Get());
    EXPECT_EQ(objects.front(), last);

    menu->ReleaseObject(list->GetFrontObject());  // not in this list
    EXPECT_TRUE(events.lines.empty());
    menu->ReleaseObject(first.Get());
    // Replacing the menu's Title with the other list's Title is one release and one add;
    // InsertObjects then puts Background just before second, which sits at the end.
    menu->ReplaceObject(last.Get(), *list->GetFrontObject());
    menu->InsertObjects({first}, second.Get());
    EXPECT_THAT(events.lines, ElementsAre("Release Background", "Release Title", "Add Title", "Add Background"));
    EXPECT_EQ(objects[objects.size() - 2], first);
    EXPECT_EQ(objects.back(), second);
    events.lines.clear();
    // With no object to insert before, the object goes to the end.
    menu->InsertObjects({last}, nullptr);
    EXPECT_THAT(events.lines, ElementsAre("Add " + last->GetObjectName()));
    EXPECT_EQ(objects.back(), last);
    menu->RemoveSink(events);
}

TEST_F(TObjectListTest, BadDescriptionsFailNamingThePath)
{
    const std::string unknown = test::ThrownMessage(
        [&] { TObjectList::CreateOneType(*screen, XmlPath("screens/Menu/TObjects/Buttons/TUnknown"),
                                         ProgressInfo::NoProgress()); });
    EXPECT_EQ(unknown.find("T-object type is not registered: TUnknown ("), 0u) << unknown;
    EXPECT_NE(unknown.find("Buttons/TUnknown)."), std::string::npos) << unknown;

    std::string deep;
    for (int level = 0; level < 40; ++level) {
        deep = "<G" + std::to_string(level) + ">" + deep + "</G" + std::to_string(level) + ">";
    }
    data.Write("xml/deep.xml", "<deep><TObjects>" + deep + "</TObjects></deep>");
    const std::string nested = test::ThrownMessage(
        [&] { TObjectList::Create(*screen, XmlPath("deep/TObjects"), ProgressInfo::NoProgress()); });
    // The forty groups are wrapped outside in, so G39 is the outermost and the reported path
    // starts with TObjects/G39/.
    EXPECT_EQ(nested.find("T-objects are nested more than 32 levels deep: "), 0u) << nested;
    EXPECT_NE(nested.find("TObjects/G39/"), std::string::npos) << nested;

    data.Write("xml/broken.xml", "<broken><TObjects><TProbe><A copy_contents=\"shared/Nothing\"/></TProbe>"
                                 "</TObjects></broken>");
    // copy_contents naming a node that does not exist makes the load throw.
    EXPECT_THROW(TObjectList::Create(*screen, XmlPath("broken/TObjects"), ProgressInfo::NoProgress()), Exception);
}

} // namespace
} // namespace zyn
