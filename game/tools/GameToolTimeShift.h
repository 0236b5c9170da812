#pragma once

#include "game/tools/GameTool.h"

namespace TarnelCore {

// What tells the time lapse and the time freeze apart.
struct GameToolTimeShiftStyle {
    const char * name;
    // The element of the time bar shown while the tool runs.
    const char * timeBarElement;
    const char * startSound;
    // At the end the lapse stops its sound, the freeze starts this one.
    const char * endSound;
    bool stopsEndSound;
    // How fast the level clock runs meanwhile: 0.5 for the lapse, 0 for the freeze.
    float clockRate;
};

// A tool that slows the level clock for "TimeLimit" seconds of its settings (default 60)
// and shows that on the time bar; the game time runs on as ever.
class GameToolTimeShift : public GameTool {
public:
    ~GameToolTimeShift() override;

    void Update(float dt, float & levelTimeStep) override;
    void OnCollectorChanged(HOCollector & collector) override;

protected:
    GameToolTimeShift(GameToolManager & manager, const GameToolTimeShiftStyle & style);

private:
    void ShowTimeBar(const char * element) const;
    std::string GetEffectPath(const char * effect) const;

    const GameToolTimeShiftStyle & m_Style;
    float m_Remaining;
};

} // namespace TarnelCore
