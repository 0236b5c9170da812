/*
 * Tests TrophyList: the trophy definitions it reads from project.xml, collecting ids with its
 * Changed and Collected signals, and saving and loading them as one comma-separated
 * CollectedTrophies text. It also covers the limits the list keeps, the Newsjunkie trophy that
 * follows the info mail centre and the achievements the social centre reports. Each test writes
 * the same six project elements, builds a fresh list with Build and watches its signals through
 * TrophyLog. SavedNode makes the save node that Load reads.
 */
#include "game/trophies/TrophyList.h"

#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"
#include "engine/services/InfoMailCenter.h"

#include "support/GameDataFolder.h"
#include "support/LogCapture.h"
#include "support/ThrownMessage.h"
#include "support/TrophyData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using zyn::RefCounterPtr;
using zyn::test::Trophy;

class TrophyLog : public TrophyListEventSink {
public:
    void OnTrophyListChanged(TrophyList & list) override
    {
        // Changed lines carry the collected count at signal time, so each line shows the size the
        // change left.
        lines.push_back("Changed " + std::to_string(list.GetCollectedTrophies().size()));
    }
    void OnTrophyCollected(TrophyList &, const std::string & id) override { lines.push_back("Collected " + id); }

    std::vector<std::string> lines;
};

// Tells which info mails were asked about; the newsletter has been sent.
class SentNewsLetter : public zyn::InfoMailImpl {
public:
    void SendInfoMail(zyn::Window &, const std::string &) override {}
    // Records every name asked about and answers yes for NewsLetter only.
    bool IsInfoMailSent(const std::string & name) override
    {
        asked.push_back(name);
        return name == "NewsLetter";
    }
    void ShowMoreGames(zyn::Window &) override {}
    void ShowSpecialURL(zyn::Window &, const std::string &) override {}

    std::vector<std::string> asked;
};

class TrophyListTest : public ::testing::Test {
protected:
    TrophyListTest()
    {
        // Properties is among the project's elements but is not a trophy. Fast and Faster carry
        // HOTime and Quick carries HOCount, which decide their kinds.
        data.Write("xml/project.xml",
                   zyn::test::TrophiesProject(Trophy("Poet") + Trophy("Properties", "<Icon>x</Icon>") +
                                              Trophy("Fast", "<HOTime>30</HOTime>") + Trophy("GearUp") +
                                              Trophy("Quick", "<HOCount>3</HOCount>") +
                                              Trophy("Faster", "<HOTime>20</HOTime>")));
    }
    ~TrophyListTest() override
    {
        // list is empty when the test never built one or released it itself.
        if (list) {
            list->RemoveSink(log);
        }
    }
    TrophyList & Build()
    {
        // Each call makes a new list, and assigning it drops the fixture's reference to any
        // earlier one.
        list = new TrophyList;
        list->AddSink(log);
        return *list;
    }
    static RefCounterPtr<zyn::XmlNode> SavedNode(const std::string & collected)
    {
        RefCounterPtr<zyn::XmlNode> root;
        zyn::XmlFactory::CreateNewRoot("Trophies", root);
        root->SetString("CollectedTrophies", collected);
        return root;
    }

    zyn::test::GameDataFolder data;
    RefCounterPtr<TrophyList> list;
    TrophyLog log;
};

TEST_F(TrophyListTest, TheTrophiesAreTheProjectsElementsButProperties)
{
    TrophyList & trophies = Build();
    std::vector<std::string> names;
    for (const auto & trophy : trophies.GetTrophies()) {
        names.push_back(trophy->GetName());
    }
    // Trophies keep the project's order with Properties left out. GetTrophiesOfKind keeps only
    // those whose info is of the given subclass.
    EXPECT_THAT(names, ElementsAre("Poet", "Fast", "GearUp", "Quick", "Faster"));
    std::vector<std::string> fast;
    for (const auto & trophy : trophies.GetTrophiesOfKind<TrophyInfoHOSpeed>()) {
        fast.push_back(trophy->GetName());
    }
    EXPECT_THAT(fast, ElementsAre("Fast", "Faster"));
    EXPECT_TRUE(trophies.GetTrophiesOfKind<TrophyInfoCoinsBalance>().empty());
    EXPECT_TRUE(trophies.GetCollectedTrophies().empty());
}

TEST_F(TrophyListTest, EachOperationSignalsAsItShould)
{
    TrophyList & trophies = Build();
    struct Step {
        const char * name;
        std::function<void()> run;
        std::vector<std::string> signals;
        std::vector<std::string> collected;
    };
    // A Trophies node with no CollectedTrophies child at all, unlike SavedNode with an empty text.
    const RefCounterPtr<zyn::XmlNode> withoutText = SavedNode("");
    withoutText->RemoveAllChildren();
    // The steps run in order on one list, each starting from what the one before left. Collecting
    // a held id returns false and signals nothing, while an id not in the project is collected
    // like any other. CollectAllTrophies adds the project's trophies not yet held without a
    // signal. A null node empties the list silently; each other load, and even a reset of an empty
    // list, signals Changed once with the final count.
    const std::vector<Step> steps = {
        {"collect", [&] { EXPECT_TRUE(trophies.CollectTrophy("Poet")); }, {"Changed 1", "Collected Poet"}, {"Poet"}},
        {"collect again", [&] { EXPECT_FALSE(trophies.CollectTrophy("Poet")); }, {}, {"Poet"}},
        {"collect an unlisted id", [&] { trophies.CollectTrophy("TellAFriend"); },
         {"Changed 2", "Collected TellAFriend"}, {"Poet", "TellAFriend"}},
        {"collect all", [&] { trophies.CollectAllTrophies(); }, {},
         {"Poet", "TellAFriend", "Fast", "GearUp", "Quick", "Faster"}},
        {"load without a node", [&] { trophies.Load(nullptr); }, {}, {}},
        {"reset an empty list", [&] { trophies.ResetTrophies(); }, {"Changed 0"}, {}},
        {"load a hand-edited text", [&] { trophies.Load(SavedNode("a, b,,a").Get()); }, {"Changed 2"}, {"a", "b"}},
        {"load a plain text", [&] { trophies.Load(SavedNode("x,y , z").Get()); }, {"Changed 3"}, {"x", "y", "z"}},
        {"load without its text", [&] { trophies.Load(withoutText.Get()); }, {"Changed 0"}, {}},
    };
    for (const Step & step : steps) {
        log.lines.clear();
        step.run();
        EXPECT_EQ(log.lines, step.signals) << step.name;
        EXPECT_EQ(trophies.GetCollectedTrophies(), step.collected) << step.name;
    }
}

// The list never grows past its limits, whoever adds to it; a saved list past them is damaged
// and leaves the list empty, while one at the limits, repeats and empty pieces beside, loads.
TEST_F(TrophyListTest, TheListKeepsWithinItsLimitsAndASavedListPastThemIsDamaged)
{
    TrophyList & trophies = Build();
    // Joins count ids with commas, each the index left-padded with i to size characters: ids(3, 4)
    // gives iii0,iii1,iii2. An index longer than size stays unpadded, as std::min keeps the pad
    // count from wrapping.
    const auto ids = [](std::size_t count, std::size_t size) {
        std::string joined;
        for (std::size_t i = 0; i < count; ++i) {
            std::string id = std::to_string(i);
            id.insert(0, size - std::min(size, id.size()), 'i');
            joined += (i == 0 ? "" : ",") + id;
        }
        return joined;
    };
    const std::size_t count = TrophyList::c_CollectedLimit;
    // 256 ids of this length take 256 * longest bytes plus 255 commas, and the next case adds one
    // byte to the last id.
    const std::size_t longest = TrophyList::c_CollectedBytesLimit / 256 - 1;
    const struct {
        const char * name;
        std::string saved;
        std::size_t loaded;
    } cases[] = {
        {"as many ids as kept", ids(count, 4), count},
        {"one id more", ids(count + 1, 4), 0},
        {"as many bytes as kept", ids(256, longest), 256},
        {"one byte more", ids(256, longest) + "x", 0},
        {"repeats and empty pieces", ids(count, 4) + ",,iii0,," + ids(count, 4), count},
        {"a damaged text of megabytes", std::string(8 << 20, ','), 0},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.name);
        const std::string thrown = zyn::test::ThrownMessage([&] { trophies.Load(SavedNode(c.saved).Get()); });
        // A damaged text throws and leaves the list empty, including 8 << 20 = 8388608 bare
        // commas. Repeats and empty pieces do not count against the limits, so two copies of count
        // ids load count.
        EXPECT_EQ(thrown, c.loaded == 0 ? "The saved trophies are more than the game keeps." : "(nothing thrown)");
        EXPECT_EQ(trophies.GetCollectedTrophies().size(), c.loaded);
    }
    // The list is loaded full with count ids: an id already held still has room, while a new one
    // has none and is refused.
    trophies.Load(SavedNode(ids(count, 4)).Get());
    EXPECT_TRUE(trophies.HasRoomFor("iii1"));
    EXPECT_FALSE(trophies.HasRoomFor("new"));
    EXPECT_FALSE(trophies.CollectTrophy("new"));
    // The game's own trophies fit beside a list full of other ids: an award is never lost.
    log.lines.clear();
    EXPECT_TRUE(trophies.HasRoomFor("Poet"));
    EXPECT_TRUE(trophies.CollectTrophy("Poet"));
    EXPECT_THAT(log.lines, ElementsAre("Changed " + std::to_string(count + 1), "Collected Poet"));
    // CollectAllTrophies adds Fast, GearUp, Quick and Faster beside Poet, so the list holds count
    // + 5, past c_CollectedLimit. Its save reloads with nothing thrown.
    trophies.CollectAllTrophies();
    EXPECT_EQ(trophies.GetCollectedTrophies().size(), count + 5);
    // Such a list, saved, loads again whole.
    const RefCounterPtr<zyn::XmlNode> root = SavedNode("");
    trophies.Save(*root);
    trophies.Load(root.Get());
    EXPECT_EQ(trophies.GetCollectedTrophies().size(), count + 5);
    EXPECT_TRUE(trophies.IsDefined("Quick"));
    // Newsjunkie counts as defined though it is not in the project; Properties and a plain id do
    // not.
    EXPECT_TRUE(trophies.IsDefined("Newsjunkie"));
    EXPECT_FALSE(trophies.IsDefined("Properties"));
    EXPECT_FALSE(trophies.IsDefined("iii1"));
}

TEST_F(TrophyListTest, SavingWritesOneTextOfTheIdsInCollectionOrder)
{
    TrophyList & trophies = Build();
    const RefCounterPtr<zyn::XmlNode> root = SavedNode("old");
    trophies.Save(*root);
    // Saving an empty list still writes the child, with an empty text in place of old.
    EXPECT_EQ(root->GetString("CollectedTrophies", "?"), "");
    for (const char * id : {"c", "a", "b"}) {
        trophies.CollectTrophy(id);
    }
    trophies.Save(*root);
    EXPECT_EQ(root->GetChildrenCount(false), 1u);
    // One child, ids in the order collected, not sorted.
    EXPECT_EQ(root->GetString("CollectedTrophies", "?"), "c,a,b");
    trophies.Load(root.Get());
    EXPECT_THAT(trophies.GetCollectedTrophies(), ElementsAre("c", "a", "b"));
}

TEST_F(TrophyListTest, ResettingTellsTheSocialCentre)
{
    TrophyList & trophies = Build();
    trophies.CollectTrophy("Poet");
    zyn::test::LogCapture records;
    trophies.ResetTrophies();
    // The reset reaches GameSocialCenter::ResetAchievements, which logs this info record.
    EXPECT_THAT(records.Records(),
                Contains(Pair(zyn::e_LogRecord::Info,
                              "GameSocialCenter::ResetAchievements called; the service is not available on this platform.")));
}

TEST_F(TrophyListTest, TheSentNewsletterCollectsNewsjunkie)
{
    EXPECT_TRUE(Build().GetCollectedTrophies().empty());

    const RefCounterPtr<SentNewsLetter> mail(new SentNewsLetter);
    zyn::InfoMailCenter::Instance().SetInfoMailImpl(mail.Get());
    TrophyList & trophies = Build();
    // A list built while the mail implementation says the newsletter was sent collects Newsjunkie
    // at once, asking about NewsLetter once.
    EXPECT_THAT(trophies.GetCollectedTrophies(), ElementsAre("Newsjunkie"));
    EXPECT_THAT(mail->asked, ElementsAre("NewsLetter"));

    // The game starts by emptying the list, and a save may come from before the mail: the
    // newsletter's trophy stays either way.
    trophies.ResetTrophies();
    EXPECT_THAT(trophies.GetCollectedTrophies(), ElementsAre("Newsjunkie"));
    // Loading puts Newsjunkie first and the saved ids after it, and a saved Newsjunkie is not
    // added twice.
    trophies.Load(SavedNode("a").Get());
    EXPECT_THAT(trophies.GetCollectedTrophies(), ElementsAre("Newsjunkie", "a"));
    trophies.Load(SavedNode("a,Newsjunkie").Get());
    EXPECT_THAT(trophies.GetCollectedTrophies(), ElementsAre("Newsjunkie", "a"));
}

TEST_F(TrophyListTest, AchievementsOfTheSocialCentreAreAppendedWithOneSignal)
{
    TrophyList & trophies = Build();
    trophies.CollectTrophy("Poet");
    log.lines.clear();
    zyn::GameSocialCenter & centre = zyn::GameSocialCenter::Instance();
    centre.Signal(&zyn::GameSocialCenterEventSink::OnAchievementsRead, centre,
                  std::vector<std::string>{"Fast", "Poet", "Far", "Fast"});
    // The read achievements are appended in their order, skipping Poet, already held, and the
    // second Fast. They bring one Changed signal and no Collected.
    EXPECT_THAT(trophies.GetCollectedTrophies(), ElementsAre("Poet", "Fast", "Far"));
    EXPECT_THAT(log.lines, ElementsAre("Changed 3"));

    centre.Signal(&zyn::GameSocialCenterEventSink::OnAchievementsRead, centre, std::vector<std::string>{"Far"});
    // When every reported id is already held the list sends nothing.
    EXPECT_THAT(log.lines, ElementsAre("Changed 3"));

    // A list that is gone no longer hears the centre.
    trophies.RemoveSink(log);
    // Dropping the fixture's reference lets the list go, and the centre's later signal must not
    // reach it.
    list = nullptr;
    centre.Signal(&zyn::GameSocialCenterEventSink::OnAchievementsRead, centre, std::vector<std::string>{"Late"});
    EXPECT_THAT(log.lines, ElementsAre("Changed 3"));
}

} // namespace
} // namespace TarnelCore
