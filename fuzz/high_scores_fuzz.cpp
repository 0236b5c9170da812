// Reads arbitrary bytes as the high-score settings and the stored high-score document: the
// input up to its first NUL byte is the body of the node "framework/Screens/HighScores", the
// rest the default player's "HighScores" document. Whatever loads must keep the table's
// bounds, and a record added and saved must load back as the table in memory ranks it.
#include "FuzzDataFolder.h"
#include "FuzzSupport.h"

#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/standard_screens/HighScoresRegistrator.h"

#include <cstdlib>
#include <string>

namespace {

// "name:score,score" for each record, best first; aborts on a record of the wrong width.
std::string Listing(const zyn::HighScoresTable & table)
{
    if (table.GetRecordCount() > table.GetTableSize()) {
        std::abort();
    }
    std::string text;
    zyn::ScoreRecord record;
    for (unsigned i = 0; table.GetRecord(i, record); ++i) {
        if (record.scores.size() != table.GetScoreItemsCount()) {
            std::abort();
        }
        text += record.name + ":";
        for (unsigned k = 0; k < record.scores.size(); ++k) {
            text += zyn::ScoreRecord::FormatScore(table.GetScoreType(k), record.scores[k]) + ",";
        }
        text += "\n";
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    static const bool s_Setup = [] {
        zyn::fuzz::QuietLog();
        zyn::ApplicationDataStorage::Instance().SetCustomLocation(zyn::fuzz::ScratchFolder::Path() + "/app");
        zyn::PlayerManager::Instance().SetDataCompression(false);
        // Scores are shown with the framework texts' digit separator.
        const std::string texts = "<Texts><PointsDivider><EN>,</EN></PointsDivider></Texts>";
        zyn::fuzz::WriteGameDataFile("xml/text_framework.xml", reinterpret_cast<const std::uint8_t *>(texts.data()),
                                     texts.size());
        return true;
    }();
    (void)s_Setup;

    std::string rest(reinterpret_cast<const char *>(data), size);
    const std::string settings = "<framework><Screens><HighScores>" + fuzz::TakePart(rest) +
                                 "</HighScores></Screens></framework>";
    zyn::fuzz::WriteGameDataFile("xml/framework.xml", reinterpret_cast<const std::uint8_t *>(settings.data()),
                                 settings.size());
    zyn::PlayerDataStorage & storage = zyn::DefaultPlayerDataStorage();
    zyn::FileSystem::Instance().CreateFolder(storage.GetDataDirectory());
    const std::string relative = storage.GetDataFilePath("HighScores").substr(zyn::fuzz::ScratchFolder::Path().size() + 1);
    zyn::fuzz::WriteScratchFile(relative, reinterpret_cast<const std::uint8_t *>(rest.data()), rest.size());

    const zyn::HighScoresRegistrator registrator;
    zyn::RefCounterPtr<zyn::HighScoresTable> table;
    registrator.GetHighScoresTable(table);
    Listing(*table);

    const zyn::ScoreRecord record("fuzz", {50, 3600, -1});
    table->AddRecord(record);
    registrator.AddNewRecord(record);
    zyn::RefCounterPtr<zyn::HighScoresTable> stored;
    registrator.GetHighScoresTable(stored);
    if (Listing(*stored) != Listing(*table)) {
        std::abort();
    }
    return 0;
}
