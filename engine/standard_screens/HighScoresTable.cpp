#include "engine/standard_screens/HighScoresTable.h"

namespace zyn {

namespace {

// +1 when score a ranks above score b in a column of the kind, -1 when below, 0 when the two
// are equal or the kind is unknown.
int CompareScores(e_ScoreType type, std::int64_t a, std::int64_t b)
{
    if (a == b) {
        return 0;
    }
    switch (type) {
    case e_ScoreType::Points:
    case e_ScoreType::Money:
    case e_ScoreType::Amount:
        return a > b ? 1 : -1;
    case e_ScoreType::Minutes:
    case e_ScoreType::Seconds:
        return a < b ? 1 : -1;
    }
    return 0;
}

} // namespace

HighScoresTable::HighScoresTable(const std::vector<e_ScoreType> & types, unsigned tableSize)
    : m_ScoreTypes(types), m_TableSize(tableSize)
{
}

e_ScoreType HighScoresTable::GetScoreType(unsigned column) const
{
    if (column >= m_ScoreTypes.size()) {
        return static_cast<e_ScoreType>(-1);
    }
    return m_ScoreTypes[column];
}

bool HighScoresTable::GetRecord(unsigned index, ScoreRecord & out) const
{
    if (index >= m_Records.size()) {
        return false;
    }
    out = m_Records[index];
    return true;
}

bool HighScoresTable::AddRecord(const ScoreRecord & record)
{
    if (m_TableSize == 0) {
        return false;
    }
    if (m_Records.size() >= m_TableSize && Compare(record, m_Records.back()) < 0) {
        return false;
    }
    ScoreRecord copy = record;
    copy.scores.resize(m_ScoreTypes.size(), 0);

    auto place = m_Records.begin();
    while (place != m_Records.end() && Compare(*place, copy) > 0) {
        ++place;
    }
    // Only the first record of equal scores is looked at for a duplicate.
    if (place != m_Records.end() && Compare(*place, copy) == 0 && place->name == copy.name) {
        return true;
    }
    m_Records.insert(place, copy);
    if (m_Records.size() > m_TableSize) {
        m_Records.resize(m_TableSize);
    }
    return true;
}

void HighScoresTable::AddRecords(const std::vector<ScoreRecord> & records)
{
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        AddRecord(*record);
    }
}

void HighScoresTable::AddRecords(const HighScoresTable & other)
{
    // A copy, so that a table can take its own records.
    AddRecords(std::vector<ScoreRecord>(other.m_Records));
}

int HighScoresTable::Compare(const ScoreRecord & a, const ScoreRecord & b) const
{
    for (std::size_t i = 0; i < m_ScoreTypes.size(); ++i) {
        const bool aHas = i < a.scores.size();
        const bool bHas = i < b.scores.size();
        if (!aHas) {
            return bHas ? -1 : 0;
        }
        if (!bHas) {
            return 1;
        }
        const int result = CompareScores(m_ScoreTypes[i], a.scores[i], b.scores[i]);
        if (result != 0) {
            return result;
        }
    }
    return 0;
}

} // namespace zyn
