#pragma once

#include "engine/runtime/RefCounter.h"
#include "game/flow/GameStateEventSink.h"
#include "game/locations/LocationEventSink.h"
#include "game/search/HOCollectorEventSink.h"
#include "game/tools/GameToolManagerEventSink.h"
#include "game/trophies/TrophyList.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace TarnelCore {

class GameState;
class HOCollector;

// Watches play for the game screen and collects every trophy whose condition comes true:
// finds in quick succession, a fast or well-starred task, a solved or perfect box, trophies
// in a row, play at certain hours, earned coins, tools used. It saves nothing of its own; the
// collected trophies and the tool counters ("CountUse_" + tool) go to disk with the game state.
class TrophyPresenter : public HOCollectorEventSink,
                        public LocationEventSink,
                        public TrophyListEventSink,
                        public GameStateEventSink,
                        public GameToolManagerEventSink {
public:
    // Where the presenter reads the time: seconds of a steady clock for finds, and the wall
    // clock (seconds since the epoch, taken in local time) for the hours of play.
    struct Clocks {
        std::function<double()> steadySeconds;
        std::function<std::int64_t()> wallSeconds;
    };
    // The engine's steady clock and the system's wall clock.
    static Clocks SystemClocks();

    // Play starts now, as far as play-time trophies are concerned.
    explicit TrophyPresenter(GameState & state, Clocks clocks = SystemClocks());
    ~TrophyPresenter() override;
    TrophyPresenter(const TrophyPresenter &) = delete;
    TrophyPresenter & operator=(const TrophyPresenter &) = delete;

    // The collector of the running task, or null between tasks; the finds and the trophies
    // of the task are counted anew.
    void SetHOCollector(HOCollector * collector);

    // Whole minutes of play from playStart to now that fall into the window from startHour
    // to endHour (across midnight when startHour > endHour; all of it when both are equal),
    // the window taken on the day play began, in local time.
    static int MinutesInPlayWindow(int startHour, int endHour, std::int64_t playStart, std::int64_t now);

    void OnSearchObjectCollected(HOCollector & collector, int item) override;
    void OnTaskFinished(HOCollector & collector) override;
    void OnLocationClicked(Location & location, bool nothingHit) override;
    void OnTrophyCollected(TrophyList & list, const std::string & id) override;
    void OnCoinBalanceChanged(GameState & state, CoinChange & change) override;
    void OnToolApplied(GameToolManager & manager, const std::string & tool) override;

private:
    void Collect(const TrophyInfo & trophy);
    void CheckSpeed(const HOCollector & collector);
    void CheckLevelStars();
    void CheckCurrentBox();
    void CheckTrophyCount();

    zyn::RefCounterPtr<GameState> m_pState;
    TrophyList & m_Trophies;
    zyn::RefCounterPtr<HOCollector> m_pCollector;
    // The times of the latest finds, oldest first.
    std::deque<double> m_FoundTimes;
    std::int64_t m_PlayStart;
    int m_TaskTrophyCount = 0;
    Clocks m_Clocks;
};

} // namespace TarnelCore
