#pragma once

#include <string>
#include <vector>

namespace zyn::test {

// The names of every function that level scripts can call: the runner's own, then the
// registry's in its order.
std::vector<std::string> ScriptFunctionNames();

// Lua text that records every call of the named global functions, one line per call printed
// to the standard output after c_RecordedCallMark (scripts reach no files): the name and the
// Lua types of its arguments, "MoveObject(string,number)", or with values their values,
// "MoveObject('a',10)". The calls then go on to the functions as they were, or to those
// registered under the names later.
std::string ScriptCallRecorderPrelude(const std::vector<std::string> & names, bool values = false);
constexpr char c_RecordedCallMark[] = "recorded call> ";
// The recorded calls of an output, without their mark, in order; its other lines go to
// otherLines when given.
std::vector<std::string> RecordedCalls(const std::string & output, std::vector<std::string> * otherLines = nullptr);

// A pure-Lua stand-in for every named function, for running a script outside the game: each
// does nothing and answers nothing.
std::string ScriptFunctionStubs(const std::vector<std::string> & names);

} // namespace zyn::test
