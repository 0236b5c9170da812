/*
 * Checks how a script reference finds an object in a location, and when the location screen's and
 * the task's waited operations report done. The first test builds a small attic location from
 * written description and settings files and looks objects up by name and by reference. The
 * fixture's SearchScene supplies a screen whose zoom and scroll end events are signalled by hand,
 * and a task collector tied to the game state's search flag. The screen operations only see end
 * events that come after they are made. The task operation raises the search flag, and it falls
 * when the collector finishes, whether or not the operation still exists.
 */
#include "game/locations/FindLocObjectForScript.h"
#include "game/flow/HOTaskWaitedOp.h"
#include "game/flow/LocationScreenWaitedOp.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"
#include "game/search/SearchPoolHOCollector.h"

#include "support/LocationData.h"
#include "support/SearchScene.h"
#include "support/TestLocObjects.h"

#include <gtest/gtest.h>

#include <string>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::SearchScene;

// The attic puts a "box" in "upper" (ExtractId 1) before the crate and the second box in "lower"
// (ExtractIds 2 and 3). A plain name therefore has two candidates, and the test expects the
// earlier layer's box.
TEST(FindLocObjectForScriptTest, TheEarlierLayerWinsAndAnEmptyReferenceFindsNothing)
{
    zyn::test::LocationDataFolder data;
    data.WriteDescription("attic", LayerXml("Folder", "attic")
                                       .Add(LayerXml("Folder", "upper").Add(LayerXml("SearchObject", "box").Key("ExtractId", "1")))
                                       .Add(LayerXml("Folder", "lower")
                                                .Add(LayerXml("SearchObject", "crate").Key("ExtractId", "2"))
                                                .Add(LayerXml("SearchObject", "box").Key("ExtractId", "3"))));
    data.WriteSettings("attic", "<OriginalDimensions>1360, 800</OriginalDimensions>");
    const RefCounterPtr<LocVocabulary> vocabulary = new LocVocabulary;
    // The location is built from the "attic" description and settings written above, with objects
    // made by the test factory.
    const RefCounterPtr<Location> attic = new Location("attic", *vocabulary, zyn::test::TestLocObjectFactory());

    RefCounterPtr<LocObject> found;
    // The result goes into the out parameter found, which is reused across the calls below so each
    // call's effect on a previous answer can be checked.
    ASSERT_TRUE(FindLocObjectForScript(found, *attic, "box"));
    EXPECT_EQ(found->GetDesign().GetExtractId(), 1);
    // The reference "~3" finds the object whose extract id is 3, the lower box that the name alone
    // does not reach.
    ASSERT_TRUE(FindLocObjectForScript(found, *attic, "~3"));
    EXPECT_EQ(found->GetDesign().GetExtractId(), 3);
    // An empty reference leaves the last answer alone; an unknown one clears it.
    EXPECT_FALSE(FindLocObjectForScript(found, *attic, ""));
    EXPECT_EQ(found->GetDesign().GetExtractId(), 3);
    // "Box" differs from "box" only in case and finds nothing, so name matching here is
    // case-sensitive.
    EXPECT_FALSE(FindLocObjectForScript(found, *attic, "Box"));
    EXPECT_FALSE(found);
}

// Each test gets a fresh SearchScene, so flags and signalled events never carry over between
// tests.
class WaitedOpsTest : public ::testing::Test {
protected:
    // Delivers one screen event to every sink of the scene's screen, the way the screen itself
    // would at the end of a zoom or scroll. The member-function pointer selects which event.
    void SignalScreen(void (LocationScreenEventSink::*handler)(LocationScreen &)) const
    {
        scene.screen->GetScreenEvents().Signal(handler, *scene.screen);
    }
    // The flag read here lives in the game state of the scene's forest location, which the task
    // operation raises and lowers.
    bool SearchInProgress() const { return scene.Forest().GetGameState().IsSearchInProgress(); }

    SearchScene scene;
};

// Each operation listens only for its own end event. After a zoom end, the scroll operation is
// still waiting until its own signal arrives.
TEST_F(WaitedOpsTest, ZoomAndScrollEachWaitForTheirOwnEnd)
{
    const RefCounterPtr<LocationZoomWaitedOp> zoom = new LocationZoomWaitedOp(*scene.screen);
    const RefCounterPtr<LocationScrollWaitedOp> scroll = new LocationScrollWaitedOp(*scene.screen);
    // The zoom operation reports an empty name, while the scroll operation reports
    // "location_scroll".
    EXPECT_STREQ(zoom->GetName(), "");
    EXPECT_STREQ(scroll->GetName(), "location_scroll");
    SignalScreen(&LocationScreenEventSink::OnLocationZoomOver);
    EXPECT_TRUE(zoom->IsDone());
    EXPECT_FALSE(scroll->IsDone());
    SignalScreen(&LocationScreenEventSink::OnLocationScrollOver);
    EXPECT_TRUE(scroll->IsDone());
    // An end before the operation was made is not seen.
    const RefCounterPtr<LocationZoomWaitedOp> late = new LocationZoomWaitedOp(*scene.screen);
    // Both end events were signalled before this operation existed, so it still waits.
    EXPECT_FALSE(late->IsDone());
}

TEST_F(WaitedOpsTest, TheTaskOperationRaisesTheSearchFlagUntilTheTaskFinishes)
{
    const RefCounterPtr<HOCollector> collector = scene.StartTask();
    // Making the operation over a running task raises the search flag at once.
    const RefCounterPtr<HOTaskWaitedOp> task = new HOTaskWaitedOp(scene.State(), *collector);
    EXPECT_FALSE(task->IsDone());
    EXPECT_TRUE(SearchInProgress());
    collector->FindAll();
    // The found objects vanish through their effects in the screen's next step.
    scene.screen->CalcScene();
    // Only after the screen step removes the found objects does the task count as finished. That
    // is when the operation becomes done and the flag falls.
    EXPECT_TRUE(task->IsDone());
    EXPECT_FALSE(SearchInProgress());
}

TEST_F(WaitedOpsTest, AFinishedTaskIsDoneAtOnceAndLeavesTheFlagDown)
{
    const RefCounterPtr<HOCollector> collector = scene.StartTask();
    collector->FindAll();
    // The collector is already finished when the operation is made, so it is done immediately and
    // never raises the flag.
    const RefCounterPtr<HOTaskWaitedOp> task = new HOTaskWaitedOp(scene.State(), *collector);
    EXPECT_TRUE(task->IsDone());
    EXPECT_FALSE(SearchInProgress());
}

TEST_F(WaitedOpsTest, TheFlagFallsWhenTheTaskFinishesAfterItsOperationWasDropped)
{
    const RefCounterPtr<HOCollector> collector = scene.StartTask();
    // This pointer is not const so the test can release the operation while the task still runs.
    RefCounterPtr<HOTaskWaitedOp> task = new HOTaskWaitedOp(scene.State(), *collector);
    // The game screen clears its list at the end of a loop while the task still runs.
    task = nullptr;
    // Releasing the operation does not lower the flag. The flag is bound to the task finishing, as
    // the last check shows.
    EXPECT_TRUE(SearchInProgress());
    collector->FindAll();
    scene.screen->CalcScene();
    EXPECT_TRUE(collector->IsFinished());
    EXPECT_FALSE(SearchInProgress());
}

} // namespace
} // namespace TarnelCore
