/*
 * Builds the high-score screen from one template text per column, cloned down into one row per
 * table slot, and refills those rows from a freshly read table each time the screen's loop starts.
 * The constructor reads the size and column count, takes the templates out of the object list,
 * clones them, then adds every row back in one call. Default records come from the screen's
 * settings and texts, are reloaded on a lasting language change, and are merged into the table in
 * memory only.
 */
#include "engine/standard_screens/HighScoresScreen.h"

#include "engine/controls/TButton.h"
#include "engine/graphics/drawables/Graphic.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlValue.h"
#include "engine/standard_screens/HighScoresRegistrator.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"

#include <utility>

namespace zyn {

namespace {

// The scores of a default value list: comma-separated integers. An item that is no number
// counts as 0, so that the items after it stay in their columns.
std::vector<std::int64_t> ParseDefaultScores(const std::string & list)
{
    std::vector<std::string> items;
    SplitString(list, items, ',');
    std::vector<std::int64_t> scores;
    for (const std::string & item : items) {
        // Empty items are skipped rather than counted as 0, so "1,,3" gives the scores 1 and 3,
        // and 3 lands in the second column.
        if (item.empty()) {
            continue;
        }
        long long score = 0;
        FromXml(item, score);
        scores.push_back(score);
    }
    return scores;
}

PointT<float> GetPosition(const TText & text)
{
    return text.GetText().Placement().GetPosition(false);
}

} // namespace

HighScoresScreen::HighScoresScreen(GameContext & context, ProgressInfo progress, const XmlPath & settingsPath)
    : TScreen(context, progress, TScreenSettings(settingsPath, e_TScreenType::Screen, nullptr)),
      m_SettingsPath(settingsPath),
      m_DefaultPlayerName(PlayerManager::Instance().GetDefaultPlayer().GetName())
{
    // The same path that UpdateTable reads later, so the rows built here match the columns and
    // size of the tables shown.
    const HighScoresRegistrator registrator(settingsPath);
    m_TableSize = registrator.GetTableSize();
    m_ColumnCount = static_cast<unsigned>(registrator.GetScoreTypes().size());

    const SettingsNode & node = GetObjectNode();
    m_PositionOffset = node.GetExistingFloat("OffsetPositions");
    m_NameOffset = node.GetFloat("OffsetNames", m_PositionOffset);
    m_PointsOffset = node.GetFloat("OffsetPoints", m_PositionOffset);
    // Needs m_TableSize set above: only "ValueK" up to the size is read.
    LoadDefaultRecords();

    m_RankTexts = TakeTemplate("Positions");
    m_NameTexts = TakeTemplate("Names");
    m_ScoreTexts.push_back(TakeTemplate("Values"));
    // With three score types the templates are "Values", "Values1" and "Values2".
    for (unsigned column = 1; column < m_ColumnCount; ++column) {
        m_ScoreTexts.push_back(TakeTemplate("Values" + ToString(column)));
    }
    FillColumn(m_RankTexts, m_PositionOffset);
    FillColumn(m_NameTexts, m_NameOffset);
    for (Column & column : m_ScoreTexts) {
        FillColumn(column, m_PointsOffset);
    }

    // Ranks first, then names, then each score column, all added to the screen in one call.
    TObjectList::Objects rows(m_RankTexts.begin(), m_RankTexts.end());
    rows.insert(rows.end(), m_NameTexts.begin(), m_NameTexts.end());
    for (const Column & column : m_ScoreTexts) {
        rows.insert(rows.end(), column.begin(), column.end());
    }
    AddObjects(rows, GetObjects());

    // Stays registered for language events until the destructor removes it.
    Locale::Instance().GetEventSource(false).AddSink(*this);
}

HighScoresScreen::~HighScoresScreen()
{
    Locale::Instance().GetEventSource(false).RemoveSink(*this);
}

void HighScoresScreen::Recreate(ProgressInfo progress)
{
    const RefCounterPtr<HighScoresScreen> replacement(new HighScoresScreen(GetContext(), progress, m_SettingsPath));
    // A loop that goes on with the replacement does not start again: its rows are filled now,
    // or it would show the description's texts.
    if (IsScreenLoopRunning()) {
        replacement->UpdateTable();
    }
    HandleRecreate(replacement.Get());
}

void HighScoresScreen::OnKeyDown(KeyboardInput &, e_Key key)
{
    if (key == e_Key::Escape) {
        QuitScreenLoop();
    }
}

void HighScoresScreen::OnButtonClick(TButton & button)
{
    if (button.GetObjectName() == "Close") {
        QuitScreenLoop();
    }
}

void HighScoresScreen::OnLanguageChange(Locale &, bool temporary)
{
    if (temporary) {
        return;
    }
    // LoadDefaultRecords clears the list first, so a throw part way would leave it partial; this
    // copy brings back the whole previous list.
    std::vector<ScoreRecord> previous = m_DefaultRecords;
    try {
        LoadDefaultRecords();
    } catch (const Exception &) {
        m_DefaultRecords = std::move(previous);
    }
}

void HighScoresScreen::OnInitScreenLoop(bool continued)
{
    TScreen::OnInitScreenLoop(continued);
    // Runs after the base initialisation on every start, continued or not, so the rows show the
    // stored table as it is at that moment.
    UpdateTable();
}

void HighScoresScreen::LoadDefaultRecords()
{
    m_DefaultRecords.clear();
    RefCounterPtr<SettingsNode> values;
    // Without "DefaultValues" the list stays empty and only stored records are shown.
    if (!GetObjectNode().GetChild("DefaultValues", false, values)) {
        return;
    }
    const std::string textResource = m_SettingsPath.RootElement();
    // For the path "framework/Screens/HighScores", row 2's name is the text
    // "Screens/HighScores/DefaultNames/Name2" of the resource "framework".
    const std::string namesKey = m_SettingsPath.SubPath(1).String() + "/DefaultNames/Name";
    for (unsigned row = 1; row <= m_TableSize; ++row) {
        bool missing = false;
        const std::string list = values->GetString("Value" + ToString(row), std::string(), &missing);
        // A missing row shifts the later ones down: with only Value1 and Value3, index 1 holds row
        // 3's record.
        if (missing) {
            continue;
        }
        bool found = false;
        std::string name = GetResourceText(textResource, namesKey + ToString(row), &found);
        if (!found) {
            name = m_DefaultPlayerName;
        }
        m_DefaultRecords.emplace_back(name, ParseDefaultScores(list));
    }
}

HighScoresScreen::Column HighScoresScreen::TakeTemplate(const std::string & name)
{
    RefCounterPtr<TText> text;
    GetObjects().GetTypedObject(name, text);
    // The text stays alive through the pointer held here after it leaves the list.
    GetObjects().ReleaseObject(text.Get());
    // The rows show what the table says, whatever the description's text in a new language.
    text->SetDetachedFromXml(true);
    return Column{text};
}

void HighScoresScreen::FillColumn(Column & column, float step) const
{
    // Row N is placed N steps below row 1: with a step of 30 and row 1 at y 100, the third row is
    // at y 160.
    const PointT<float> first = GetPosition(*column.front());
    for (unsigned row = 1; row < m_TableSize; ++row) {
        // Each copy is cloned from row 1, so every row carries the template's look.
        RefCounterPtr<TText> copy(static_cast<TText *>(column.front()->Clone().Get()));
        copy->SetDetachedFromXml(true);
        copy->GetText().Placement().SetPosition(first.x, first.y + step * static_cast<float>(row), e_ValueTerm::Term0);
        column.push_back(copy);
    }
}

void HighScoresScreen::UpdateTable()
{
    // A new registrator reads the settings and the stored document again on every call.
    HighScoresRegistrator(m_SettingsPath).GetHighScoresTable(m_pTable);
    const unsigned stored = m_pTable->GetRecordCount();
    // The first defaults fill the rows the stored records leave, the last of them offered
    // first; the table ranks them among the stored ones.
    for (unsigned i = stored; i < m_TableSize; ++i) {
        // With size 10 and 7 stored records, defaults 2, 1 and 0 are offered in that order;
        // indexes past the default list are skipped, and AddRecord may still drop or rank any of
        // them.
        const unsigned index = m_TableSize - 1 - i;
        if (index < m_DefaultRecords.size()) {
            m_pTable->AddRecord(m_DefaultRecords[index]);
        }
    }
    ScoreRecord record;
    for (unsigned row = 0; row < m_RankTexts.size(); ++row) {
        // Rows past the table's records get nullptr and show only their rank.
        ShowRow(row, m_pTable->GetRecord(row, record) ? &record : nullptr);
    }
}

void HighScoresScreen::ShowRow(unsigned row, const ScoreRecord * record)
{
    m_RankTexts[row]->GetText().SetText(ToString(row + 1), false);
    FitText(*m_NameTexts[row], record ? record->name : std::string());
    for (unsigned column = 0; column < m_ScoreTexts.size(); ++column) {
        const std::string score =
            record ? ScoreRecord::FormatScore(m_pTable->GetScoreType(column), record->scores[column]) : std::string();
        m_ScoreTexts[column][row]->GetText().SetText(score, false);
    }
}

} // namespace zyn
