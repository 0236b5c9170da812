#pragma once

#include <string>

namespace TarnelCore {

// Where the in-game interface takes the text of its "Score" from.
class ScoreCalculator {
public:
    virtual ~ScoreCalculator() = default;
    // "" when there is nothing to count.
    virtual void GetScoreText(std::string & text) const = 0;
};

} // namespace TarnelCore
