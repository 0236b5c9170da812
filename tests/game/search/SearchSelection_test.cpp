#include "engine/runtime/Random.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"
#include "game/search/SearchObjects.h"
#include "game/search/SearchPoolFilter.h"
#include "game/search/SearchSelection.h"
#include "game/search/WordListHOTask.h"
#include "game/search/PictureListHOTask.h"
#include "game/search/WordTaskHOTask.h"

#include "support/LocationData.h"
#include "support/TestLocObjects.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <string>

// The expected draws below come from the Windows C library's generator, computed apart from
// the engine with a few lines of Python (state = state * 214013 + 2531011, r = bits 16..30).

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::TestLocObject;

// Lets through the entries that still have an object to find, as the collector does.
class FindableFilter : public SearchPoolFilter {
public:
    explicit FindableFilter(const Location & location) : m_Location(location) {}

    bool Accept(const SearchId & id) const override { return HasFindableObject(m_Location, id); }

private:
    const Location & m_Location;
};

// A shed whose listed objects are two cups and a plate; its optional objects, in visiting
// order, are a key, two coins, a ring, a found bell, a hidden lamp and a pebble without
// text id. Pictures exist for the key, the coins, the bell and the pebble. The designs'
// names stand for the objects' texts, as the vocabulary is empty.
class SearchSelectionTest : public ::testing::Test {
protected:
    SearchSelectionTest() : vocabulary(new LocVocabulary)
    {
        const struct {
            const char * type;
            const char * name;
            const char * textId;
        } objects[] = {
            {"SearchObject", "cup1", "cup"},         {"SearchObject", "cup2", "cup"},
            {"SearchObject", "plate", "plate"},      {"SearchObjectOptional", "key", "key"},
            {"SearchObjectOptional", "coin1", "coin"}, {"SearchObjectOptional", "coin2", "coin"},
            {"SearchObjectOptional", "ring", "ring"}, {"SearchObjectOptional", "bell", "bell"},
            {"SearchObjectOptional", "lamp", "lamp"}, {"SearchObjectOptional", "pebble", ""},
        };
        zyn::test::XmlElementText level = LayerXml("Folder", "Level");
        int extractId = 0;
        for (const auto & object : objects) {
            level.Add(LayerXml(object.type, object.name).Key("ExtractId", std::to_string(++extractId)));
        }
        data.WriteDescription("shed", LayerXml("Folder", "shed").Add(level));
        data.WriteSettings("shed", "<OriginalDimensions>1360, 800</OriginalDimensions>");
        for (const char * picture : {"key", "coin", "bell", "pebble"}) {
            data.Write(std::string("pictures/") + picture + ".png", "picture");
        }
        shed = new Location("shed", *vocabulary, zyn::test::TestLocObjectFactory());
        for (const auto & object : objects) {
            Object(object.name).SetTextId(object.textId);
            Object(object.name).SetThumbnailName(std::string("pictures/") + object.textId + ".png");
        }
        Object("pebble").SetThumbnailName("pictures/pebble.png");
        // Found, and still there as a saved state may have it.
        Object("bell").GetGameState().SetFound(true, false, std::string());
        Object("bell").GetGameState().SetExisting(true);
        Object("lamp").GetGameState().SetHidden(true);
        shed->GetGameState().SetCurrentLevel("WordListLevel");
    }

    TestLocObject & Object(const std::string & name) const
    {
        for (const auto & object : shed->GetLevelFolders()[0]->GetObjects()) {
            if (object->GetName() == name) {
                return dynamic_cast<TestLocObject &>(*object);
            }
        }
        throw std::runtime_error("no object " + name);
    }

    template <class Task>
    RefCounterPtr<Task> ListTask(const std::string & pool) const
    {
        const RefCounterPtr<Task> task = new Task;
        task->Load(*zyn::test::ParseXml("<HOTask><SearchPool>" + pool + "</SearchPool></HOTask>"),
                   *zyn::test::ParseXml("<HOTask/>"));
        return task;
    }

    std::string Select(const SearchPoolBaseHOTask & task, const SearchPoolFilter * filter = nullptr) const
    {
        return JoinSearchIds(SelectSearchList(*shed, task, filter));
    }

    const LevelGameState & Level() const { return shed->GetGameState().GetLevelGameState("WordListLevel"); }

    zyn::test::LocationDataFolder data;
    RefCounterPtr<LocVocabulary> vocabulary;
    RefCounterPtr<Location> shed;
};

TEST_F(SearchSelectionTest, TopUpAddsOptionalObjectsWithoutOvershooting)
{
    // Two cups count 2 of 4. The key and the found bell (which adds nothing) are taken, the
    // two coins would overshoot and are passed over, and the ring completes the list.
    const auto task = ListTask<WordListHOTask>("<TotalCount>4</TotalCount><Shuffle>false</Shuffle>"
                                               "<SearchBlock><SearchIds>cup</SearchIds></SearchBlock>");
    zyn::Random::Seed(3);
    EXPECT_EQ(Select(*task), "cup,key,bell,ring");
    EXPECT_EQ(JoinSearchIds(Level().searchList), "cup,key,bell,ring");

    // A second collector of the same play reuses the stored list as it is, drawing nothing.
    Object("key").GetGameState().SetExisting(false);
    zyn::Random::Seed(9);
    EXPECT_EQ(Select(*task), "cup,key,bell,ring");
    EXPECT_EQ(zyn::Random::Next(), 68);
}

TEST_F(SearchSelectionTest, LastCandidateIsTakenEvenWhenItOvershoots)
{
    for (const char * gone : {"key", "ring", "bell"}) {
        Object(gone).GetGameState().SetExisting(false);
    }
    const auto task = ListTask<WordListHOTask>("<TotalCount>4</TotalCount><Shuffle>false</Shuffle>"
                                               "<SearchBlock><SearchIds>cup,plate</SearchIds></SearchBlock>");
    EXPECT_EQ(Select(*task), "cup,plate,coin");
}

TEST_F(SearchSelectionTest, FullListGetsNoOptionalObjects)
{
    // The cups are already found: the entry still fills the list of one.
    Object("cup1").GetGameState().SetFound(true, false, std::string());
    Object("cup2").GetGameState().SetFound(true, false, std::string());
    const auto task = ListTask<WordListHOTask>("<TotalCount>1</TotalCount>"
                                               "<SearchBlock><SearchIds>cup</SearchIds></SearchBlock>");
    EXPECT_EQ(Select(*task), "cup");
}

TEST_F(SearchSelectionTest, FilterDropsEntriesWithNothingToFind)
{
    Object("plate").GetGameState().SetFound(true, false, std::string());
    const auto task = ListTask<WordListHOTask>("<TotalCount>2</TotalCount><Shuffle>false</Shuffle>"
                                               "<SearchBlock><SearchIds>plate,cup,~42</SearchIds></SearchBlock>");
    const FindableFilter filter(*shed);
    EXPECT_EQ(Select(*task, &filter), "cup");
}

TEST_F(SearchSelectionTest, PictureListTakesObjectsWithPicturesAndOwnTextIds)
{
    // The coins share their text id and the ring has no picture: the key, the bell and the
    // pebble are the candidates, by extract id.
    const auto task = ListTask<PictureListHOTask>("<TotalCount>3</TotalCount><Shuffle>false</Shuffle>"
                                                  "<SearchBlock><SearchIds>~3</SearchIds></SearchBlock>");
    zyn::Random::Seed(11);
    EXPECT_EQ(Select(*task), "~3,~10,~4");
}

TEST_F(SearchSelectionTest, EmptyPoolTakesItsListFromOptionalObjects)
{
    const RefCounterPtr<WordListHOTask> task = new WordListHOTask;
    task->GetPool().totalCount = 3;
    zyn::Random::Seed(3);
    const SearchIdList list = SelectSearchList(*shed, *task, nullptr);
    ASSERT_FALSE(list.empty());
    int objects = 0;
    for (const SearchId & id : list) {
        EXPECT_EQ(id.GetKind(), SearchId::ByTextId);
        objects += CountRemainingObjects(FindSearchIdObjects(*shed, id));
    }
    EXPECT_EQ(objects, 3);
}

TEST_F(SearchSelectionTest, WordTaskKeepsRandomSubSetOfTheOptionalBlocks)
{
    std::string tasks;
    for (int i = 0; i < 7; ++i) {
        const bool optional = i != 0 && i != 3;
        tasks += "<SearchTask" + std::to_string(i) + "><SearchBlock>" +
                 (optional ? "<Optional>true</Optional>" : "") + "<SearchIds>cup</SearchIds></SearchBlock></SearchTask" +
                 std::to_string(i) + ">";
    }
    const struct {
        std::string subset;
        std::vector<std::int32_t> expected;
    } cases[] = {
        {"<RandomSubSet>2</RandomSubSet>", {0, 2, 3, 5}},
        {"<RandomSubSet>0</RandomSubSet>", {0, 1, 2, 3, 4, 5, 6}},
        {"<RandomSubSet>-1</RandomSubSet>", {0, 1, 2, 3, 4, 5, 6}},
        {"", {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const auto & c : cases) {
        WordTaskHOTask task;
        task.Load(*zyn::test::ParseXml("<HOTask>" + c.subset + tasks + "</HOTask>"), *zyn::test::ParseXml("<X/>"));
        shed->GetGameState().ResetGameState(true);
        zyn::Random::Seed(5);
        EXPECT_EQ(SelectTaskBlocks(*shed, task), c.expected) << c.subset;
        EXPECT_EQ(shed->GetGameState().GetLevelGameState("").taskSelection, c.expected);
    }

    // The selection survives a new play and is reused without drawing.
    WordTaskHOTask task;
    task.Load(*zyn::test::ParseXml("<HOTask><RandomSubSet>2</RandomSubSet>" + tasks + "</HOTask>"),
              *zyn::test::ParseXml("<X/>"));
    shed->GetGameState().GetLevelGameState("").taskSelection = {1, 4};
    shed->GetGameState().GetLevelGameState("").ResetRun();
    zyn::Random::Seed(9);
    EXPECT_EQ(SelectTaskBlocks(*shed, task), (std::vector<std::int32_t>{1, 4}));
    EXPECT_EQ(zyn::Random::Next(), 68);
}

TEST_F(SearchSelectionTest, EntryTextCountsWhatIsLeftToFind)
{
    EXPECT_EQ(GetSearchIdText(*shed, SearchId::FromTextId("cup")), "2x cup1");
    EXPECT_EQ(GetSearchIdText(*shed, SearchId::FromExtractId(3)), "plate");
    EXPECT_EQ(GetSearchIdText(*shed, SearchId::FromTextId("nothing")), "");

    // A found cup no longer counts, nor does a hidden one.
    Object("cup1").GetGameState().SetFound(true, false, std::string());
    Object("cup1").GetGameState().SetExisting(true);
    EXPECT_EQ(GetSearchIdText(*shed, SearchId::FromTextId("cup")), "cup1");
    Object("cup1").GetGameState().SetFound(false, false, std::string());
    Object("cup2").GetGameState().SetHidden(true);
    EXPECT_EQ(GetSearchIdText(*shed, SearchId::FromTextId("cup")), "cup1");
    Object("cup2").GetGameState().SetHidden(false);
    EXPECT_EQ(GetSearchIdText(*shed, SearchId::FromTextId("cup")), "2x cup1");
}

} // namespace
} // namespace TarnelCore
