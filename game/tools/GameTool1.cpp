/*
 * Puts hint particles on objects still to find. The constructor reads the tool's settings, gives
 * the unfound special object an effect first and then draws active objects at random, spacing
 * their start delays. Update counts the hint time down, switches every emitter off once it runs
 * out and drops effects whose particles have died. The tool stays active until no effect is left
 * or the collector changes.
 */
#include "game/tools/GameTool1.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocationInfoScreen.h"
#include "game/search/HOCollector.h"
#include "game/search/SearchRandom.h"
#include "game/tools/GameToolManager.h"

#include <algorithm>

namespace TarnelCore {

GameTool1::GameTool1(GameToolManager & manager, const std::string & name) : GameTool(manager, name)
{
    const zyn::RefCounterPtr<zyn::SettingsNode> settings = zyn::EasySettings(GetSettingsPath());
    const float startDelay = settings->GetFloat("StartDelay", 0.2f);
    // A negative "ShowObjectsCount" is clamped to 0 before the cast, so it cannot wrap to a huge
    // size_t. With 0, only the special object can get an effect.
    const std::size_t showCount = static_cast<std::size_t>(std::max(settings->GetInt("ShowObjectsCount", 1), 0));
    m_Remaining = settings->GetFloat("TimeLimit", 2.0f);

    HOCollector & collector = *manager.GetCollector();
    LocObjectList candidates;
    collector.GetActiveSearchObjects(candidates);
    float delay = 0.0f;
    LocObject * special = collector.GetSpecialObject();
    // The special object's effect starts at once and the next one waits startDelay. The special is
    // erased from the candidates so the random draw cannot pick it again, and its effect counts
    // toward showCount.
    if (special && !special->GetGameState().IsFound()) {
        AddEffect(*special, 0.0f);
        delay = startDelay;
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [special](const zyn::RefCounterPtr<LocObject> & candidate) {
                                            return candidate.Get() == special;
                                        }),
                         candidates.end());
    }
    // Example: showCount 3, startDelay 0.2, no special: effects start at 0, 0.2 and 0.4. A
    // candidate whose effect was not made is still removed but does not advance the delay, so the
    // loop ends when the count is met or the candidates run out.
    while (m_Effects.size() < showCount && !candidates.empty()) {
        const auto pick = candidates.begin() + static_cast<std::ptrdiff_t>(RandomModuloIndex(candidates.size()));
        if (AddEffect(**pick, delay)) {
            delay += startDelay;
        }
        candidates.erase(pick);
    }
    // The sound plays only when at least one effect was made.
    if (!m_Effects.empty()) {
        StartSound("hint_action");
    }
}

bool GameTool1::AddEffect(LocObject & object, float startDelay)
{
    zyn::RefCounterPtr<LocHintEffect> effect;
    GetUI().CreateHintEffect(object, effect, GetName());
    if (!effect) {
        return false;
    }
    effect->GetEmitter().SetStartDelay(startDelay);
    effect->GetEmitter().SetEmitting(true);
    if (LocationInfoScreen * screen = effect->GetLocationScreen()) {
        screen->ResetZoom();
    }
    m_Effects.push_back(effect);
    return true;
}

void GameTool1::Update(float dt, float & /*levelTimeStep*/)
{
    if (IsActive()) {
        m_Remaining -= dt;
    }
    for (auto effect = m_Effects.begin(); effect != m_Effects.end();) {
        (*effect)->Update(dt);
        zyn::ParticleEmitter & emitter = (*effect)->GetEmitter();
        if (m_Remaining < 0.0f) {
            emitter.SetEmitting(false);
        }
        // erase returns the next element, so a removed effect is never stepped past.
        effect = emitter.IsAlive() ? effect + 1 : m_Effects.erase(effect);
    }
    // The manager removes an inactive tool after this frame's updates, which ends the hint even if
    // particles are still alive.
    SetActive(IsActive() && !m_Effects.empty());
}

void GameTool1::OnCollectorChanged(HOCollector & /*collector*/)
{
    SetActive(false);
}

} // namespace TarnelCore
