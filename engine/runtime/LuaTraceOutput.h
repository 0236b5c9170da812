#pragma once

#include <string>

namespace zyn {

// The standard output that scripts trace to. A reader that does not read (a full pipe) must
// not hold the game: a line is written as far as the output takes it now, what it cannot take
// is dropped and counted, and the next line that finds room is preceded by a note of it.
class LuaTraceOutput {
public:
    static void Write(const std::string & line);
};

} // namespace zyn
