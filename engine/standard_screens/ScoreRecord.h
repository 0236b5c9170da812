#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zyn {

// The kind of a score column: how it is shown and which way it ranks. The settings name the
// kinds by the words "points", "minutes", "seconds", "money" and "amount".
enum class e_ScoreType : int {
    Points = 0,  // larger ranks higher
    Minutes = 1, // a count of seconds shown as minutes:seconds; smaller ranks higher
    Seconds = 2, // smaller ranks higher
    Money = 3,   // larger ranks higher
    Amount = 4,  // larger ranks higher
};

// The kind a settings word names; false for any other word (letter case matters).
bool ScoreTypeFromWord(const std::string & word, e_ScoreType & type);

// One line of a high-score table: a player name (UTF-8) and one score per column.
class ScoreRecord {
public:
    ScoreRecord() = default;
    ScoreRecord(const std::string & name, std::vector<std::int64_t> scores);

    // The display text of one score: minutes as "2:05", money as money text, every other
    // kind as digits in groups of three.
    static std::string FormatScore(e_ScoreType type, std::int64_t value);

    std::string name;
    std::vector<std::int64_t> scores;
};

} // namespace zyn
