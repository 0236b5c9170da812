/*
 * Reads records from index 0 until GetRecord fails, writing each as name:s1,s2 with blanks between
 * records; an empty table gives "".
 */
#include "support/ScoreListing.h"

namespace zyn::test {

std::string ScoreListing(const HighScoresTable & table)
{
    std::string text;
    ScoreRecord record;
    for (unsigned i = 0; table.GetRecord(i, record); ++i) {
        text += (i ? " " : "") + record.name + ":";
        for (std::size_t k = 0; k < record.scores.size(); ++k) {
            text += (k ? "," : "") + std::to_string(record.scores[k]);
        }
    }
    return text;
}

} // namespace zyn::test
