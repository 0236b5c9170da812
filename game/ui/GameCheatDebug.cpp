/*
 * Runs the debug cheat: Start saves the game and, for a known location, GoToLocation makes it
 * current, installs a generated level script as override, listens to the location and ends the
 * screen loop so the next loop plays that level. OnPassageEntered repeats the jump for each
 * passage taken, and AttachLocation moves the sink to the location the screen now shows. Hold
 * keeps the one location whose events the cheat hears; Stop drops it and, if the game loop still
 * runs, the override too.
 */
#include "game/ui/GameCheatDebug.h"

#include "engine/resources/DataResourceLoader.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/DebugLog.h"
#include "engine/runtime/Exception.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "game/flow/GameScreenLoopController.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelScript.h"
#include "game/flow/LocationManager.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocObjectDesign.h"
#include "game/locations/LocObjectOperation.h"
#include "game/locations/LocPassage.h"
#include "game/locations/Location.h"
#include "game/search/PictureListHOTask.h"
#include "game/search/SearchPoolBlock.h"
#include "game/search/WordListHOTask.h"
#include "game/trophies/TrophyList.h"
#include "game/ui/GameUIScreen.h"
#include "game/ui/Remark.h"

namespace TarnelCore {
namespace {

constexpr std::int32_t c_CheatCoins = 100000;
// Lua run by the generated level when project/Cheats has no DebugCheatScript.
const char c_DefaultScript[] = "CadiMusic( \"ingame\" )\nRunHOTask()";

// Every search and inventory object of the location as an entry of the block (in a picture
// list only those whose picture exists), every passage opened.
class DebugTaskOperation : public LocObjectOperation {
public:
    DebugTaskOperation(SearchPoolBlock & block, bool pictures) : m_Block(block), m_Pictures(pictures) {}

    void Visit(LocObject & object) override
    {
        // Passages are made visible and opened but never become task entries.
        if (auto * passage = dynamic_cast<LocPassage *>(&object)) {
            passage->SetHidden(false);
            passage->SetOpen(true, true);
            return;
        }
        const int type = object.GetObjectType();
        if (type != LocObjectSearch && type != LocObjectInventory) {
            return;
        }
        if (m_Pictures && !HasPicture(object)) {
            return;
        }
        m_Block.AddSearchId(SearchId::FromExtractId(object.GetDesign().GetExtractId()));
    }

private:
    static bool HasPicture(const LocObject & object)
    {
        const std::string picture = object.GetThumbnailName(true);
        // A missing thumbnail is logged as a warning under "absent-images" and the object is left
        // out of the task.
        if (zyn::ResourceLoader::Instance().Data().IsExisting(picture)) {
            return true;
        }
        zyn::DebugLog::Instance().GetStream("absent-images", zyn::e_LogRecord::Warning) << picture;
        return false;
    }

    SearchPoolBlock & m_Block;
    bool m_Pictures;
};

} // namespace

GameCheatDebug::GameCheatDebug(GameScreenLoopController & loop, GameState & gameState, GameUIScreen & ui,
                               const std::string & locationName)
    : m_pGameState(&gameState), m_Loop(loop), m_UI(ui), m_LocationName(locationName)
{
}

GameCheatDebug::~GameCheatDebug()
{
    // Leaves the held location's sink list so that it never calls a destroyed cheat.
    Hold(nullptr);
}

void GameCheatDebug::Start()
{
    // The save comes before the jump, so it holds the game as it was before the cheat.
    try {
        m_pGameState->SaveGameState();
    } catch (const zyn::Exception &) {
        // The jump works without a save; leaving the cheat then starts a fresh game.
    }
    const std::string name = m_LocationName.empty() ? m_pGameState->GetCurrentLocationName() : m_LocationName;
    // An unknown name returns with m_Active false, so the cheat counts as not started.
    if (!m_pGameState->GetLocationManager().FindLocation(name)) {
        return;
    }
    m_Active = true;
    GoToLocation(name);
}

void GameCheatDebug::Stop()
{
    if (!m_Active) {
        return;
    }
    Hold(nullptr);
    if (m_UI.GetContext().IsGameLoopRunning()) {
        m_pGameState->SetLevelScriptOverride(nullptr);
    }
    m_Active = false;
}

void GameCheatDebug::GoToLocation(const std::string & name)
{
    // The old location stops sending events before the current location changes.
    Hold(nullptr);
    m_pGameState->SetCurrentLocation(name);
    Location & location = m_pGameState->GetCurrentLocation();
    const zyn::RefCounterPtr<LevelScript> script = BuildLevelScript(*m_pGameState, location);
    // The override and the new sink are both in place before EndLoop ends the running loop.
    m_pGameState->SetLevelScriptOverride(script.Get());
    Hold(&location);
    m_Loop.EndLoop(LoopJump, std::string());
}

void GameCheatDebug::AttachLocation(const zyn::RefCounterPtr<Location> & location)
{
    if (!m_Active) {
        return;
    }
    if (Remark * remark = m_UI.GetRemark()) {
        remark->Close();
    }
    Hold(location);
}

void GameCheatDebug::Hold(const zyn::RefCounterPtr<Location> & location)
{
    // Each call moves the single sink registration: off the previous location and onto the new
    // one, or onto none for null.
    if (m_pLocation) {
        m_pLocation->RemoveSink(*this);
    }
    m_pLocation = location;
    if (m_pLocation) {
        m_pLocation->AddSink(*this);
    }
}

zyn::RefCounterPtr<LevelScript> GameCheatDebug::BuildLevelScript(GameState & gameState, Location & location)
{
    const zyn::RefCounterPtr<LevelScript> script(new LevelScript("debug"));
    script->SetLuaScript(zyn::EasySettings("project/Cheats")->GetString("DebugCheatScript", c_DefaultScript));
    script->SetTask(BuildTask(gameState, location).Get());
    return script;
}

zyn::RefCounterPtr<HOTask> GameCheatDebug::BuildTask(GameState & gameState, Location & location)
{
    // A nonzero task type gives a picture list, which only takes objects with an existing
    // thumbnail; zero gives a word list of every search and inventory object.
    const bool pictures = gameState.GetCurrentTaskType() != 0;
    zyn::RefCounterPtr<SearchPoolHOTask> task;
    if (pictures) {
        task = new PictureListHOTask();
    } else {
        task = new WordListHOTask();
    }
    const zyn::RefCounterPtr<SearchPoolBlock> block(new SearchPoolBlock());
    DebugTaskOperation collect(*block, pictures);
    location.Accept(collect, false);
    SearchPool & pool = task->GetPool();
    // The pool holds exactly this one block, shuffled.
    pool.blocks.assign(1, block);
    pool.totalCount = 0;
    pool.shuffle = true;
    return task.Get();
}

void GameCheatDebug::ExecuteCommand(GameState & gameState, const std::string & line, zyn::ScreenManager & manager)
{
    // Words must match the whole line exactly; any other line does nothing.
    if (line == "resetachievements") {
        gameState.GetTrophyList().ResetTrophies();
    } else if (line == "earnallachievements") {
        gameState.GetTrophyList().CollectAllTrophies();
    } else if (line == "showframes") {
        manager.ForceShowFramerate();
    } else if (line == "bulgor") {
        gameState.AddCheatCoins(c_CheatCoins);
    }
}

void GameCheatDebug::OnPassageEntered(Location & /*location*/, LocObject & passage)
{
    const auto * settings = dynamic_cast<const LocPassage *>(&passage);
    // Objects that are not passages, and any passage while inactive, are ignored; a passage leads
    // to its goto location.
    if (m_Active && settings) {
        GoToLocation(settings->GetGotoLocation());
    }
}

} // namespace TarnelCore
