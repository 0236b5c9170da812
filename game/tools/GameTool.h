#pragma once

#include "engine/runtime/RefCounter.h"
#include "game/tools/GameToolUI.h"

#include <string>

namespace TarnelCore {

class GameToolManager;
class HOCollector;
class LocObject;

// A tool the player applied to the running search. It does its start-up work when it is
// made and its closing work when it is destroyed; the manager keeps it while it is active.
class GameTool : public virtual zyn::RefCounter {
public:
    ~GameTool() override = default;
    GameTool(const GameTool &) = delete;
    GameTool & operator=(const GameTool &) = delete;

    const std::string & GetName() const { return m_Name; }
    // levelTimeStep comes in as dt; a tool that changes the level clock overwrites it.
    virtual void Update(float dt, float & levelTimeStep) = 0;
    virtual void OnCollectorChanged(HOCollector & /*collector*/) {}
    // Asked once right after construction: false when the tool found nothing to act on.
    virtual bool IsApplied() const { return true; }
    bool IsActive() const { return m_Active; }

protected:
    // The manager has a user interface whenever a tool can be applied.
    GameTool(GameToolManager & manager, const std::string & name);

    void SetActive(bool active) { m_Active = active; }
    GameToolUI & GetUI() const { return *m_pUI; }
    // The tool's button on the panel, in its active or inactive look.
    void MarkButton(bool active) const;
    void StartSound(const std::string & event) const;
    void StopSound(const std::string & event) const;
    // The particles, or for a key ending in "Text" the flying text, of the settings node,
    // shown on the interface; nothing when the node is missing.
    void ShowEffect(const std::string & node) const;
    // Finds the object for the player, without a trail; its vanish plays the burst
    // "SearchObjectVanishByTool_" + name.
    void FindObject(LocObject & object) const;
    // The node of the tool's own settings: "project/Tools/" + name.
    std::string GetSettingsPath() const;

private:
    std::string m_Name;
    zyn::RefCounterPtr<GameToolUI> m_pUI;
    bool m_Active = true;
};

} // namespace TarnelCore
