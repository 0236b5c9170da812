// The level-script reference, docs/level-scripts.md, against the game: it names exactly the
// functions that scripts can call, and its examples run as a level script of the fixture game.
#include "engine/runtime/LuaMachine.h"
#include "engine/runtime/ScriptBudget.h"
#include "engine/runtime/ScriptLogShare.h"
#include "engine/runtime/ScriptSignature.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelScript.h"
#include "game/locations/LocationGameState.h"
#include "game/script/GameScript.h"
#include "game/script/GameScriptCallbacks.h"
#include "game/script/GameScriptHost.h"
#include "game/script/InfoScriptFunctions.h"
#include "game/services/ActionRemarks.h"
#include "game/trophies/TrophyList.h"

#include "support/DocsPage.h"
#include "support/ScriptCallRecorder.h"
#include "support/ScriptHarness.h"
#include "support/XmlText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lua5.1/lua.hpp>

#include <cmath>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using zyn::test::DocsPage;
using zyn::test::ScriptHarness;

const char c_Page[] = "level-scripts.md";
// The examples that only show a call behind a condition that the fixture game never meets.
const std::set<std::string> c_NotCalled = {"EndScript", "GameOver", "GotoPassage"};

std::set<std::string> SetOf(const std::vector<std::string> & names)
{
    return std::set<std::string>(names.begin(), names.end());
}

TEST(LevelScriptsPageTest, TheReferenceNamesEveryFunctionOfTheRegistryAndNoOther)
{
    const DocsPage page(c_Page);
    const std::set<std::string> documented = SetOf(DocsPage::Headings(page.Section(2, "Functions"), 3));
    EXPECT_THAT(documented, ElementsAreArray(SetOf(zyn::test::ScriptFunctionNames())));
    for (const std::string & name : zyn::test::ScriptFunctionNames()) {
        const std::string section = page.Section(3, name);
        EXPECT_THAT(section, HasSubstr("`" + name + "(")) << name << " shows no call form";
        EXPECT_THAT(section, HasSubstr("```lua\n")) << name << " has no example";
    }
}

// A count as the page writes it, with thousands apart: 65,536.
std::string Grouped(double value)
{
    std::string text = std::to_string(static_cast<long long>(value));
    const int first = text[0] == '-' ? 1 : 0;
    for (int comma = static_cast<int>(text.size()) - 3; comma > first; comma -= 3) {
        text.insert(static_cast<std::size_t>(comma), ",");
    }
    return text;
}

// A parameter as the table writes it. Seconds are the numbers of range ±10,000,000.
std::string Accepted(const ScriptParameter & parameter)
{
    const std::string text = "text ≤ " + Grouped(static_cast<double>(parameter.maxBytes)) + " B";
    const bool symmetric = parameter.lowest == -parameter.highest;
    const std::string number =
        (symmetric ? "number ±" + Grouped(parameter.highest)
                   : "number " + Grouped(parameter.lowest) + " to " + Grouped(parameter.highest)) +
        (symmetric && parameter.highest == 1e7 ? " s" : "");
    switch (parameter.kind) {
    case ScriptParameter::e_Kind::Text:
        return text;
    case ScriptParameter::e_Kind::CutText:
        return "text (first " + Grouped(static_cast<double>(parameter.maxBytes)) + " B read)";
    case ScriptParameter::e_Kind::Number:
        return number;
    case ScriptParameter::e_Kind::AnyNumber:
        return "any number";
    case ScriptParameter::e_Kind::TextOrNumber:
        return text + " or " + number;
    case ScriptParameter::e_Kind::Flag:
        return "flag";
    }
    return "?";
}

// The "accepts" cell of a declaration: its parameters in order, optional ones in brackets, the
// last with how many of it a call may pass when it repeats.
std::string AcceptsCell(const ScriptSignature & signature)
{
    const std::vector<ScriptParameter> & parameters = signature.GetParameters();
    if (parameters.empty()) {
        return "nothing";
    }
    std::string cell;
    for (std::size_t index = 0; index < parameters.size(); ++index) {
        std::string one = Accepted(parameters[index]);
        const int repeats = signature.GetMaxCount() - static_cast<int>(parameters.size());
        if (index + 1 == parameters.size() && repeats > 0) {
            one += " …, up to " + Grouped(repeats + 1) + " of them";
        }
        cell += (index == 0 ? "" : ", ") + (parameters[index].optional ? "[" + one + "]" : one);
    }
    return cell;
}

// The table of what functions accept lists every function of the registry once, and says of
// each exactly what its declaration accepts: the page is the copy of the declarations that a
// changed size, range or kind must be written into.
TEST(LevelScriptsPageTest, TheTableOfWhatFunctionsAcceptSaysEveryDeclarationExactly)
{
    const std::string table = DocsPage(c_Page).Section(3, "What functions accept and keep");
    const GameScript script;
    for (const zyn::RefCounterPtr<ScriptFunction> & function : script.GetFunctions()) {
        const std::string name = function->GetName();
        const std::string head = "| `" + name + "` | ";
        const std::size_t start = table.find(head);
        ASSERT_NE(start, std::string::npos) << name << " is not in the table";
        const std::size_t cell = start + head.size();
        EXPECT_EQ(table.substr(cell, table.find(" | ", cell) - cell), AcceptsCell(function->GetSignature())) << name;
    }
}

// A number as the page's prose writes it: a count with thousands apart, seconds as they are.
std::string Written(double value)
{
    if (value != std::floor(value)) {
        std::ostringstream text;
        text << value;
        return text.str();
    }
    return Grouped(value);
}

// Every cap and limit that the page states outside the table of arguments is the one that the
// engine and the game hold: the page is their copy, so that one raised, lowered or removed in
// the code alone fails here.
TEST(LevelScriptsPageTest, TheCapsThatThePageStatesAreTheGames)
{
    const std::string page = std::regex_replace(DocsPage(c_Page).Text(), std::regex("\\s+"), " ");
    const auto n = [](double value) { return Written(value); };
    using zyn::ScriptBudget;
    const std::string statements[] = {
        "a state writes at most " + n(zyn::LuaMachine::c_TraceLimit) + " bytes between two turns",
        "default " + n(ScriptBudget::c_DefaultInstructionLimit) + "; every coroutine counts at least " +
            n(zyn::LuaMachine::c_CountInterval),
        "use at most " + n(ScriptBudget::c_DefaultTimeLimit) + " seconds of processor time",
        "default " + n(ScriptBudget::c_DefaultMemoryLimit) + ", at least 1 MB",
        "nest calls of the game into scripts at most " + n(ScriptBudget::c_DepthLimit) + " deep",
        "at most " + n(GameScriptCallbacks::c_DeferredLimit) + " such calls a script",
        "shares " + n(zyn::ScriptLogShare::c_BytesPerMinute) + " bytes a minute",
        "A frame in which the sum passes " + n(ScriptBudget::c_DefaultFrameLimit) + " seconds",
        "once those of the last " + n(ScriptBudget::c_SlowWindow) + " seconds add up to more than " +
            n(ScriptBudget::c_DefaultSlowAllowance) + " seconds",
        "a frame may take at most " + n(ScriptBudget::c_DefaultFrameLimit / 2) + " seconds",
        "Waited operations are at most " + n(GameScriptHost::c_WaitedOpLimit) + " at once",
        "a snippet, saved: " + n(GameState::c_SnippetLimit) + " snippets",
        "a flag, saved: " + n(GameState::c_StateFlagLimit) + " flags, " + n(GameState::c_StateFlagBytesLimit) +
            " B of names",
        "a value, saved: " + n(GameState::c_StateValueBytesLimit) + " B of names and values",
        "a disclosure: " + n(LocationGameState::c_DisclosureLimit) + " per location",
        "a remark line, saved: " + n(c_ActionRemarkLimit) + " lines, " + n(c_ActionRemarkBytesLimit) +
            " B per location",
        "with up to " + n(ScriptFunctions::c_EventParameterLimit) + " parameters (strings; each text is cut to " +
            n(ScriptFunctions::c_EventTextLimit) + " bytes)",
    };
    for (const std::string & statement : statements) {
        EXPECT_NE(page.find(statement), std::string::npos) << "the page does not say: " << statement;
    }
}

// The functions named in the first cells of a section's table rows: "`string.find`, `match`"
// is string.find and string.match, a name without a table one of the globals.
std::set<std::string> FunctionsOfTheRows(const std::string & section)
{
    std::set<std::string> names;
    std::istringstream lines(section);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| `", 0) != 0) {
            continue;
        }
        const std::string cell = line.substr(2, line.find(" |", 2) - 2);
        std::string library;
        for (std::size_t open = cell.find('`'); open != std::string::npos;) {
            const std::size_t close = cell.find('`', open + 1);
            std::string name = cell.substr(open + 1, close - open - 1);
            const std::size_t dot = name.find('.');
            if (dot != std::string::npos) {
                library = name.substr(0, dot + 1);
            } else {
                name = library + name;
            }
            names.insert(name);
            open = close == std::string::npos ? close : cell.find('`', close + 1);
        }
    }
    return names;
}

// The library functions of a script's state that are not Lua's own, as a state of Lua's own
// interpreter has them: the engine's replacements, and Lua's functions that it wraps.
std::set<std::string> TheEnginesLibraryFunctions()
{
    zyn::RefCounterPtr<zyn::LuaMachine> machine;
    EXPECT_TRUE(zyn::LuaMachine::Create("", machine, nullptr));
    lua_State * ours = *machine;
    lua_State * stock = luaL_newstate();
    luaL_openlibs(stock);
    std::set<std::string> replaced;
    for (const char * library : {"_G", LUA_STRLIBNAME, LUA_TABLIBNAME, LUA_MATHLIBNAME, LUA_COLIBNAME}) {
        const std::string prefix = std::string(library) == "_G" ? "" : std::string(library) + ".";
        lua_getglobal(ours, library);
        lua_getglobal(stock, library);
        for (lua_pushnil(ours); lua_next(ours, -2); lua_pop(ours, 1)) {
            if (lua_type(ours, -2) != LUA_TSTRING || !lua_isfunction(ours, -1)) {
                continue;
            }
            lua_getfield(stock, -1, lua_tostring(ours, -2));
            if (lua_tocfunction(ours, -1) != lua_tocfunction(stock, -1)) {
                replaced.insert(prefix + lua_tostring(ours, -2));
            }
            lua_pop(stock, 1);
        }
        lua_pop(ours, 1);
        lua_pop(stock, 1);
    }
    lua_close(stock);
    return replaced;
}

// The table of what library calls cost lists exactly the functions that the engine puts in
// place of Lua's own or wraps: one that it takes over anew needs its row, and a function that
// is Lua's own again has none, since it counts nothing of its own.
TEST(LevelScriptsPageTest, TheTableOfWhatLibraryCallsCostListsExactlyTheEnginesFunctions)
{
    const std::set<std::string> listed = FunctionsOfTheRows(DocsPage(c_Page).Section(2, "What library calls cost"));
    const std::set<std::string> engines = TheEnginesLibraryFunctions();
    EXPECT_THAT(listed, ElementsAreArray(engines));
    EXPECT_THAT(engines, Contains("string.gsub"));
}

// Every example of the page, one after the other, is the hall's level script; the garden has
// the level that the example of EnableLevel enables.
TEST(LevelScriptsPageTest, EveryExampleRunsAsALevelScriptAndCallsItsFunction)
{
    const DocsPage page(c_Page);
    std::string script;
    for (const std::string & block : page.Blocks("lua")) {
        script += "do\n" + block + "end\n";
    }
    ScriptHarness::Options options;
    options.levels = {{"hall", "docs", script, ""}, {"garden", "cellar", "", ""}};
    options.level = "docs";
    ScriptHarness harness(options);
    ASSERT_TRUE(harness.IsReady()) << harness.GetError();

    int result = 0;
    try {
        result = harness.Run();
    } catch (const std::exception & e) {
        FAIL() << "the examples failed: " << e.what() << "\n" << script;
    }
    EXPECT_EQ(result, 17) << "the examples did not run to their end";
    EXPECT_EQ(harness.ScriptCheckpoint(), -1);

    std::set<std::string> called;
    for (const std::string & call : harness.Calls()) {
        called.insert(call.substr(0, call.find('(')));
    }
    for (const std::string & name : zyn::test::ScriptFunctionNames()) {
        if (c_NotCalled.count(name) == 0) {
            EXPECT_THAT(called, Contains(name)) << "the example of " << name << " does not call it";
        }
    }
    EXPECT_THAT(harness.traces, Contains("hello keeper x2"));
    // The harness's game defines no trophies: the example's id is refused, as the page says.
    EXPECT_FALSE(harness.Game().State().GetTrophyList().IsCollected("first_steps"));
    EXPECT_TRUE(harness.Game().State().GetStateFlag("met_the_keeper"));
    EXPECT_EQ(harness.Game().State().GetStateValue("keeper_mood"), "cheerful");
}

TEST(LevelScriptsPageTest, TheLevelDocumentsReadAsTheLevelCatalogueReadsThem)
{
    const DocsPage page(c_Page);
    const std::vector<std::string> documents = page.Blocks("xml");
    ASSERT_EQ(documents.size(), 2u);
    const zyn::RefCounterPtr<zyn::XmlNode> levels = zyn::test::ParseXml(documents[0], "levels.xml");
    const zyn::RefCounterPtr<zyn::XmlNode> texts = zyn::test::ParseXml(documents[1], "text_levels.xml");
    ASSERT_TRUE(levels && texts);
    zyn::RefCounterPtr<zyn::XmlNode> location;
    zyn::RefCounterPtr<zyn::XmlNode> locationText;
    ASSERT_TRUE(levels->GetChild("Location1", location));
    ASSERT_TRUE(texts->GetChild("Location1", locationText));
    EXPECT_EQ(location->GetString("LocationName", std::string()), "hall");
    zyn::RefCounterPtr<zyn::XmlNode> level;
    zyn::RefCounterPtr<zyn::XmlNode> levelText;
    ASSERT_TRUE(location->GetChild("Level1", level));
    ASSERT_TRUE(locationText->GetChild("Level1", levelText));

    LevelScript script;
    script.Read(*level, *levelText);
    EXPECT_EQ(script.GetName(), "arrival");
    // The CDATA section keeps the comment's end, so that the call after it is code.
    EXPECT_THAT(script.GetLuaScript(), HasSubstr("its end only inside CDATA\n        RunHOTask()"));
    EXPECT_EQ(script.GetCheatLuaScript(), "CheatHOTask() return 'next_level'");
}

} // namespace
} // namespace TarnelCore
