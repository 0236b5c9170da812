/*
 * Plays one level of the current location and mode through the GameRunner, and reacts when a
 * hidden-object panel reports its search complete. PlayLevel reuses, looks up or builds the level
 * script, resets the level's state on a fresh start, runs the runner, and turns a skip into a move
 * along the current box. OnHOPanelCompleted either leaves the end to a running hook, or shows the
 * award popup and ends the game screen's loop with the code for the player's choice.
 * m_pLevelScript is shared by these paths and is dropped when the level changes.
 */
#include "game/play/BrimGameHelper.h"

#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/ApplicationStatistics.h"
#include "engine/screens/MessageDefinition.h"
#include "engine/screens/ScreenManager.h"
#include "engine/services/InfoMailCenter.h"
#include "game/flow/BoxManager.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelScript.h"
#include "game/locations/LevelGameState.h"
#include "game/locations/Location.h"
#include "game/play/GameRunner.h"
#include "game/play/GameScreen.h"
#include "game/search/HOPanel.h"
#include "game/search/PictureListHOTask.h"
#include "game/search/WordListHOTask.h"
#include "game/ui/GameUIScreen.h"

#include <vector>

namespace TarnelCore {
namespace {

const char c_GameFinishedMessage[] = "project/Popups/LevelSolved/TMessage/GameFinished";
const char c_GameFinishedWithEveryStarMessage[] = "project/Popups/LevelSolved/TMessage/GameFinishedWithEveryStar";

// Reads the counts as a list: the first entry is for word lists, and the second, when given, is
// for picture lists. With no setting the list holds only c_DefaultObjectCount.
std::vector<std::int32_t> ReadObjectCounts()
{
    const std::vector<int> counts = zyn::EasySettings(zyn::XmlPath("project/GameParameters"))
                                        ->GetValue("DefaultSearchObjectsAmount",
                                                   std::vector<int>{BrimGameHelper::c_DefaultObjectCount});
    return std::vector<std::int32_t>(counts.begin(), counts.end());
}

int TaskTypeOf(const LevelScript & level)
{
    return level.GetTask() ? level.GetTask()->GetTaskType() : -1;
}

} // namespace

BrimGameHelper::BrimGameHelper(GameScreen & gameScreen, GameRunner & runner)
    : m_pRunner(&runner), m_pGameScreen(&gameScreen)
{
    const std::vector<std::int32_t> counts = ReadObjectCounts();
    // For example, "12 16" gives 12 word-list and 16 picture-list objects, and a lone 12 gives 12
    // for both.
    m_WordListObjectCount = counts[0];
    m_PictureListObjectCount = counts.size() > 1 ? counts[1] : counts[0];
    // Listening on every panel is what lets OnHOPanelCompleted end the level; the destructor
    // removes the same registrations.
    for (const zyn::RefCounterPtr<HOPanel> & panel : gameScreen.GetGameUI().GetPanels()) {
        panel->AddSink(*this);
    }
}

BrimGameHelper::~BrimGameHelper()
{
    // The panels are reached through the game screen, so they are unregistered only while that
    // pointer is still set.
    if (m_pGameScreen) {
        for (const zyn::RefCounterPtr<HOPanel> & panel : m_pGameScreen->GetGameUI().GetPanels()) {
            panel->RemoveSink(*this);
        }
    }
}

int BrimGameHelper::PlayLevel(bool resume)
{
    GameState & state = m_pGameScreen->GetGameState();
    // A resumed level keeps its script only when it was built for the current mode; otherwise the
    // level is looked up again.
    if (!resume || !m_pLevelScript || TaskTypeOf(*m_pLevelScript) != state.GetCurrentTaskType()) {
        m_pLevelScript = nullptr;
    }
    const bool resumed = m_pLevelScript.Get() != nullptr;
    if (!resumed) {
        const char * mode = state.GetCurrentTaskType() == HOTask::WordList ? c_WordListLevel : c_PictureListLevel;
        m_pLevelScript = state.FindLevelScript(state.GetCurrentLocationName(), mode);
    }
    if (!m_pLevelScript) {
        PrepareLevelScript();
    }
    LocationGameState & location = state.GetCurrentLocation().GetGameState();
    location.SetCurrentLevel(m_pLevelScript->GetName());
    // A fresh start clears the location's state and the level's run, and restarts every star; a
    // resumed level keeps all of them.
    if (!resumed) {
        location.ResetGameState(false);
        location.GetLevelGameState(m_pLevelScript->GetName()).ResetRun();
        for (const zyn::RefCounterPtr<GameStar> & star : state.GetStars()) {
            star->Start();
        }
    }
    const int result = m_pRunner->Run();
    // A skip result is replaced by SkipLevel's code; any other code goes back to the caller
    // unchanged.
    return result == LoopSkipLevel ? SkipLevel() : result;
}

int BrimGameHelper::SkipLevel()
{
    GameState & state = m_pGameScreen->GetGameState();
    BoxManager & boxes = state.GetBoxManager();
    const std::vector<std::string> levels = boxes.GetBoxLevels(boxes.FindBoxIndex(state.GetCurrentBox()));
    const std::string current = state.GetCurrentLocationName();
    // The loop stops one short of the end, so the box's last level has no successor and falls
    // through to LoopChooseLevel. For example, with levels a, b, c and b current, c becomes
    // current and enabled and LoopNone is returned; with c current nothing changes.
    for (std::size_t k = 0; k + 1 < levels.size(); ++k) {
        if (levels[k] != current) {
            continue;
        }
        m_pLevelScript = nullptr;
        state.SetCurrentLocation(levels[k + 1]);
        if (Location * next = state.FindCurrentLocation()) {
            next->GetGameState().SetEnabled(true);
        }
        return LoopNone;
    }
    return LoopChooseLevel;
}

void BrimGameHelper::PrepareLevelScript()
{
    GameState & state = m_pGameScreen->GetGameState();
    LevelScript & level = state.GetLevelManager().AddLevel(state.GetCurrentLocationName());
    m_pLevelScript = &level;
    level.SetLuaScript(LevelScript::GetDefaultLuaScript());
    const bool pictures = state.GetCurrentTaskType() == HOTask::PictureList;
    zyn::RefCounterPtr<SearchPoolHOTask> task;
    if (pictures) {
        task = new PictureListHOTask();
    } else {
        task = new WordListHOTask();
    }
    level.SetName(pictures ? c_PictureListLevel : c_WordListLevel);
    // Without blocks the collector draws from the location's optional search objects.
    SearchPool & pool = task->GetPool();
    pool.totalCount = pictures ? m_PictureListObjectCount : m_WordListObjectCount;
    pool.shuffle = true;
    level.SetTask(task.Get());
}

void BrimGameHelper::MoveToNextLocation()
{
    GameState & state = m_pGameScreen->GetGameState();
    const std::string next =
        NextLocationName(state.GetLocationManager().GetLocations(), state.GetCurrentLocationName());
    if (!next.empty()) {
        state.SetCurrentLocation(next);
    }
}

void BrimGameHelper::OnHOPanelCompleted(HOPanel & panel)
{
    // Panels of the other mode, and completions while no level is held, are ignored.
    if (!m_pLevelScript || TaskTypeOf(*m_pLevelScript) != panel.GetTaskType()) {
        return;
    }
    GameState & state = m_pGameScreen->GetGameState();
    // An override level goes straight to level choice, with no award, statistics or game-finished
    // message.
    if (state.HasLevelScriptOverride()) {
        state.SetLevelScriptOverride(nullptr);
        m_pGameScreen->EndLoop(LoopChooseLevel, std::string());
        return;
    }
    if (HoldsLevelEnd(panel)) {
        return;
    }
    const std::string next =
        NextLocationName(state.GetLocationManager().GetLocations(), state.GetCurrentLocationName());
    bool nextAvailable = false;
    // The next location counts as available, and is enabled, only when it has a name for which the
    // box manager's FindBoxIndex gives -1.
    if (!next.empty() && state.GetBoxManager().FindBoxIndex(next) == -1) {
        if (const zyn::RefCounterPtr<Location> location = state.GetLocationManager().FindLocation(next)) {
            location->GetGameState().SetEnabled(true);
        }
        nextAvailable = true;
    }
    m_pRunner->GetScript().SetLevelEnd(GameScript::e_LevelEnd::Shown);
    const zyn::ModalResult choice = m_pGameScreen->GetGameUI().ShowGameAward(nextAvailable);
    // The finished message comes after the award popup has returned the player's choice.
    if (IsLastLevelOfTheGame()) {
        ShowGameFinished();
    }
    const zyn::RefCounterPtr<LevelScript> level = state.GetCurrentLevelScript();
    zyn::ApplicationStatistics::LogEvent(state.GetCurrentBox() + " box progress",
                                         {state.GetCurrentLocationName(), level ? level->GetName() : std::string()});
    zyn::InfoMailCenter::Instance().RateEvent(true);
    m_pGameScreen->EndLoop(ChoiceResult(choice.GetName(), nextAvailable), std::string());
}

bool BrimGameHelper::HoldsLevelEnd(HOPanel & panel)
{
    GameScript & script = m_pRunner->GetScript();
    if (!script.IsHookRunning()) {
        return false;
    }
    // The level script waits under the hook, its search over: the hooks' waits break, the
    // level script goes on with its story, and the panel tells of its completion again at the
    // first frame that runs outside every hook.
    script.SetLevelEnd(GameScript::e_LevelEnd::Held);
    panel.RepeatCompletion();
    // LoopNone ends the game screen's current loop, but GameRunner counts it as a code that keeps
    // the level going.
    m_pGameScreen->EndLoop(LoopNone, std::string());
    return true;
}

bool BrimGameHelper::IsLastLevelOfTheGame() const
{
    GameState & state = m_pGameScreen->GetGameState();
    const BoxManager & boxes = state.GetBoxManager();
    const int count = boxes.GetBoxCount();
    if (count == 0) {
        return false;
    }
    const std::vector<std::string> levels = boxes.GetBoxLevels(count - 1);
    // Only the last level of the last box counts, matched against the current location's name; an
    // empty last box gives false.
    return !levels.empty() && levels.back() == state.GetCurrentLocationName();
}

// A game without the message's texts ends its last level as any other. Only a player who
// holds every star of both modes is not asked to play again for more: the word lists'
// stars alone are half of the game's; a game without that message says its one end message
// to every player.
void BrimGameHelper::ShowGameFinished() const
{
    const bool everyStar = m_pGameScreen->GetGameState().GetBoxManager().HasEveryStar();
    zyn::MessageDefinition message;
    // Because of short-circuiting, a player with every star gets the special message when it
    // loads, and otherwise the general one.
    if ((everyStar && message.Load(zyn::XmlPath(c_GameFinishedWithEveryStarMessage), nullptr)) ||
        message.Load(zyn::XmlPath(c_GameFinishedMessage), nullptr)) {
        m_pGameScreen->GetScreenManager().ShowMessage(message, 0.0);
    }
}

int BrimGameHelper::ChoiceResult(const std::string & choice, bool nextAvailable)
{
    // The checks run in order, so without a next level every choice except "Restart" and
    // "ChooseBox" gives LoopChooseLevel.
    if (choice == "Restart") {
        return LoopRestart;
    }
    if (choice == "ChooseBox") {
        return LoopChooseBox;
    }
    if (choice == "ChooseLevel" || !nextAvailable) {
        return LoopChooseLevel;
    }
    if (choice == GameRunner::c_MainMenuNotification) {
        return LoopMainMenu;
    }
    if (choice == "NextLevel") {
        // The next location becomes current first, so the restart plays it.
        MoveToNextLocation();
        return LoopRestart;
    }
    return LoopChooseLevel;
}

} // namespace TarnelCore
