/*
 * Runs one timed search for a designated object per level. Start draws a countdown. Update lets
 * the countdown run only while at least five unfound objects are marked, then asks the collector
 * to pick the special object and times the search until it is found or its time is over. The
 * collector holds the chosen object, and OnObjectFound awards the star when exactly that object is
 * found.
 */
#include "game/search/GameStarSpecialSearch.h"

#include "engine/runtime/Random.h"
#include "game/flow/GameState.h"
#include "game/locations/LevelGameState.h"
#include "game/locations/LocObject.h"
#include "game/search/GameStarSupport.h"
#include "game/search/HOCollector.h"

#include <algorithm>

namespace TarnelCore {
namespace {

// With fewer objects left to choose among, the search begins at once.
constexpr std::size_t c_ObjectsForCountdown = 5;

} // namespace

GameStarSpecialSearch::GameStarSpecialSearch(GameState & gameState)
    : LocationGameStar(gameState),
      m_SpecialSearchTime(ReadPositiveFloat("project/GameParameters", "SpecialSearchTime", 10.0f))
{
}

void GameStarSpecialSearch::Start()
{
    const float span = GetStarTimeLimit(GetGameState()) - m_SpecialSearchTime;
    // Scales the span by Next()/c_Max: with a 60 s limit and a 10 s search, the span is 50 s and
    // the countdown is drawn within it.
    m_Countdown = span * static_cast<float>(zyn::Random::Next()) / static_cast<float>(zyn::Random::c_Max);
    m_Achieved = false;
    m_Elapsed = 0.0f;
}

void GameStarSpecialSearch::Update(float dt)
{
    if (GetGameState().HasLevelScriptOverride() || !m_pCollector) {
        return;
    }
    LocObjectList active;
    m_pCollector->GetActiveSearchObjects(active);
    // Once fewer than five objects remain, the countdown is zeroed for good, since max keeps it at
    // 0 afterwards.
    m_Countdown = active.size() >= c_ObjectsForCountdown ? std::max(0.0f, m_Countdown - dt) : 0.0f;
    if (m_Countdown > 0.0f) {
        return;
    }
    // Elapsed stays above 0 after the first object, so none is chosen again.
    if (!m_pCollector->GetSpecialObject() && m_Elapsed == 0.0f) {
        m_pCollector->PickSpecialObject();
    }
    const LocObject * special = m_pCollector->GetSpecialObject();
    if (!special || special->GetGameState().IsFound()) {
        return;
    }
    // Time runs only while the chosen object waits to be found; after ClearSpecialObject no object
    // remains, so every later frame returns above.
    m_Elapsed += dt;
    if (m_Elapsed >= m_SpecialSearchTime) {
        m_pCollector->ClearSpecialObject();
    }
}

void GameStarSpecialSearch::SetCollector(HOCollector * collector)
{
    ListenForCollector(collector);
    m_pCollector = collector;
}

float GameStarSpecialSearch::GetProgress() const
{
    if (GetGameState().HasLevelScriptOverride() || !m_pCollector || !m_pCollector->GetSpecialObject()) {
        return 0.0f;
    }
    // A 10 s search with 4 s elapsed gives 0.6.
    return (m_SpecialSearchTime - m_Elapsed) / m_SpecialSearchTime;
}

void GameStarSpecialSearch::OnObjectFound(Location & /*location*/, LocObject & object)
{
    if (m_Achieved || !m_pCollector || m_pCollector->GetSpecialObject() != &object) {
        return;
    }
    m_Achieved = true;
    if (LevelGameState * level = FindRunningLevelState(GetGameState())) {
        ++level->specialFinds;
    }
}

} // namespace TarnelCore
