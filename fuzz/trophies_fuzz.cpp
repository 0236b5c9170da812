// Loads arbitrary bytes as the project settings "xml/project" whose "Trophies" define the
// trophies, after the first NUL byte as the project texts "xml/text_project", and after the
// second as the saved text of collected trophies. Every trophy must answer all its
// properties; the collected ids must load without empty or repeated ones and within the
// list's limits (a text past them is refused as damaged), and what the list saves must load
// back to the same ids.
#include "FuzzDataFolder.h"
#include "FuzzSupport.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"
#include "game/trophies/TrophyList.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using zyn::fuzz::Check;

void ReadEveryProperty(const TarnelCore::TrophyList & list)
{
    for (const auto & trophy : list.GetTrophies()) {
        Check(trophy->GetName() != "Properties");
        trophy->IsWithUI();
        trophy->IsModal();
        trophy->GetTitle();
        trophy->GetText();
        trophy->NeedsGoldStars();
        trophy->NeedsGreenStars();
    }
    for (const auto & trophy : list.GetTrophiesOfKind<TarnelCore::TrophyInfoHOPerSecond>()) {
        trophy->GetHOCount();
    }
    for (const auto & trophy : list.GetTrophiesOfKind<TarnelCore::TrophyInfoBoxSolved>()) {
        trophy->GetSolvedBoxName();
    }
    for (const auto & trophy : list.GetTrophiesOfKind<TarnelCore::TrophyInfoBoxStars>()) {
        trophy->GetPerfectBoxName();
    }
    for (const auto & trophy : list.GetTrophiesOfKind<TarnelCore::TrophyInfoUseTool>()) {
        trophy->GetUsedTool();
    }
}

// No empty or repeated id, and never more than the list keeps beside the game's own.
void CheckCollected(const TarnelCore::TrophyList & list, const std::vector<std::string> & ids)
{
    Check(std::find(ids.begin(), ids.end(), std::string()) == ids.end());
    Check(std::set<std::string>(ids.begin(), ids.end()).size() == ids.size());
    std::size_t count = 0;
    std::size_t bytes = 0;
    for (const std::string & id : ids) {
        count += list.IsDefined(id) ? 0 : 1;
        bytes += list.IsDefined(id) ? 0 : id.size() + 1;
    }
    Check(count <= TarnelCore::TrophyList::c_CollectedLimit);
    Check(bytes <= TarnelCore::TrophyList::c_CollectedBytesLimit);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    zyn::fuzz::QuietLog();
    std::string rest(reinterpret_cast<const char *>(data), size);
    fuzz::WriteDataFile("xml/project.xml", fuzz::TakePart(rest));
    fuzz::WriteDataFile("xml/text_project.xml", fuzz::TakePart(rest));
    zyn::ResourceLoader::Instance().ClearCache();
    zyn::ResourceLoader::Instance().SetLanguageId("EN");

    const zyn::RefCounterPtr<TarnelCore::TrophyList> list = new TarnelCore::TrophyList;
    ReadEveryProperty(*list);

    zyn::RefCounterPtr<zyn::XmlNode> saved;
    zyn::XmlFactory::CreateNewRoot("Trophies", saved);
    saved->SetString("CollectedTrophies", rest);
    // A list past the limits is damaged: it throws and leaves at most the newsletter's trophy.
    try {
        list->Load(saved.Get());
    } catch (const zyn::Exception &) {
        Check(list->GetCollectedTrophies().size() <= 1);
    }
    CheckCollected(*list, list->GetCollectedTrophies());

    list->CollectAllTrophies();
    CheckCollected(*list, list->GetCollectedTrophies());
    const std::vector<std::string> collected = list->GetCollectedTrophies();
    list->Save(*saved);
    list->Load(saved.Get());
    Check(list->GetCollectedTrophies() == collected);
    return 0;
}
