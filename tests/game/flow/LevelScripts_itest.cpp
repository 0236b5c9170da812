/*
 * Writes the shared test data, loads it through LevelManager and saves each non-empty Lua or cheat
 * script to its own file in a temporary folder, where luac5.1 -p must parse it and exit with
 * status 0. The count of five guards against a loop that checks nothing.
 */
#include "game/flow/LevelManager.h"

#include "support/CatalogueData.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace TarnelCore {
namespace {

// The Lua texts as the catalogue hands them on are what the real Lua 5.1 compiler accepts.
TEST(LevelScriptsOutside, EveryScriptCompilesWithLua)
{
    zyn::test::LocationDataFolder data;
    zyn::test::WriteCatalogueData(data);
    const LevelManager levels(zyn::ProgressInfo::NoProgress());
    const zyn::test::TempFolder scripts;
    int checked = 0;
    for (const auto & location : levels.GetLocations()) {
        for (const auto & level : location.second) {
            for (const std::string & text : {level->GetLuaScript(), level->GetCheatLuaScript()}) {
                if (text.empty()) {
                    continue;
                }
                // The running count names each file once, so no script overwrites another.
                const std::string path = scripts / ("script" + std::to_string(++checked) + ".lua");
                zyn::test::WriteFileBytes(path, text);
                EXPECT_EQ(zyn::test::RunCommand("luac5.1 -p " + zyn::test::QuoteForShell(path)), 0)
                    << location.first << "/" << level->GetName() << ": " << text;
            }
        }
    }
    EXPECT_EQ(checked, 5);
}

} // namespace
} // namespace TarnelCore
