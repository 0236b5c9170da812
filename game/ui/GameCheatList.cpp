/*
 * Keeps the running cheats, each held by reference and heard as an event sink, and turns console
 * lines into cheats or one-shot commands. A line first passes PrepareCheatCommand, which may
 * refuse it or stop the cheats it replaces. ExecuteLine then logs it and starts a cheat through
 * AddCheat, which keeps the cheat only while it reports itself active. A cheat leaves through
 * RemoveCheat or RemoveAllCheats, which stop it first, or by signalling OnCheatStopped itself.
 */
#include "game/ui/GameCheatList.h"

#include "engine/runtime/FrameworkLog.h"
#include "engine/screens/ScreenManager.h"
#include "engine/standard_screens/EnterCheat.h"
#include "game/flow/GameScreenLoopController.h"
#include "game/flow/GameState.h"
#include "game/locations/screen/LocationScreen.h"
#include "game/search/HOCollector.h"
#include "game/ui/GameCheat.h"
#include "game/ui/GameCheatDebug.h"
#include "game/ui/GameCheatFlag.h"
#include "game/ui/GameCheatGrind.h"
#include "game/ui/GameUIScreen.h"
#include "game/ui/SelectLocationScreen.h"

#include <algorithm>

namespace TarnelCore {
namespace {

const char c_Grind[] = "grind";
const char c_Flag[] = "flag";
const char c_Debug[] = "debug";
// The debug cheat keeps running through the loop end of its jumps.
constexpr int c_KeepCheatsAbove = LoopInstructions;

// "debug_" or "debug " followed by a location name.
bool IsDebugJump(const std::string & line)
{
    return line.compare(0, 6, "debug_") == 0 || line.compare(0, 6, "debug ") == 0;
}

} // namespace

GameCheatList::GameCheatList(GameUIScreen & ui) : m_UI(ui) {}

GameCheatList::~GameCheatList()
{
    for (const zyn::RefCounterPtr<GameCheat> & cheat : m_Cheats) {
        cheat->RemoveSink(*this);
    }
}

void GameCheatList::AddCheat(GameCheat & cheat)
{
    // The local reference keeps the cheat alive through Start even when the caller's pointer is a
    // temporary; an inactive cheat is released here.
    const zyn::RefCounterPtr<GameCheat> hold(&cheat);
    cheat.Start();
    if (!cheat.IsActive()) {
        return;
    }
    // Subscribing only after Start means that a stop signalled from within Start does not reach
    // this list.
    cheat.AddSink(*this);
    m_Cheats.push_back(hold);
}

void GameCheatList::RemoveCheat(const std::string & name)
{
    const auto found = std::find_if(m_Cheats.begin(), m_Cheats.end(), [&name](const zyn::RefCounterPtr<GameCheat> & c) {
        return c->GetName() == name;
    });
    if (found != m_Cheats.end()) {
        (*found)->Stop();
        RemoveAt(found);
    }
}

void GameCheatList::RemoveAt(Cheats::iterator position)
{
    // The copy keeps the cheat alive until after it is unsubscribed and erased.
    const zyn::RefCounterPtr<GameCheat> cheat = *position;
    cheat->RemoveSink(*this);
    m_Cheats.erase(position);
}

GameCheat * GameCheatList::FindCheat(const std::string & name) const
{
    for (const zyn::RefCounterPtr<GameCheat> & cheat : m_Cheats) {
        if (cheat->GetName() == name) {
            return cheat.Get();
        }
    }
    return nullptr;
}

std::vector<std::string> GameCheatList::GetCheatNames() const
{
    std::vector<std::string> names;
    for (const zyn::RefCounterPtr<GameCheat> & cheat : m_Cheats) {
        names.push_back(cheat->GetName());
    }
    return names;
}

void GameCheatList::RemoveAllCheats(int loopResult)
{
    // Results up to c_KeepCheatsAbove, and a jump, keep the cheats running.
    if (loopResult <= c_KeepCheatsAbove || loopResult == LoopJump) {
        return;
    }
    // Removing from the front until the vector is empty avoids iterating a vector that shrinks.
    while (!m_Cheats.empty()) {
        m_Cheats.front()->Stop();
        RemoveAt(m_Cheats.begin());
    }
}

void GameCheatList::OnLocationChanged(Location * location)
{
    // The cast yields null unless the cheat of that name is a GameCheatDebug.
    if (auto * debug = dynamic_cast<GameCheatDebug *>(FindCheat(c_Debug))) {
        debug->AttachLocation(location);
    }
}

bool GameCheatList::IsConsoleChord(const zyn::KeyboardInput & input)
{
    return input.IsKeyDown(zyn::e_Key::Control) && input.IsKeyDown(zyn::e_Key::N) && input.IsKeyDown(zyn::e_Key::M);
}

void GameCheatList::ExecuteCheatCommand()
{
    if (zyn::ScreenManager * manager = m_UI.GetScreenManager()) {
        ExecuteLine(zyn::EnterCheat(*manager));
    }
}

void GameCheatList::ExecuteLine(const std::string & line)
{
    if (!PrepareCheatCommand(line)) {
        return;
    }
    zyn::WriteFrameworkRecord(zyn::e_LogRecord::Info, "Cheat: '" + line + "'");
    HOCollector * collector = m_UI.GetHOCollector();
    LocationScreen * screen = m_UI.GetLocationScreen();
    zyn::ScreenManager * manager = m_UI.GetScreenManager();
    if (line == c_Grind) {
        if (collector) {
            AddCheat(*zyn::RefCounterPtr<GameCheat>(new GameCheatGrind(*collector)));
        }
    } else if (line == c_Flag) {
        if (manager && screen) {
            AddCheat(*zyn::RefCounterPtr<GameCheat>(new GameCheatFlag(*manager, *screen, m_UI.GetGameState())));
        }
    } else if (line == "unflag") {
        RemoveCheat(c_Flag);
    } else if (line == "saveflags") {
        if (auto * flag = dynamic_cast<GameCheatFlag *>(FindCheat(c_Flag))) {
            flag->SaveFlags();
        }
    } else if (line == "kelvoprund") {
        if (collector) {
            collector->FindAll();
        }
    } else if (line == c_Debug) {
        StartDebug(std::string());
    } else if (IsDebugJump(line)) {
        // The location name follows the six-character prefix; for example, 'debug castle' starts
        // the debug cheat at 'castle'.
        StartDebug(line.substr(6));
    } else if (line == "debug?") {
        PickDebugLocation();
    } else if (manager) {
        // Any other word goes to the debug commands, provided a screen manager exists.
        GameCheatDebug::ExecuteCommand(m_UI.GetGameState(), line, *manager);
    }
}

bool GameCheatList::PrepareCheatCommand(const std::string & line)
{
    // The names are a copy, so RemoveCheat below can change m_Cheats while this loop runs.
    const std::vector<std::string> names = GetCheatNames();
    if (line == c_Grind) {
        // Grind is refused while grind or flag runs.
        return std::find(names.begin(), names.end(), c_Grind) == names.end() &&
               std::find(names.begin(), names.end(), c_Flag) == names.end();
    }
    if (line == c_Flag) {
        // Every running cheat but debug is stopped before flag starts; a running flag refuses the
        // line.
        for (const std::string & name : names) {
            if (name == c_Flag) {
                return false;
            }
            if (name != c_Debug) {
                RemoveCheat(name);
            }
        }
        return true;
    }
    if (line == c_Debug || IsDebugJump(line) || line.compare(0, 4, "goto") == 0) {
        // Debug, its jumps and goto lines ask RemoveAllCheats for a removal by passing the first
        // loop result above the one it keeps cheats for.
        RemoveAllCheats(c_KeepCheatsAbove + 1);
    }
    return true;
}

void GameCheatList::StartDebug(const std::string & locationName)
{
    GameScreenLoopController * loop = m_UI.GetLoopController();
    if (loop) {
        // Only the screen of play has a loop controller; the plain 'debug' line passes an empty
        // name.
        AddCheat(*zyn::RefCounterPtr<GameCheat>(new GameCheatDebug(*loop, m_UI.GetGameState(), m_UI, locationName)));
    }
}

void GameCheatList::PickDebugLocation()
{
    zyn::ScreenManager * manager = m_UI.GetScreenManager();
    if (!manager) {
        return;
    }
    const zyn::ScreenRefCounterPtr<SelectLocationScreen> picker(
        new SelectLocationScreen(m_UI.GetContext(), m_UI.GetGameState(), zyn::ProgressInfo::NoProgress()));
    manager->ShowPopupModal(*picker, false, 0.0);
    // Only a picker closed with Ok starts the debug cheat.
    if (picker->GetModalResult() == zyn::e_ModalResult::Ok) {
        StartDebug(picker->GetSelectedLocation());
    }
}

void GameCheatList::OnCheatStopped(GameCheat & cheat)
{
    const auto found = std::find_if(m_Cheats.begin(), m_Cheats.end(),
                                    [&cheat](const zyn::RefCounterPtr<GameCheat> & c) { return c.Get() == &cheat; });
    // The cheat has already stopped itself, so it is only unsubscribed and dropped, not stopped
    // again.
    if (found != m_Cheats.end()) {
        RemoveAt(found);
    }
}

} // namespace TarnelCore
