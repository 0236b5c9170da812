// What the script targets share: the stub host they run on, their checks, and which Lua
// texts they run.
//
// Which Lua texts the script targets run: those that could run without end or grow without
// bound (loops, functions, repetition, concatenation, escapes, the libraries that reach
// outside) are skipped, so that every run ends within its frames. Texts that must define
// functions (hooks) may, when they return nothing: without returns no tail call can loop, and
// plain recursion ends in Lua's stack errors.
#pragma once

#include "FuzzDataFolder.h"
#include "FuzzSupport.h"

#include "support/ScriptHostStub.h"

#include <cctype>
#include <cstdlib>
#include <set>
#include <string>

namespace zyn::fuzz {

// alsoRefused: more words that a target cannot bound.
inline bool IsBoundedLua(const std::string & text, bool withFunctions = false,
                         const std::set<std::string> & alsoRefused = {})
{
    static const std::set<std::string> c_Refused = {
        "while", "repeat", "for", "rep", "debug", "load", "loadstring", "loadfile", "require", "dofile", "module",
        "package", "io", "os", "coroutine", "setmetatable", "getmetatable", "format", "gsub", "concat",
        "collectgarbage", "rawset", "_G", "getfenv", "setfenv"};
    if (text.find("..") != std::string::npos || text.find('\\') != std::string::npos) {
        return false;
    }
    const std::string loopWord = withFunctions ? "return" : "function";
    std::size_t at = 0;
    while (at < text.size()) {
        const auto isWordChar = [&text](std::size_t i) {
            return std::isalnum(static_cast<unsigned char>(text[i])) != 0 || text[i] == '_';
        };
        if (!isWordChar(at)) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && isWordChar(end)) {
            ++end;
        }
        const std::string word = text.substr(at, end - at);
        if (word == loopWord || c_Refused.count(word) != 0 || alsoRefused.count(word) != 0) {
            return false;
        }
        at = end;
    }
    return true;
}

// The process's one host, whose location loops end after that many frames.
inline test::ScriptHostStub & StubHost(int maxFrames)
{
    ::fuzz::DataFolder();
    static test::ScriptHostStub * host = new test::ScriptHostStub(maxFrames);
    return *host;
}

} // namespace zyn::fuzz
