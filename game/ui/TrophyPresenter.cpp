#include "game/ui/TrophyPresenter.h"

#include "game/flow/GameState.h"
#include "game/search/HOCollector.h"

namespace TarnelCore {

TrophyPresenter::TrophyPresenter(GameState & state) : m_State(&state)
{
}

void TrophyPresenter::SetHOCollector(HOCollector * collector)
{
    m_Collector = collector;
}

} // namespace TarnelCore
