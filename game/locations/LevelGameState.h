#pragma once

#include "engine/runtime/RefCounter.h"
#include "game/locations/SearchId.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

// The record of one level played in one location: the results that outlive a play (best
// score, stars, solved, the drawn blocks of a word task) and the counters of the current
// play, which ResetRun clears.
class LevelGameState : public zyn::RefCounter {
public:
    static constexpr int c_StarCount = 3;

    // Clears the run fields; keeps the task selection, best score, stars and solved.
    void ResetRun();
    // "BestScore" and "NumberOfStars".
    void Save(zyn::XmlNode & node) const;
    // Empties the search list; solved when a best score or stars were reached.
    void Load(const zyn::XmlNode & node);

    std::int32_t scriptCheckpoint = 0;
    // The drawn list of a word-list or picture-list task.
    SearchIdList searchList;
    // The drawn block indices of a word task, ascending.
    std::vector<std::int32_t> taskSelection;
    float playTime = 0.0f;
    std::int32_t bestScore = 0;
    std::int32_t numberOfStars = 0;
    std::int32_t trophies = 0;
    std::int32_t specialFinds = 0;
    std::int32_t frenzyFinds = 0;
    std::int32_t currentChain = 0;
    bool solved = false;
    std::int32_t timeLeft = 0;
    std::int32_t timeLimit = 0;
    std::int32_t objectScore = 0;
    std::int32_t timeScore = 0;
    std::int32_t starScore = 0;
    std::int32_t achievementScore = 0;
    std::array<bool, c_StarCount> starReached{};
};

} // namespace TarnelCore
