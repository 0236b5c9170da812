/*
 * Tests reading, drawing and saving search pools and hidden-object tasks from XML. SearchId parses
 * text into text ids or numbered extract ids, and SearchPoolBlock reads a block's ids and optional
 * subset size and draws from them. SearchPool gathers its blocks, drops entries repeated across
 * the pool and builds the final list by drawing each block and then shuffling. HOTask::Create
 * picks the task kind from its TaskType word; the list and word tasks save what they loaded, with
 * word tasks renumbering their SearchTask elements. Tests that draw seed zyn::Random first, so
 * each expected draw is fixed.
 */
#include "engine/runtime/Random.h"
#include "engine/runtime/XmlNode.h"
#include "game/search/HOTask.h"
#include "game/search/PictureListHOTask.h"
#include "game/search/SearchPool.h"
#include "game/search/SearchPoolFilter.h"
#include "game/search/WordListHOTask.h"
#include "game/search/WordTaskHOTask.h"

#include "support/LogCapture.h"
#include "support/ThrownMessage.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The expected draws below come from the Windows C library's generator, computed apart from
// the engine with a few lines of Python (state = state * 214013 + 2531011, r = bits 16..30).

namespace TarnelCore {
namespace {

using zyn::test::ParseXml;

// Joins the ids with commas, as the expected strings are written.
std::string Texts(const SearchIdList & ids)
{
    return JoinSearchIds(ids);
}

zyn::RefCounterPtr<SearchPoolBlock> Block(const std::string & body)
{
    const zyn::RefCounterPtr<SearchPoolBlock> block = new SearchPoolBlock;
    block->Load(*ParseXml("<SearchBlock>" + body + "</SearchBlock>"));
    return block;
}

// Draws with no filter, so every entry of the block can be drawn.
SearchIdList Drawn(const SearchPoolBlock & block)
{
    SearchIdList drawn;
    SearchPoolBlock::Draw(nullptr, block, drawn);
    return drawn;
}

// The document as the XML layer writes it.
std::string Canonical(const std::string & xml)
{
    return zyn::test::SaveXml(*ParseXml(xml));
}

// The task element that Save writes; its text element goes to text.
std::string SavedTask(const HOTask & task, std::string & text)
{
    const zyn::RefCounterPtr<zyn::XmlNode> saved = ParseXml("<HOTask/>");
    const zyn::RefCounterPtr<zyn::XmlNode> texts = ParseXml("<HOTask/>");
    task.Save(*saved, *texts);
    text = zyn::test::SaveXml(*texts);
    return zyn::test::SaveXml(*saved);
}

// Accepts the entries that are not named "gone".
class DropGone : public SearchPoolFilter {
public:
    bool Accept(const SearchId & id) const override { return id.GetText() != "gone"; }
};

// Only "~" followed by digits that fit gives an extract id with that number. A bare "~", letters,
// empty text or an overflowing number all read as extract id 0, written "~0". Any other text,
// spaces and inner "~" included, is a text id kept as it stands. Extract ids compare by number
// alone and text ids by text alone, with case mattering. A kind of 7 writes nothing.
TEST(SearchIdTest, TextFormsReadAndWriteBack)
{
    const struct {
        std::string text;
        int kind;
        std::string textId;
        int number;
        std::string written;
    } cases[] = {
        {"cup", SearchId::ByTextId, "cup", 0, "cup"},
        {"~12", SearchId::ByExtractId, "", 12, "~12"},
        {"~", SearchId::ByExtractId, "", 0, "~0"},
        {"~abc", SearchId::ByExtractId, "", 0, "~0"},
        {"", SearchId::ByExtractId, "", 0, "~0"},
        {"~99999999999", SearchId::ByExtractId, "", 0, "~0"},
        {" cup", SearchId::ByTextId, " cup", 0, " cup"},
        {"Cup~1", SearchId::ByTextId, "Cup~1", 0, "Cup~1"},
    };
    for (const auto & c : cases) {
        const SearchId id = SearchId::Parse(c.text);
        EXPECT_EQ(id.GetKind(), c.kind) << c.text;
        EXPECT_EQ(id.GetText(), c.textId) << c.text;
        EXPECT_EQ(id.GetNumber(), c.number) << c.text;
        EXPECT_EQ(id.ToString(), c.written) << c.text;
    }
    EXPECT_EQ(SearchId(7, "x", 3).ToString(), "");
    EXPECT_EQ(SearchId::Parse("cup"), SearchId::FromTextId("cup"));
    EXPECT_NE(SearchId::Parse("cup"), SearchId::FromTextId("Cup"));
    EXPECT_EQ(SearchId(SearchId::ByExtractId, "a", 4), SearchId(SearchId::ByExtractId, "b", 4));
    EXPECT_EQ(SearchId(SearchId::ByTextId, "a", 4), SearchId(SearchId::ByTextId, "a", 5));
    EXPECT_NE(SearchId::FromExtractId(0), SearchId::FromTextId(""));
}

// A subset needs UseSubSet true ("1" counts too) and a count from 1 up to one less than the id
// count. A larger count is cut, so 5 with four ids becomes 3, and any count that cannot leave one
// id out gives -1. Ids are split on commas without trimming, and each empty piece becomes "~0".
TEST(SearchPoolBlockTest, ReadsSubsetsAndSplitsWithoutTrimming)
{
    const struct {
        std::string body;
        int objectCount;
        std::string ids;
    } cases[] = {
        {"<SearchIds>~12,cup</SearchIds>", -1, "~12,cup"},
        {"<UseSubSet>false</UseSubSet><ObjectCount>3</ObjectCount><SearchIds>a,b,c,d</SearchIds>", -1, "a,b,c,d"},
        {"<UseSubSet>true</UseSubSet><ObjectCount>5</ObjectCount><SearchIds>a,b,c,d</SearchIds>", 3, "a,b,c,d"},
        {"<UseSubSet>1</UseSubSet><ObjectCount>1</ObjectCount><SearchIds>a</SearchIds>", -1, "a"},
        {"<UseSubSet>true</UseSubSet><ObjectCount>1</ObjectCount><SearchIds>a,b</SearchIds>", 1, "a,b"},
        {"<UseSubSet>true</UseSubSet><ObjectCount>0</ObjectCount><SearchIds>a,b</SearchIds>", -1, "a,b"},
        {"<UseSubSet>true</UseSubSet><ObjectCount>99999999999</ObjectCount><SearchIds>a,b</SearchIds>", -1, "a,b"},
        {"<UseSubSet>true</UseSubSet><ObjectCount>2</ObjectCount>", -1, ""},
        {"<SearchIds>a, b,,c,</SearchIds>", -1, "a, b,~0,c,~0"},
    };
    for (const auto & c : cases) {
        const zyn::RefCounterPtr<SearchPoolBlock> block = Block(c.body);
        EXPECT_EQ(block->GetObjectCount(), c.objectCount) << c.body;
        EXPECT_EQ(Texts(block->GetSearchIds()), c.ids) << c.body;
    }
    EXPECT_EQ(Block("<SearchIds>a, b</SearchIds>")->GetSearchIds()[1], SearchId::FromTextId(" b"));
}

TEST(SearchPoolBlockTest, DrawsRandomSubsets)
{
    // With seed 1 the draws below are fixed; a block without a subset returns every id in order.
    zyn::Random::Seed(1);
    EXPECT_EQ(Texts(Drawn(*Block("<UseSubSet>true</UseSubSet><ObjectCount>5</ObjectCount><SearchIds>a,b,c,d</SearchIds>"))),
              "b,c,d");
    EXPECT_EQ(Texts(Drawn(*Block("<UseSubSet>true</UseSubSet><ObjectCount>2</ObjectCount><SearchIds>a,b,c,d,e,f</SearchIds>"))),
              "b,e");
    EXPECT_EQ(Texts(Drawn(*Block("<UseSubSet>false</UseSubSet><ObjectCount>3</ObjectCount><SearchIds>a,b,c,d</SearchIds>"))),
              "a,b,c,d");
    EXPECT_EQ(Texts(Drawn(*Block("<UseSubSet>true</UseSubSet><ObjectCount>1</ObjectCount><SearchIds>a</SearchIds>"))),
              "a");

    // The filter drops entries before the subset is drawn: no draw is needed here.
    SearchIdList drawn;
    const DropGone filter;
    SearchPoolBlock::Draw(&filter, *Block("<UseSubSet>true</UseSubSet><ObjectCount>2</ObjectCount>"
                                          "<SearchIds>a,gone,b</SearchIds>"),
                          drawn);
    EXPECT_EQ(Texts(drawn), "a,b");
}

// Only SearchBlock children are read, so Other is skipped. The total defaults to the whole first
// block plus the subset of the second: 4 + 2 = 6.
TEST(SearchPoolTest, TotalDefaultsToTheDrawnCount)
{
    SearchPool pool;
    pool.Load(*ParseXml("<SearchPool><SearchBlock><SearchIds>a,b,c,d</SearchIds></SearchBlock>"
                        "<Other><SearchIds>x</SearchIds></Other>"
                        "<SearchBlock><UseSubSet>true</UseSubSet><ObjectCount>2</ObjectCount>"
                        "<SearchIds>e,f,g,h,i,j</SearchIds></SearchBlock></SearchPool>"));
    EXPECT_EQ(pool.blocks.size(), 2u);
    EXPECT_EQ(pool.totalCount, 6);
    EXPECT_TRUE(pool.shuffle);

    SearchPool counted;
    // An overflowing TotalCount falls back to the drawn count of 2, and "no" reads as false.
    counted.Load(*ParseXml("<SearchPool><TotalCount>99999999999</TotalCount><Shuffle>no</Shuffle>"
                           "<SearchBlock><SearchIds>a,b</SearchIds></SearchBlock></SearchPool>"));
    EXPECT_EQ(counted.totalCount, 2);
    EXPECT_FALSE(counted.shuffle);
}

// An entry asked for a second time, in its own block or a later one, would be found once and
// leave its level one short: it is left out, with a warning naming the block and the entry.
// A subset shrinks with its block; " a" is not "a".
TEST(SearchPoolTest, RepeatedEntriesAreLeftOutWithAWarning)
{
    zyn::test::LogCapture log;
    SearchPool pool;
    // The second "a" is dropped but " a" stays. Block 2 loses "b" and "~3", keeps c and d and has
    // its count of 3 cut to 1, so the total is 4 + 1 = 5.
    pool.Load(*ParseXml("<SearchPool><SearchBlock><SearchIds>a,b,a,~3, a</SearchIds></SearchBlock>"
                        "<SearchBlock><UseSubSet>true</UseSubSet><ObjectCount>3</ObjectCount>"
                        "<SearchIds>b,c,~3,d</SearchIds></SearchBlock></SearchPool>"));
    ASSERT_EQ(pool.blocks.size(), 2u);
    EXPECT_EQ(Texts(pool.blocks[0]->GetSearchIds()), "a,b,~3, a");
    EXPECT_EQ(Texts(pool.blocks[1]->GetSearchIds()), "c,d");
    EXPECT_EQ(pool.blocks[1]->GetObjectCount(), 1);
    EXPECT_EQ(pool.totalCount, 5);
    const std::vector<std::string> warnings = log.Texts(zyn::e_LogRecord::Warning);
    const std::string left = " of SearchPool is listed before in the pool; it is left out, as an object is found once.";
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "xml/levels.xml: the SearchIds entry 'a' of SearchBlock 1" + left,
                            "xml/levels.xml: the SearchIds entry 'b' of SearchBlock 2" + left,
                            "xml/levels.xml: the SearchIds entry '~3' of SearchBlock 2" + left}));
}

TEST(SearchPoolTest, BuildListDrawsEachBlockThenShuffles)
{
    SearchPool pool;
    pool.Load(*ParseXml("<SearchPool><SearchBlock><UseSubSet>true</UseSubSet><ObjectCount>2</ObjectCount>"
                        "<SearchIds>a,b,c,d</SearchIds></SearchBlock>"
                        "<SearchBlock><SearchIds>e,f</SearchIds></SearchBlock></SearchPool>"));
    // With the same seed both runs draw b and c from the first block; only the final order
    // differs, so the shuffle comes after the draw.
    zyn::Random::Seed(45);
    SearchIdList list;
    SearchPool::BuildList(pool, list, nullptr);
    EXPECT_EQ(Texts(list), "e,b,c,f");

    pool.shuffle = false;
    zyn::Random::Seed(45);
    list.clear();
    SearchPool::BuildList(pool, list, nullptr);
    // Without the shuffle the blocks are joined in their own order.
    EXPECT_EQ(Texts(list), "b,c,e,f");
}

// Only the lower-case words are accepted, "WordList" is not, and a failed Create leaves the task
// null.
TEST(HOTaskTest, TaskTypeWordChoosesTheKind)
{
    const zyn::RefCounterPtr<zyn::XmlNode> text = ParseXml("<HOTask/>");
    const struct {
        std::string word;
        int type;
    } cases[] = {{"wordlist", HOTask::WordList}, {"wordtask", HOTask::WordTask}, {"picturelist", HOTask::PictureList}};
    for (const auto & c : cases) {
        zyn::RefCounterPtr<HOTask> task;
        HOTask::Create(task, *ParseXml("<HOTask><TaskType>" + c.word + "</TaskType><SearchPool/></HOTask>"), *text);
        ASSERT_FALSE(task.IsNull()) << c.word;
        EXPECT_EQ(task->GetTaskType(), c.type);
    }

    zyn::RefCounterPtr<HOTask> task;
    EXPECT_EQ(zyn::test::ThrownMessage([&] {
                  HOTask::Create(task, *ParseXml("<HOTask><TaskType>WordList</TaskType></HOTask>"), *text);
              }),
              "Invalid HOTask type: HOTask/TaskType is 'WordList', not one of wordlist, wordtask, picturelist.");
    EXPECT_EQ(zyn::test::ThrownMessage([&] { HOTask::Create(task, *ParseXml("<HOTask/>"), *text); }),
              "XML node error: HOTask. Missing or invalid child: TaskType");
    EXPECT_TRUE(task.IsNull());
    // 3 matches none of the three kinds checked above, so no task is made.
    HOTask::CreateByType(3, task);
    EXPECT_TRUE(task.IsNull());

    // A list task without its pool would have nothing to find.
    for (const char * word : {"wordlist", "picturelist"}) {
        EXPECT_EQ(zyn::test::ThrownMessage([&] {
                      HOTask::Create(task, *ParseXml(std::string("<HOTask><TaskType>") + word + "</TaskType></HOTask>"),
                                     *text);
                  }),
                  "XML node error: HOTask has no SearchPool; a wordlist or picturelist task lists the objects to find "
                  "there.")
            << word;
    }
    // With an empty pool the list is empty, shuffled and has no total.
    HOTask::Create(task, *ParseXml("<HOTask><TaskType>picturelist</TaskType><SearchPool/></HOTask>"), *text);
    SearchPool pool;
    // The cast relies on the task just created being a picturelist.
    static_cast<const PictureListHOTask &>(*task).GetSearchPool(pool);
    EXPECT_TRUE(pool.blocks.empty());
    EXPECT_EQ(pool.totalCount, 0);
    EXPECT_TRUE(pool.shuffle);
}

TEST(HOTaskTest, ListTaskSavesItsPool)
{
    zyn::RefCounterPtr<HOTask> task;
    HOTask::Create(task,
                   *ParseXml("<HOTask><TaskType>wordlist</TaskType><SearchPool><Shuffle>false</Shuffle>"
                             "<SearchBlock><Name>kitchen</Name><UseSubSet>true</UseSubSet><ObjectCount>2</ObjectCount>"
                             "<Optional>true</Optional><SearchIds>cup,~12,plate</SearchIds></SearchBlock>"
                             "<SearchBlock><SearchIds>fork</SearchIds></SearchBlock></SearchPool></HOTask>"),
                   *ParseXml("<HOTask/>"));
    std::string text;
    // Save writes the drawn total, 2 + 1 = 3, and fills in the second block's unset Name,
    // UseSubSet and ObjectCount. It writes no Optional element for that block, and a list task
    // leaves the text node empty.
    EXPECT_EQ(SavedTask(*task, text),
              Canonical("<HOTask><SearchPool><TotalCount>3</TotalCount><Shuffle>false</Shuffle>"
                  "<SearchBlock><Name>kitchen</Name><UseSubSet>true</UseSubSet><ObjectCount>2</ObjectCount>"
                  "<Optional>true</Optional><SearchIds>cup,~12,plate</SearchIds></SearchBlock>"
                  "<SearchBlock><Name/><UseSubSet>false</UseSubSet><ObjectCount>-1</ObjectCount>"
                  "<SearchIds>fork</SearchIds></SearchBlock></SearchPool></HOTask>"));
    EXPECT_EQ(text, Canonical("<HOTask/>"));
}

TEST(HOTaskTest, WordTaskRenumbersItsSearchTasksOnSave)
{
    WordTaskHOTask task;
    zyn::test::LogCapture log;
    // Only SearchTask elements that hold a block count, so SearchTaskEmpty and Other add nothing:
    // two blocks. RandomSubSet 5 is cut to those 2 optional blocks.
    task.Load(*ParseXml("<HOTask><RandomSubSet>5</RandomSubSet>"
                        "<SearchTask7><SearchBlock><Optional>true</Optional><SearchIds>fish</SearchIds></SearchBlock>"
                        "</SearchTask7>"
                        "<SearchTaskEmpty/>"
                        "<SearchTaskB><SearchBlock><Optional>true</Optional><SearchIds>rod,net</SearchIds>"
                        "</SearchBlock></SearchTaskB>"
                        "<Other><SearchBlock><SearchIds>x</SearchIds></SearchBlock></Other></HOTask>"),
              *ParseXml("<HOTask><SearchTask7><Plural><Fish>fishes</Fish></Plural><Singular><Fish>a fish</Fish>"
                        "</Singular></SearchTask7></HOTask>"));
    ASSERT_EQ(task.GetBlocks().size(), 2u);
    EXPECT_EQ(task.GetRandomSubSet(), 2);
    // GetBlock returns null outside 0 up to the block count minus one.
    EXPECT_EQ(task.GetBlock(1), task.GetBlocks()[1].Get());
    EXPECT_EQ(task.GetBlock(2), nullptr);
    EXPECT_EQ(task.GetBlock(-1), nullptr);
    EXPECT_TRUE(task.GetPluralTexts()[1].empty());
    EXPECT_EQ(log.Texts(zyn::e_LogRecord::Warning),
              std::vector<std::string>{"test.xml, line 1: HOTask has no SearchTaskB beside its other texts; the block "
                                       "of SearchTaskB shows no texts of its own."});
    EXPECT_EQ(FormatSearchTaskName(12), "SearchTask12");

    std::string text;
    const std::string saved = SavedTask(task, text);
    // The blocks are saved as SearchTask1 and SearchTask2 in load order, whatever their names
    // were. Their texts follow the same numbers, and the block that had none gets empty Plural and
    // Singular elements.
    EXPECT_EQ(saved,
              Canonical("<HOTask><RandomSubSet>2</RandomSubSet>"
                  "<SearchTask1><SearchBlock><Name/><UseSubSet>false</UseSubSet><ObjectCount>-1</ObjectCount>"
                  "<Optional>true</Optional><SearchIds>fish</SearchIds></SearchBlock></SearchTask1>"
                  "<SearchTask2><SearchBlock><Name/><UseSubSet>false</UseSubSet><ObjectCount>-1</ObjectCount>"
                  "<Optional>true</Optional><SearchIds>rod,net</SearchIds></SearchBlock></SearchTask2></HOTask>"));
    EXPECT_EQ(text, Canonical("<HOTask><SearchTask1><Plural><Fish>fishes</Fish></Plural>"
                              "<Singular><Fish>a fish</Fish></Singular></SearchTask1>"
                              "<SearchTask2><Plural/><Singular/></SearchTask2></HOTask>"));

    // The saved task reads back the same.
    WordTaskHOTask again;
    again.Load(*ParseXml(saved), *ParseXml(text));
    EXPECT_EQ(again.GetSingularTexts(), task.GetSingularTexts());
    EXPECT_EQ(Texts(again.GetBlocks()[1]->GetSearchIds()), "rod,net");
}

// Without RandomSubSet the value is -1, and 0 stays 0. Only one of the two blocks is optional, so
// 9 is cut to 1. An overflowing number reads as -1.
TEST(HOTaskTest, WordTaskSubsetIsAtMostTheOptionalBlocks)
{
    const struct {
        std::string subset;
        int expected;
    } cases[] = {{"", -1}, {"<RandomSubSet>0</RandomSubSet>", 0}, {"<RandomSubSet>9</RandomSubSet>", 1},
                 {"<RandomSubSet>99999999999</RandomSubSet>", -1}};
    for (const auto & c : cases) {
        WordTaskHOTask task;
        task.Load(*ParseXml("<HOTask>" + c.subset +
                            "<SearchTask1><SearchBlock><Optional>true</Optional><SearchIds>a</SearchIds></SearchBlock>"
                            "</SearchTask1><SearchTask2><SearchBlock><SearchIds>b</SearchIds></SearchBlock>"
                            "</SearchTask2></HOTask>"),
                  *ParseXml("<HOTask/>"));
        EXPECT_EQ(task.GetRandomSubSet(), c.expected) << c.subset;
    }
}

} // namespace
} // namespace TarnelCore
