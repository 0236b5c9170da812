#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/standard_screens/ScoreRecord.h"

#include <vector>

namespace zyn {

// A bounded list of records, best first. The columns rank in order: a record ranks above
// another by its first score that differs, each column the way its kind ranks. A record
// added later stands above the records whose scores equal its own.
class HighScoresTable : public RefCounter {
public:
    HighScoresTable(const std::vector<e_ScoreType> & types, unsigned tableSize);
    ~HighScoresTable() override = default;

    // static_cast<e_ScoreType>(-1) when the column does not exist.
    e_ScoreType GetScoreType(unsigned column) const;
    unsigned GetScoreItemsCount() const { return static_cast<unsigned>(m_ScoreTypes.size()); }
    unsigned GetTableSize() const { return m_TableSize; }
    unsigned GetRecordCount() const { return static_cast<unsigned>(m_Records.size()); }
    // False, with out untouched, when the index is out of range.
    bool GetRecord(unsigned index, ScoreRecord & out) const;

    // False only when the record cannot enter: the table is full and the record ranks below
    // its last record, or the table keeps no records at all. The record is stored with
    // exactly one score per column (missing ones as 0). A record whose scores and name equal
    // those of the first record of equal scores is dropped as a duplicate, answering true.
    bool AddRecord(const ScoreRecord & record);
    // Adds from the last record to the first, so that records of equal scores keep their order.
    void AddRecords(const std::vector<ScoreRecord> & records);
    void AddRecords(const HighScoresTable & other);
    // Removes the records; the columns and the size stay.
    void Clear() { m_Records.clear(); }

private:
    // +1 when a ranks above b, -1 when below, 0 when they are equal.
    int Compare(const ScoreRecord & a, const ScoreRecord & b) const;

    std::vector<e_ScoreType> m_ScoreTypes;
    unsigned m_TableSize;
    std::vector<ScoreRecord> m_Records;
};

} // namespace zyn
