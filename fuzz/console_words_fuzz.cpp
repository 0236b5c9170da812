// Types arbitrary lines into the cheat console's one-shot words and into the flag file names
// that location, level and player names become. Each line goes to the debug cheat's word
// handling on the tests' stub host: only "bulgor" may change the coins, never below zero nor
// past the int32 range, and the earned coins never. Each line as a name part keeps its length
// and only letters, digits, "_" and "-", so no name leads out of the flag folder.
#include "FuzzSupport.h"
#include "ScriptFuzz.h"

#include "engine/screens/ScreenManager.h"
#include "game/flow/GameState.h"
#include "game/ui/GameCheatDebug.h"
#include "game/ui/GameCheatFlag.h"

#include <cstdint>
#include <sstream>
#include <string>

namespace {

bool IsSafeNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

void CheckNamePart(const std::string & line)
{
    const std::string safe = TarnelCore::GameCheatFlag::SafeNamePart(line);
    zyn::fuzz::Check(safe.size() == line.size());
    for (const char c : safe) {
        zyn::fuzz::Check(IsSafeNameCharacter(c));
    }
}

void CheckWord(TarnelCore::GameState & state, zyn::ScreenManager & manager, const std::string & line)
{
    const std::int32_t balance = state.GetCoinBalance();
    const std::int32_t earned = state.GetEarnedCoins();
    TarnelCore::GameCheatDebug::ExecuteCommand(state, line, manager);
    zyn::fuzz::Check(state.GetEarnedCoins() == earned);
    if (line != "bulgor") {
        zyn::fuzz::Check(state.GetCoinBalance() == balance);
        return;
    }
    zyn::fuzz::Check(state.GetCoinBalance() >= balance);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    if (size > 4096) {
        return 0;
    }
    zyn::fuzz::QuietLog();
    zyn::test::ScriptHostStub & host = zyn::fuzz::StubHost(1);
    TarnelCore::GameState & state = host.GetGameState();
    std::istringstream lines(std::string(reinterpret_cast<const char *>(data), size));
    for (std::string line; std::getline(lines, line);) {
        CheckNamePart(line);
        CheckWord(state, host.GetScreenManager(), line);
    }
    return 0;
}
