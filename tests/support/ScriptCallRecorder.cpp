#include "support/ScriptCallRecorder.h"

#include "game/script/ScriptFunction.h"
#include "game/script/ScriptFunctionRegistry.h"
#include "support/TextLines.h"


namespace zyn::test {
namespace {

std::string NameList(const std::vector<std::string> & names)
{
    std::string list;
    for (const std::string & name : names) {
        list += "'" + name + "',";
    }
    return list;
}

} // namespace

std::vector<std::string> ScriptFunctionNames()
{
    // The runner's own functions, then the registry's.
    std::vector<std::string> names = {"EndScript", "Checkpoint", "IsBeforeCheckpoint"};
    for (const auto & function : TarnelCore::CreateScriptFunctions()) {
        names.push_back(function->GetName());
    }
    return names;
}

std::string ScriptCallRecorderPrelude(const std::vector<std::string> & names, bool values)
{
    const std::string shown = values ? "local v = (select(i, ...)) "
                                       "shown[i] = type(v) == 'string' and ('\\'' .. v .. '\\'') or tostring(v) "
                                     : "shown[i] = type((select(i, ...))) ";
    // The functions leave the globals for a table of their own, and the globals' metatable
    // hands out recording wrappers: functions registered later (the live ones that take over
    // from the replay stand-ins at the checkpoint) land in that table and are recorded too.
    return "do local real, recorded = {}, {} "
           "for _, name in ipairs({" + NameList(names) + "}) do "
           "recorded[name] = true real[name] = rawget(_G, name) rawset(_G, name, nil) end "
           "setmetatable(_G, {"
           "__index = function(t, name) local f = real[name] if not recorded[name] or f == nil then return nil end "
           "return function(...) local shown = {} "
           "for i = 1, select('#', ...) do " + shown + "end "
           "print('" + std::string(c_RecordedCallMark) + "' .. name .. '(' .. table.concat(shown, ',') .. ')') "
           "return f(...) end end, "
           "__newindex = function(t, name, f) if recorded[name] then real[name] = f else rawset(t, name, f) end end}) "
           "end\n";
}

std::vector<std::string> RecordedCalls(const std::string & output, std::vector<std::string> * otherLines)
{
    const std::string mark = c_RecordedCallMark;
    std::vector<std::string> calls;
    for (const std::string & line : TextLines(output)) {
        if (line.rfind(mark, 0) == 0) {
            calls.push_back(line.substr(mark.size()));
        } else if (otherLines) {
            otherLines->push_back(line);
        }
    }
    return calls;
}

std::string ScriptFunctionStubs(const std::vector<std::string> & names)
{
    return "for _, name in ipairs({" + NameList(names) + "}) do _G[name] = function() end end\n";
}

} // namespace zyn::test
