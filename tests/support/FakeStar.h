#pragma once

#include "game/search/GameStar.h"

namespace zyn::test {

// A star goal whose progress and achievement the test sets.
class FakeStar : public TarnelCore::GameStar {
public:
    using TarnelCore::GameStar::GameStar;
    void Start() override {}
    void Update(float) override {}
    void SetCollector(TarnelCore::HOCollector *) override {}
    float GetProgress() const override { return progress; }
    bool IsAchieved() const override { return achieved; }

    float progress = 0.0f;
    bool achieved = false;
};

} // namespace zyn::test
