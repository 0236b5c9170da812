#include "engine/resources/Locale.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"
#include "support/TempFolder.h"
#include "support/TwoLanguages.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

const unsigned c_DocumentBytes = 1u << 20;

// A fresh data location and data directory for one benchmark, removed with the engine's
// singletons at the end.
class BenchLocation {
public:
    BenchLocation()
    {
        zyn::FrameworkSingletonFactory::DeleteAllObjects();
        zyn::FileSystem::Instance().CreateFolder(m_Folder / "GameData/xml");
        zyn::ApplicationDataStorage::Instance().SetCustomLocation(m_Folder.Path());
        zyn::ResourceLoader::Instance().SetDataDirectory(m_Folder.Path());
    }
    // Before the folder goes: the singletons may still write into it.
    ~BenchLocation() { zyn::FrameworkSingletonFactory::DeleteAllObjects(); }

    const std::string & Path() const { return m_Folder.Path(); }

private:
    zyn::test::TempFolder m_Folder;
};

// About 1 MiB of player data: scores with names, as a high-score document holds them.
zyn::RefCounterPtr<zyn::XmlNode> LargeDocument()
{
    zyn::RefCounterPtr<zyn::XmlNode> root;
    zyn::XmlFactory::CreateNewRoot("bench", root);
    // The markup and indentation of one entry add about this much to its three values.
    const unsigned markupBytes = 80;
    for (unsigned i = 0, bytes = 0; bytes < c_DocumentBytes; ++i) {
        zyn::RefCounterPtr<zyn::XmlNode> entry;
        root->AddChild("Entry", entry);
        const std::string name = "Player number " + std::to_string(i * 7919 % 100003);
        const std::string score = std::to_string(i * 104729 % 1000003);
        const std::string level = "Box " + std::to_string(i % 17) + " level " + std::to_string(i % 29);
        entry->SetString("Name", name);
        entry->SetString("Score", score);
        entry->SetString("Level", level);
        bytes += static_cast<unsigned>(name.size() + score.size() + level.size()) + markupBytes;
    }
    return root;
}

void BM_SavePlayerDocument(benchmark::State & state)
{
    BenchLocation location;
    zyn::PlayerManager & manager = zyn::PlayerManager::Instance();
    manager.SetDataCompression(state.range(0) != 0);
    zyn::RefCounterPtr<zyn::XmlNode> root = LargeDocument();
    zyn::PlayerDataStorage & storage = manager.GetDefaultPlayer().DataStorage();
    for (auto _ : state) {
        storage.Save(*root, "bench");
    }
    std::ifstream file(storage.GetDataFilePath("bench"), std::ios::binary | std::ios::ate);
    state.counters["file_bytes"] = static_cast<double>(file.tellg());
    state.SetLabel(state.range(0) ? "compressed" : "plain");
}
BENCHMARK(BM_SavePlayerDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// From a committed language change to the first text of the new language, with 1 MiB of
// text document: the change drops the tables, the look-up parses the document again.
void BM_LanguageChangeToFirstText(benchmark::State & state)
{
    BenchLocation location;
    std::string texts = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Texts>";
    unsigned keys = 0;
    while (texts.size() < c_DocumentBytes) {
        const std::string key = "Key" + std::to_string(keys++);
        texts += "<" + key + "><EN>English text of " + key + "</EN><DE>Deutscher Text von " + key + "</DE></" +
                 key + ">";
    }
    texts += "</Texts>\n";
    std::ofstream(location.Path() + "/GameData/xml/text_framework.xml", std::ios::binary) << texts;

    zyn::test::TwoLanguages languages;
    zyn::Locale & locale = zyn::Locale::Instance();
    locale.LoadLocale(languages);
    const std::string last = "Key" + std::to_string(keys - 1);
    bool german = false;
    for (auto _ : state) {
        german = !german;
        locale.SetLanguageId(german ? "DE" : "EN", false);
        benchmark::DoNotOptimize(zyn::GetFrameworkText(last));
    }
    state.counters["text_bytes"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_LanguageChangeToFirstText)->Unit(benchmark::kMillisecond);

} // namespace
