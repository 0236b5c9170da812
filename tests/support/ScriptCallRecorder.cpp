#include "support/ScriptCallRecorder.h"

#include "game/script/ScriptFunction.h"
#include "game/script/ScriptFunctionRegistry.h"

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

std::string ScriptCallRecorderPrelude(const std::vector<std::string> & names, const std::string & path)
{
    return "do local out = io.open('" + path + "', 'w') "
           "for _, name in ipairs({" + NameList(names) + "}) do "
           "local f = _G[name] "
           "_G[name] = function(...) "
           "local types = {} "
           "for i = 1, select('#', ...) do types[i] = type((select(i, ...))) end "
           "out:write(name, '(', table.concat(types, ','), ')\\n') out:flush() "
           "return f(...) end end end\n";
}

std::string ScriptFunctionStubs(const std::vector<std::string> & names)
{
    return "for _, name in ipairs({" + NameList(names) + "}) do _G[name] = function() end end\n";
}

} // namespace zyn::test
