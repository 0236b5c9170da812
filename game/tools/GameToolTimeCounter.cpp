/*
 * Counts a tool's "TimeLimit" down by each frame step and turns the tool inactive once the
 * remainder falls below zero. A negative limit skips the countdown, so the tool stays active.
 */
#include "game/tools/GameToolTimeCounter.h"

#include "engine/resources/SettingsResourceLoader.h"

namespace TarnelCore {

GameToolTimeCounter::GameToolTimeCounter(GameToolManager & manager, const std::string & name)
    : GameTool(manager, name), m_Remaining(zyn::EasySettings(GetSettingsPath())->GetFloat("TimeLimit", 60.0f))
{
}

void GameToolTimeCounter::Update(float dt, float & /*levelTimeStep*/)
{
    if (!IsActive() || m_Remaining < 0.0f) {
        return;
    }
    m_Remaining -= dt;
    // Example: limit 1.0, steps of 0.6: after the second step the remainder is -0.2 and the tool
    // ends. A remainder of exactly 0 keeps it active for one more frame.
    SetActive(m_Remaining >= 0.0f);
}

} // namespace TarnelCore
