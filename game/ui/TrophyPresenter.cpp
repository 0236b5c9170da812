/*
 * Decides when each kind of trophy is earned and collects it in the trophy list. The presenter
 * registers as a sink of the location relay, the trophy list, the game state and the tool manager,
 * and of the hidden-object collector set through SetHOCollector. Each event checks the trophies of
 * the matching kind against counters, saved state values or level records. Clocks supplies the
 * frame time used for find rates and the wall time used for play windows. The destructor removes
 * every sink.
 */
#include "game/ui/TrophyPresenter.h"

#include "engine/graphics/timing/GraphicsTime.h"
#include "engine/runtime/CountSum.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelScript.h"
#include "game/locations/LevelGameState.h"
#include "game/locations/Location.h"
#include "game/search/HOCollector.h"
#include "game/services/ParseInt.h"
#include "game/tools/GameToolManager.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

// A find-rate trophy can ask for at most this many finds within its period.
constexpr std::size_t c_MaxFoundTimes = 10;
// A level counts as perfect at this many stars; box totals are measured against this value times
// the number of levels.
constexpr int c_PerfectStars = 3;
const char * const c_FoundCountValue = "found_count";
const char * const c_CountUsePrefix = "CountUse_";

// The word-list (gold) and picture-list (green) records of a level; null when the level has
// no location.
struct LevelRecords {
    LevelGameState * gold = nullptr;
    LevelGameState * green = nullptr;
};

LevelRecords FindLevelRecords(GameState & state, const std::string & level)
{
    LevelRecords records;
    if (const zyn::RefCounterPtr<Location> location = state.GetLocationManager().FindLocation(level)) {
        records.gold = &location->GetGameState().GetLevelGameState(LevelScript::c_WordListLevel);
        records.green = &location->GetGameState().GetLevelGameState(LevelScript::c_PictureListLevel);
    }
    return records;
}

struct BoxProgress {
    bool solved = false;
    bool goldPerfect = false;
    bool greenPerfect = false;
};

// Solved only when every level has a location and both of its records are solved. A level without
// a location adds no stars, so its box cannot be perfect.
BoxProgress MeasureBox(GameState & state, const std::vector<std::string> & levels)
{
    bool solved = true;
    std::int64_t goldStars = 0;
    std::int64_t greenStars = 0;
    for (const std::string & level : levels) {
        const LevelRecords records = FindLevelRecords(state, level);
        if (!records.gold) {
            solved = false;
            continue;
        }
        solved = solved && records.gold->solved && records.green->solved;
        goldStars += records.gold->numberOfStars;
        greenStars += records.green->numberOfStars;
    }
    // For example, 2 levels need 6 gold stars: gold counts of 3 and 2 make 5, which is not
    // perfect.
    const std::int64_t most = c_PerfectStars * static_cast<std::int64_t>(levels.size());
    BoxProgress box;
    box.solved = solved;
    box.goldPerfect = goldStars >= most;
    box.greenPerfect = greenStars >= most;
    return box;
}

} // namespace

TrophyPresenter::Clocks TrophyPresenter::SystemClocks()
{
    // Finds are timed by the frame clock, so that a scripted run with a fixed frame time wins
    // the same trophies however fast the machine draws its frames.
    return {[] { return zyn::GetGraphicsTime(); },
            [] { return static_cast<std::int64_t>(std::time(nullptr)); }};
}

// m_PlayStart is taken from the clocks before they are moved into m_Clocks, using the same wall
// clock that OnLocationClicked reads later.
TrophyPresenter::TrophyPresenter(GameState & state, Clocks clocks)
    : m_pState(&state), m_Trophies(state.GetTrophyList()), m_PlayStart(clocks.wallSeconds()),
      m_Clocks(std::move(clocks))
{
    state.GetLocationRelay().AddSink(*this);
    m_Trophies.AddSink(*this);
    state.AddSink(*this);
    state.GetToolManager().AddSink(*this);
}

TrophyPresenter::~TrophyPresenter()
{
    SetHOCollector(nullptr);
    m_pState->GetToolManager().RemoveSink(*this);
    m_pState->RemoveSink(*this);
    m_Trophies.RemoveSink(*this);
    m_pState->GetLocationRelay().RemoveSink(*this);
}

void TrophyPresenter::SetHOCollector(HOCollector * collector)
{
    if (m_pCollector) {
        m_pCollector->RemoveSink(*this);
    }
    m_pCollector = collector;
    // A new collector starts a new task, so the task trophy count and the find times start from
    // zero.
    m_TaskTrophyCount = 0;
    m_FoundTimes.clear();
    if (m_pCollector) {
        m_pCollector->AddSink(*this);
    }
}

int TrophyPresenter::MinutesInPlayWindow(int startHour, int endHour, std::int64_t playStart, std::int64_t now)
{
    // A window that crosses midnight ends past 24. For example, 22 to 2 gives an end of 26.
    const float end = static_cast<float>(endHour) + (startHour > endHour ? 24.0f : 0.0f);
    const std::time_t startTime = static_cast<std::time_t>(playStart);
    std::tm local{};
    localtime_r(&startTime, &local);
    float start = static_cast<float>(local.tm_hour) + static_cast<float>(local.tm_min) / 60.0f +
                  static_cast<float>(local.tm_sec) / 3600.0f;
    // Elapsed wall time is added to the start's clock hour, so the result can go past 24. Play
    // from 23:30 lasting 2 hours gives current = 25.5; in window 22 to 2 this is 120 minutes.
    float current = start + static_cast<float>(now - playStart) / 3600.0f;
    // Equal hours mean no window: every minute since play started counts.
    if (startHour != endHour) {
        start = std::max(start, static_cast<float>(startHour));
        current = std::min(current, end);
    }
    return start > current ? 0 : static_cast<int>((current - start) * 60.0f);
}

void TrophyPresenter::OnSearchObjectCollected(HOCollector &, int)
{
    // Only the last 10 finds are kept; older ones are dropped first.
    if (m_FoundTimes.size() == c_MaxFoundTimes) {
        m_FoundTimes.pop_front();
    }
    m_FoundTimes.push_back(m_Clocks.steadySeconds());
    const int found = static_cast<int>(m_FoundTimes.size());
    const double now = m_FoundTimes.back();
    for (const auto & trophy : m_Trophies.GetTrophiesOfKind<TrophyInfoHOPerSecond>()) {
        const float period = trophy->GetSettings().GetFloat("HOPeriod", 0.0f);
        const int count = trophy->GetHOCount();
        if (period > 0.0f) {
            // The last count finds happened within the period.
            if (count >= 1 && count <= found && period >= now - m_FoundTimes[found - count]) {
                Collect(*trophy);
            }
        } else if (ParseInt(m_pState->GetStateValue(c_FoundCountValue), 0) >= count) {
            Collect(*trophy);
        }
    }
}

void TrophyPresenter::OnTaskFinished(HOCollector & collector)
{
    // In this order: a trophy collected by one check counts in the next.
    CheckSpeed(collector);
    CheckLevelStars();
    CheckCurrentBox();
    CheckTrophyCount();
}

void TrophyPresenter::OnLocationClicked(Location &, bool)
{
    const std::int64_t now = m_Clocks.wallSeconds();
    for (const auto & trophy : m_Trophies.GetTrophiesOfKind<TrophyInfoPlayTime>()) {
        const zyn::SettingsNode & settings = trophy->GetSettings();
        const int minutes = MinutesInPlayWindow(settings.GetInt("PlayStartHour", 0), settings.GetInt("PlayEndHour", 0),
                                                m_PlayStart, now);
        if (minutes >= settings.GetInt("PlayDurationMinutes", 0)) {
            Collect(*trophy);
        }
    }
}

void TrophyPresenter::OnTrophyCollected(TrophyList &, const std::string &)
{
    ++m_TaskTrophyCount;
}

void TrophyPresenter::OnCoinBalanceChanged(GameState & state, CoinChange & change)
{
    // Spending, and the coins of the debug word, earn nothing.
    if (change.delta < 0 || change.cheat) {
        return;
    }
    for (const auto & trophy : m_Trophies.GetTrophiesOfKind<TrophyInfoCoinsBalance>()) {
        // Compared with the coins earned, not with the current balance, so spending never undoes
        // progress.
        if (trophy->GetSettings().GetInt("CoinsBalance", 0) <= state.GetEarnedCoins()) {
            Collect(*trophy);
        }
    }
}

void TrophyPresenter::OnToolApplied(GameToolManager &, const std::string & tool)
{
    // The count lives in the saved game, so it adds up the uses of every level; a hand-edited
    // save at the largest count stays there.
    const std::string key = c_CountUsePrefix + tool;
    std::int32_t uses = ParseInt(m_pState->GetStateValue(key), 0);
    uses = zyn::CountSum(uses, 1);
    m_pState->SetStateValue(key, std::to_string(uses));
    for (const auto & trophy : m_Trophies.GetTrophiesOfKind<TrophyInfoUseTool>()) {
        if (trophy->GetUsedTool() == tool && trophy->GetSettings().GetInt("Count", 0) <= uses) {
            Collect(*trophy);
        }
    }
}

void TrophyPresenter::Collect(const TrophyInfo & trophy)
{
    m_Trophies.CollectTrophy(trophy.GetName());
}

void TrophyPresenter::CheckSpeed(const HOCollector & collector)
{
    // The trophy is collected when the level's play time is at most HOTime.
    const float played = collector.GetLocation().GetGameState().GetCurrentLevelGameState().playTime;
    for (const auto & trophy : m_Trophies.GetTrophiesOfKind<TrophyInfoHOSpeed>()) {
        if (trophy->GetSettings().GetFloat("HOTime", 0.0f) >= played) {
            Collect(*trophy);
        }
    }
}

void TrophyPresenter::CheckLevelStars()
{
    int gold = 0;
    int green = 0;
    int both = 0;
    const BoxManager & boxes = m_pState->GetBoxManager();
    for (int box = 0; box < boxes.GetBoxCount(); ++box) {
        for (const std::string & level : boxes.GetBoxLevels(box)) {
            const LevelRecords records = FindLevelRecords(*m_pState, level);
            const bool goldPerfect = records.gold && records.gold->numberOfStars >= c_PerfectStars;
            const bool greenPerfect = records.green && records.green->numberOfStars >= c_PerfectStars;
            gold += goldPerfect ? 1 : 0;
            green += greenPerfect ? 1 : 0;
            both += goldPerfect && greenPerfect ? 1 : 0;
        }
    }
    for (const auto & trophy : m_Trophies.GetTrophiesOfKind<TrophyInfoLevelStars>()) {
        const int needed = trophy->GetSettings().GetInt("PerfectLevelsCount", 0);
        const bool needsGold = trophy->NeedsGoldStars();
        const bool needsGreen = trophy->NeedsGreenStars();
        // A trophy that needs neither star colour gets -1 and is never collected.
        const int perfect = needsGold && needsGreen ? both : needsGold ? gold : needsGreen ? green : -1;
        if (perfect >= 0 && perfect >= needed) {
            Collect(*trophy);
        }
    }
}

void TrophyPresenter::CheckCurrentBox()
{
    const std::string & name = m_pState->GetCurrentBox();
    const BoxManager & boxes = m_pState->GetBoxManager();
    const std::vector<std::string> levels = boxes.GetBoxLevels(boxes.FindBoxIndex(name));
    // A box without levels is neither solved nor perfect: otherwise an unknown box name would
    // collect its trophies, and those of the empty name, at every task's end.
    if (levels.empty()) {
        return;
    }
    const BoxProgress box = MeasureBox(*m_pState, levels);
    if (box.solved) {
        for (const auto & trophy : m_Trophies.GetTrophiesOfKind<TrophyInfoBoxSolved>()) {
            if (trophy->GetSolvedBoxName() == name) {
                Collect(*trophy);
            }
        }
    }
    for (const auto & trophy : m_Trophies.GetTrophiesOfKind<TrophyInfoBoxStars>()) {
        const bool goldMet = !trophy->NeedsGoldStars() || box.goldPerfect;
        const bool greenMet = !trophy->NeedsGreenStars() || box.greenPerfect;
        if (trophy->GetPerfectBoxName() == name && goldMet && greenMet) {
            Collect(*trophy);
        }
    }
}

void TrophyPresenter::CheckTrophyCount()
{
    const int total = static_cast<int>(m_Trophies.GetCollectedTrophies().size());
    for (const auto & trophy : m_Trophies.GetTrophiesOfKind<TrophyInfoTrophyCount>()) {
        const zyn::SettingsNode & settings = trophy->GetSettings();
        // Without "Total", only the trophies collected since the current collector was set are
        // counted.
        const int count = settings.GetValue<bool>("Total", false) ? total : m_TaskTrophyCount;
        if (count >= settings.GetInt("TrophyCount", 0)) {
            Collect(*trophy);
        }
    }
}

} // namespace TarnelCore
