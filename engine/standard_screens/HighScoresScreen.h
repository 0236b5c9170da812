#pragma once

#include "engine/resources/Locale.h"
#include "engine/runtime/RefCounter.h"
#include "engine/runtime/XmlPath.h"
#include "engine/screens/TScreen.h"
#include "engine/standard_screens/HighScoresTable.h"

#include <string>
#include <vector>

namespace zyn {

class TText;

// The standard screen of the high-score table: a rank, a name and one text per score column
// in each row. The description gives row 1 ("Positions", "Names", "Values", and "Values1",
// "Values2", ... for further columns); the other rows are copies stepped down by
// "OffsetPositions" (required), "OffsetNames" and "OffsetPoints". Rows the stored table
// leaves empty are filled with the default records "DefaultValues/ValueK", named by the texts
// ".../DefaultNames/NameK" of the screen's path, else by the default player's name; these are
// shown only, never saved. The table is read again each time the screen's loop starts.
// Escape and the button "Close" end the loop.
class HighScoresScreen : public TScreen, public LocaleEventSink {
public:
    HighScoresScreen(GameContext & context, ProgressInfo progress, const XmlPath & settingsPath);
    ~HighScoresScreen() override;

    void Recreate(ProgressInfo progress) override;
    void OnKeyDown(KeyboardInput & input, e_Key key) override;
    void OnButtonClick(TButton & button) override;
    // A language kept for good renames the default records; the rows show it at the next
    // loop start.
    void OnLanguageChange(Locale & locale, bool temporary) override;

protected:
    void OnInitScreenLoop(bool continued) override;

private:
    using Column = std::vector<RefCounterPtr<TText>>;

    void LoadDefaultRecords();
    // The description's object as row 1 of a column, taken out of the object list.
    Column TakeTemplate(const std::string & name);
    // Copies of row 1 down to the table size, each a step below the one before.
    void FillColumn(Column & column, float step) const;
    void UpdateTable();
    void ShowRow(unsigned row, const ScoreRecord * record);

    XmlPath m_SettingsPath;
    float m_PositionOffset = 0.0f;
    float m_NameOffset = 0.0f;
    float m_PointsOffset = 0.0f;
    unsigned m_TableSize = 10;
    unsigned m_ColumnCount = 1;
    std::string m_DefaultPlayerName;
    std::vector<ScoreRecord> m_DefaultRecords;
    RefCounterPtr<HighScoresTable> m_pTable;
    Column m_RankTexts;
    Column m_NameTexts;
    std::vector<Column> m_ScoreTexts;
};

} // namespace zyn
