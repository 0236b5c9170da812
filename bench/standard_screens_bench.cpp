#include "engine/platform/metrics/MetricsJournal.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/FileSystem.h"
#include "engine/standard_screens/HighScoresRegistrator.h"
#include "engine/standard_screens/HighScoresTable.h"

#include "support/LocationData.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace zyn;

// A full table of the given size over the columns minutes, then points: row i took 60 + i
// seconds and scored 1000 points.
HighScoresTable FullTable(unsigned size)
{
    HighScoresTable table({e_ScoreType::Minutes, e_ScoreType::Points}, size);
    for (unsigned i = 0; i < size; ++i) {
        table.AddRecord(ScoreRecord("p" + std::to_string(i), {60 + static_cast<std::int64_t>(i), 1000}));
    }
    return table;
}

// Adding a record that ranks in the middle of a full table of range(0) rows: the walk over
// the better half, the insertion and the cut of the last row.
void BM_HighScoresAddRecord(benchmark::State & state)
{
    const unsigned size = static_cast<unsigned>(state.range(0));
    HighScoresTable table = FullTable(size);
    const ScoreRecord record("newcomer", {60 + static_cast<std::int64_t>(size / 2), 1000});
    for (auto _ : state) {
        // Equal scores under a name of its own: it enters above its equal every time.
        benchmark::DoNotOptimize(table.AddRecord(record));
    }
    state.counters["rows"] = static_cast<double>(table.GetRecordCount());
}
BENCHMARK(BM_HighScoresAddRecord)->Arg(10)->Arg(1000);

// A game recording its result: the registrator loads the stored table of range(0) rows from
// the default player's document, ranks the record in and saves the document again.
void BM_HighScoresAddNewRecord(benchmark::State & state)
{
    const unsigned size = static_cast<unsigned>(state.range(0));
    test::LocationDataFolder data;
    data.WriteDocument("xml/framework.xml", "<framework><Screens><HighScores><Type>minutes, points</Type><TableSize>" +
                                                std::to_string(size) + "</TableSize></HighScores></Screens></framework>");
    std::string records;
    for (unsigned i = 1; i <= size; ++i) {
        const std::string tag = "Record" + std::to_string(i);
        records += "<" + tag + "><Player>p" + std::to_string(i) + "</Player><Score1>" + std::to_string(60 + i) +
                   "</Score1><Score2>1000</Score2></" + tag + ">";
    }
    PlayerDataStorage & storage = DefaultPlayerDataStorage();
    FileSystem::Instance().CreateFolder(storage.GetDataDirectory());
    test::WriteWholeFile(storage.GetDataFilePath("HighScores"), "<HighScores>" + records + "</HighScores>");
    const HighScoresRegistrator registrator;
    std::int64_t seconds = 60;
    for (auto _ : state) {
        registrator.AddNewRecord(ScoreRecord("newcomer", {seconds++, 1000}));
    }
    RefCounterPtr<HighScoresTable> stored;
    registrator.GetHighScoresTable(stored);
    state.counters["rows"] = static_cast<double>(stored->GetRecordCount());
}
BENCHMARK(BM_HighScoresAddNewRecord)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

// Finding the events still to send in an analytics journal of range(0) event lines, a "Sent"
// line after the first half: the library reads the whole journal before every upload.
void BM_MetricsJournalUnsentEvents(benchmark::State & state)
{
    const int lines = static_cast<int>(state.range(0));
    std::string journal = "2026-01-01T00:00:00Z\tStart\tdemo\t1.0.30\n";
    for (int i = 0; i < lines; ++i) {
        journal += "2026-01-01T00:00:00Z\tTrackEvent\tLevelStart\tlevel" + std::to_string(i) + "\n";
        if (i == lines / 2) {
            journal += "2026-01-01T00:00:00Z\tSent\t" + std::to_string(i + 1) + "\n";
        }
    }
    std::size_t unsent = 0;
    for (auto _ : state) {
        unsent = impl::MetricsJournal::FindUnsentEvents(journal).size();
    }
    state.counters["unsent"] = static_cast<double>(unsent);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(journal.size()));
}
BENCHMARK(BM_MetricsJournalUnsentEvents)->Arg(1000)->Arg(100000);

} // namespace
