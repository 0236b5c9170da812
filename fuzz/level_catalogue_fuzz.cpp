// Loads arbitrary bytes as the level catalogue "xml/levels" and, after the first NUL byte, as
// its text twin "xml/text_levels". Every task that loads must write and read again to the
// same text, and must draw its list (word and picture lists) or its blocks (word tasks) in a
// small location of the tests' object kind: as many entries as its pool draws, or ascending
// indices of existing blocks.
#include "FuzzDataFolder.h"
#include "FuzzSupport.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/MemoryOutputStream.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"
#include "game/flow/LevelManager.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"
#include "game/search/SearchSelection.h"
#include "game/search/WordTaskHOTask.h"

#include "support/TestLocObjects.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const char * const c_Description =
    "<Location><Group><Type>Folder</Type><Name>shed</Name>"
    "<Group><Type>SearchObject</Type><Name>cup</Name><ExtractId>1</ExtractId></Group>"
    "<Group><Type>SearchObjectOptional</Type><Name>key</Name><ExtractId>2</ExtractId></Group>"
    "<Group><Type>SearchObjectOptional</Type><Name>ring</Name><ExtractId>3</ExtractId></Group>"
    "</Group></Location>";

std::string Text(const zyn::XmlNode & node)
{
    const zyn::RefCounterPtr<zyn::MemoryOutputStream> stream = new zyn::MemoryOutputStream("task.xml");
    zyn::XmlFactory::SaveToStream(*stream, node);
    return std::string(stream->GetData().begin(), stream->GetData().end());
}

using zyn::fuzz::Check;

// Writes the task, reads the text into a new task of its type, and writes that again.
void CheckRoundTrip(const TarnelCore::HOTask & task)
{
    zyn::RefCounterPtr<zyn::XmlNode> first;
    zyn::RefCounterPtr<zyn::XmlNode> firstText;
    zyn::XmlFactory::CreateNewRoot("HOTask", first);
    zyn::XmlFactory::CreateNewRoot("HOTask", firstText);
    task.Save(*first, *firstText);
    zyn::RefCounterPtr<TarnelCore::HOTask> again;
    TarnelCore::HOTask::CreateByType(task.GetTaskType(), again);
    again->Load(*first, *firstText);
    zyn::RefCounterPtr<zyn::XmlNode> second;
    zyn::RefCounterPtr<zyn::XmlNode> secondText;
    zyn::XmlFactory::CreateNewRoot("HOTask", second);
    zyn::XmlFactory::CreateNewRoot("HOTask", secondText);
    again->Save(*second, *secondText);
    Check(Text(*first) == Text(*second) && Text(*firstText) == Text(*secondText));
}

void CheckDraws(TarnelCore::Location & location, const TarnelCore::HOTask & task)
{
    location.GetGameState().ResetGameState(true);
    if (const auto * wordTask = dynamic_cast<const TarnelCore::WordTaskHOTask *>(&task)) {
        const std::vector<std::int32_t> blocks = TarnelCore::SelectTaskBlocks(location, *wordTask);
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            Check(wordTask->GetBlock(blocks[i]) != nullptr && (i == 0 || blocks[i - 1] < blocks[i]));
        }
        return;
    }
    const auto & poolTask = dynamic_cast<const TarnelCore::SearchPoolBaseHOTask &>(task);
    TarnelCore::SearchPool pool;
    poolTask.GetSearchPool(pool);
    // The shed's optional objects have neither text ids nor pictures: nothing tops the list up.
    const TarnelCore::SearchIdList list = TarnelCore::SelectSearchList(location, poolTask, nullptr);
    Check(list.size() == static_cast<std::size_t>(pool.GetObjectTotal()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    std::string rest(reinterpret_cast<const char *>(data), size);
    fuzz::WriteDataFile("xml/locations/shed.xml", c_Description);
    fuzz::WriteDataFile("xml/levels.xml", fuzz::TakePart(rest));
    fuzz::WriteDataFile("xml/text_levels.xml", rest);
    zyn::Random::Seed(1);
    try {
        const zyn::RefCounterPtr<TarnelCore::LevelManager> levels =
            new TarnelCore::LevelManager(zyn::ProgressInfo::NoProgress());
        const zyn::RefCounterPtr<TarnelCore::LocVocabulary> vocabulary = new TarnelCore::LocVocabulary;
        const zyn::RefCounterPtr<TarnelCore::Location> shed =
            new TarnelCore::Location("shed", *vocabulary, zyn::test::TestLocObjectFactory());
        for (const auto & location : levels->GetLocations()) {
            for (const auto & level : location.second) {
                if (TarnelCore::HOTask * task = level->GetTask()) {
                    CheckRoundTrip(*task);
                    CheckDraws(*shed, *task);
                }
            }
        }
        for (const char * location : {"shed", "elsewhere"}) {
            const std::string name = levels->NewLevelName(location);
            Check(levels->FindLevelScript(location, name) == nullptr);
            Check(&levels->AddLevel(location) == levels->FindLevelScript(location, name));
        }
    } catch (const zyn::Exception &) {
    }
    return 0;
}
