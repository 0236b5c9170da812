// Runs a Lua file in the engine's LuaMachine as `lua5.1 FILE` runs it in Lua's own
// interpreter, so that a benchmark can time both alike, each in a process of its own. The
// script has os.clock as Lua's own (the processor time of the process) to time its work with,
// and no limit that a benchmark's work would pass: the checks of the limits cost the same
// whatever the limits are. With --plain the file runs in a bare state of the same Lua with
// its standard libraries, as the interpreter runs it: the same code of Lua at the same
// addresses as the engine's side, which sets apart what the engine adds from what the
// interpreter's own build of Lua makes faster or slower. Exit status 1, with the message on
// the standard error, when the file cannot be read or the script fails.
#include "engine/runtime/LuaMachine.h"

#include <lua5.1/lua.hpp>

#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

int ProcessorClock(lua_State * state)
{
    lua_pushnumber(state, static_cast<lua_Number>(std::clock()) / CLOCKS_PER_SEC);
    return 1;
}

int RunInMachine(const std::string & text, const char * name)
{
    zyn::RefCounterPtr<zyn::LuaMachine> machine;
    std::string error;
    if (!zyn::LuaMachine::Create(text, machine, &error, name)) {
        std::cerr << error << std::endl;
        return 1;
    }
    machine->SetInstructionLimit(1LL << 60);
    machine->SetMemoryLimit(1LL << 30);
    machine->SetTimeLimit(3600.0);
    lua_State * state = *machine;
    lua_newtable(state);
    lua_pushcfunction(state, &ProcessorClock);
    lua_setfield(state, -2, "clock");
    lua_setglobal(state, "os");
    if (!machine->Execute(0, &error)) {
        std::cerr << error << std::endl;
        return 1;
    }
    return 0;
}

int RunPlain(const std::string & text, const char * name)
{
    lua_State * state = luaL_newstate();
    luaL_openlibs(state);
    const std::string chunk = std::string("@") + name;
    const bool done = luaL_loadbuffer(state, text.data(), text.size(), chunk.c_str()) == 0 &&
                      lua_pcall(state, 0, 0, 0) == 0;
    if (!done) {
        std::cerr << lua_tostring(state, -1) << std::endl;
    }
    lua_close(state);
    return done ? 0 : 1;
}

} // namespace

int main(int argc, char ** argv)
{
    const bool plain = argc == 3 && std::strcmp(argv[1], "--plain") == 0;
    if (argc != 2 && !plain) {
        std::cerr << "usage: velmo_lua_run [--plain] FILE" << std::endl;
        return 1;
    }
    const char * name = argv[argc - 1];
    std::ifstream file(name, std::ios::binary);
    std::ostringstream text;
    if (!(text << file.rdbuf())) {
        std::cerr << name << ": cannot be read" << std::endl;
        return 1;
    }
    return plain ? RunPlain(text.str(), name) : RunInMachine(text.str(), name);
}
