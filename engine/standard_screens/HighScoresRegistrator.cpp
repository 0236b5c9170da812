#include "engine/standard_screens/HighScoresRegistrator.h"

#include "engine/resources/CheckedXmlLoader.h"
#include "engine/resources/EngineDataSchemas.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/resources/players/PlayerDataStorage.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/DataLimits.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlValue.h"

namespace zyn {

namespace {

const char c_DocumentName[] = "HighScores";

std::string RecordPath(unsigned record)
{
    return "Record" + ToString(record + 1);
}

std::string ScorePath(unsigned record, unsigned column)
{
    return RecordPath(record) + "/Score" + ToString(column + 1);
}

// The record's player and one score per column; false when the record has no player. A
// score that is missing or no number counts as 0, so that one damaged score costs no record
// (the table is saved again whole at the next record).
bool ReadRecord(const XmlNode & root, unsigned index, unsigned columns, ScoreRecord & out)
{
    bool missing = false;
    out.name = root.GetString(RecordPath(index) + "/Player", std::string(), &missing);
    if (missing) {
        return false;
    }
    out.scores.clear();
    for (unsigned column = 0; column < columns; ++column) {
        out.scores.push_back(
            static_cast<long long>(DataLimits::ReadSaved(root, ScorePath(index, column), DataLimits::c_HighScores, "Score#", 0)));
    }
    return true;
}

} // namespace

HighScoresRegistrator::HighScoresRegistrator(const XmlPath & settingsPath)
{
    try {
        ReadSettings(settingsPath);
    } catch (const Exception &) {
        // Missing or broken settings keep what was read so far.
    }
}

void HighScoresRegistrator::ReadSettings(const XmlPath & settingsPath)
{
    RefCounterPtr<SettingsNode> node;
    ResourceLoader::Instance().Settings().GetSettingsNode(settingsPath, node);

    // The size was once read into an unsigned: a negative one meant "as long as it gets".
    const long long size = node->GetValue<long long>("TableSize", m_TableSize);
    m_TableSize = size < 0 || size > c_MaxTableSize ? c_MaxTableSize : static_cast<unsigned>(size);

    std::vector<std::string> words;
    SplitString(node->GetString("Type", std::string()), words, ',');
    std::vector<e_ScoreType> types;
    for (const std::string & word : words) {
        e_ScoreType type;
        if (ScoreTypeFromWord(word, type)) {
            types.push_back(type);
        }
    }
    if (!types.empty()) {
        m_ScoreTypes = types;
    }
}

void HighScoresRegistrator::GetHighScoresTable(RefCounterPtr<HighScoresTable> & out) const
{
    out = new HighScoresTable(m_ScoreTypes, m_TableSize);
    LoadHighScoresTable(*out);
}

void HighScoresRegistrator::AddNewRecord(const ScoreRecord & record) const
{
    RefCounterPtr<HighScoresTable> table;
    GetHighScoresTable(table);
    table->AddRecord(record);
    SaveHighScoresTable(*table);
}

void HighScoresRegistrator::LoadHighScoresTable(HighScoresTable & table) const
{
    RefCounterPtr<XmlNode> root;
    try {
        DefaultPlayerDataStorage().Load(c_DocumentName, root);
    } catch (const Exception &) {
        return;
    }
    CheckedXmlLoader::CheckPart(*root, EngineDataSchemas::HighScores(), DefaultPlayerDataStorage().GetDataFilePath(c_DocumentName));
    const unsigned columns = static_cast<unsigned>(m_ScoreTypes.size());
    ScoreRecord record;
    for (unsigned index = 0; index < m_TableSize && ReadRecord(*root, index, columns, record); ++index) {
        table.AddRecord(record);
    }
}

void HighScoresRegistrator::SaveHighScoresTable(const HighScoresTable & table) const
{
    RefCounterPtr<XmlNode> root;
    XmlFactory::CreateNewRoot(c_DocumentName, root);
    ScoreRecord record;
    for (unsigned index = 0; table.GetRecord(index, record); ++index) {
        root->SetString(RecordPath(index) + "/Player", record.name);
        for (unsigned column = 0; column < m_ScoreTypes.size(); ++column) {
            const long long score = column < record.scores.size() ? record.scores[column] : 0;
            root->SetValue(ScorePath(index, column), score);
        }
    }
    try {
        DefaultPlayerDataStorage().Save(*root, c_DocumentName);
    } catch (const Exception &) {
        // The document stored before stays whole; the record is lost for this run only.
    }
}

} // namespace zyn
