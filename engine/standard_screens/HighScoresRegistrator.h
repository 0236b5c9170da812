#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/runtime/XmlPath.h"
#include "engine/standard_screens/HighScoresTable.h"

#include <vector>

namespace zyn {

// Keeps the game's one high-score table in the default player's document "HighScores", so
// that every profile on the machine shares it. The columns and the length come from the
// settings each time ("Type": a comma list of kind words; "TableSize"); the document holds
// the records only: "Record1/Player", "Record1/Score1", ... best first.
//
// Nothing here throws on bad data: missing settings give one points column of 10 rows; a
// missing or broken document gives the records read before the first broken one; a failed
// save leaves the document stored before.
class HighScoresRegistrator {
public:
    // Table sizes above this, or negative ones, are taken as this.
    static constexpr unsigned c_MaxTableSize = 1000;

    explicit HighScoresRegistrator(const XmlPath & settingsPath = "framework/Screens/HighScores");

    const std::vector<e_ScoreType> & GetScoreTypes() const { return m_ScoreTypes; }
    unsigned GetTableSize() const { return m_TableSize; }

    // A new table of these columns and size, filled from the stored document.
    void GetHighScoresTable(RefCounterPtr<HighScoresTable> & out) const;
    // Adds the record to the stored table and saves the table, whether it took the record
    // or not.
    void AddNewRecord(const ScoreRecord & record) const;

private:
    void ReadSettings(const XmlPath & settingsPath);
    void LoadHighScoresTable(HighScoresTable & table) const;
    void SaveHighScoresTable(const HighScoresTable & table) const;

    std::vector<e_ScoreType> m_ScoreTypes{e_ScoreType::Points};
    unsigned m_TableSize = 10;
};

} // namespace zyn
