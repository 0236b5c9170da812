#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "game/flow/LevelScript.h"
#include "game/search/HOPanelEventSink.h"

#include <cstdint>
#include <string>

namespace TarnelCore {

class GameRunner;
class GameScreen;

// Plays the levels of the front end: the current location's level of the current mode
// (word list or picture list), made on its first play as "WordListLevel" or
// "PictureListLevel" with a task of "DefaultSearchObjectsAmount" objects and the text of
// "project/AllLevelsScript". It carries out the level skip, and turns the player's choice in
// the level-solved popup into the code that ends the game screen's loop. The level script
// goes on first with its story after the search, in its own location, and the level's end
// comes after it: a search that ends while a hook of the level's scripts runs holds the end
// until the hooks are over. After the last level of the last box it tells the player that
// the game is finished, with the message "project/Popups/LevelSolved/TMessage/GameFinished"
// when the game's texts have one, or "GameFinishedWithEveryStar" beside it when the player
// holds every star of both modes.
class BrimGameHelper : public HOPanelEventSink, public virtual zyn::RefCounter {
public:
    static constexpr const char * c_WordListLevel = LevelScript::c_WordListLevel;
    static constexpr const char * c_PictureListLevel = LevelScript::c_PictureListLevel;
    static constexpr std::int32_t c_DefaultObjectCount = 20;

    BrimGameHelper(GameScreen & gameScreen, GameRunner & runner);
    ~BrimGameHelper() override;
    BrimGameHelper(const BrimGameHelper &) = delete;
    BrimGameHelper & operator=(const BrimGameHelper &) = delete;

    // resume: back from the settings or the instructions that the level opened; the level
    // then goes on with its task when the mode is still the same. Returns the code for the
    // front end; a skip gives 0 with the next level of the box current, or 17 on its last.
    int PlayLevel(bool resume);
    void PrepareLevelScript();
    // The location after the current one in catalogue order becomes current.
    void MoveToNextLocation();

    LevelScript * GetLevelScript() const { return m_pLevelScript.Get(); }
    std::int32_t GetWordListObjectCount() const { return m_WordListObjectCount; }
    std::int32_t GetPictureListObjectCount() const { return m_PictureListObjectCount; }

    void OnHOPanelCompleted(HOPanel & panel) override;

private:
    int SkipLevel();
    // The level's end waits while a hook runs: true when it was held for the hooks to end.
    bool HoldsLevelEnd(HOPanel & panel);
    // The code for the player's choice in the level-solved popup.
    int ChoiceResult(const std::string & choice, bool nextAvailable);
    bool IsLastLevelOfTheGame() const;
    void ShowGameFinished() const;

    zyn::RefCounterPtr<GameRunner> m_pRunner;
    zyn::ScreenRefCounterPtr<GameScreen> m_pGameScreen;
    zyn::RefCounterPtr<LevelScript> m_pLevelScript;
    std::int32_t m_WordListObjectCount;
    std::int32_t m_PictureListObjectCount;
};

} // namespace TarnelCore
