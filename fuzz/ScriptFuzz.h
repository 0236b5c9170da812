// What the script targets share: the stub host they run on, with the game's script limits
// set small, so that every script ends quickly however it loops, recurses, matches patterns
// or grows: an input runs for at most a few of its limits.
#pragma once

#include "FuzzDataFolder.h"
#include "FuzzSupport.h"

#include "engine/resources/ResourceLoader.h"

#include "support/ScriptHostStub.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace zyn::fuzz {

// The limits of each run of a script between two turns of the game: far below the game's
// own, so that a script that loops ends within a few milliseconds.
constexpr int c_FuzzInstructionLimit = 200000;
constexpr int c_FuzzMemoryLimit = 8 << 20;

// The process's one host, whose location loops end after that many frames, reading its
// limits from the project settings of its data folder.
inline test::ScriptHostStub & StubHost(int maxFrames)
{
    ::fuzz::DataFolder();
    static test::ScriptHostStub * host = [maxFrames] {
        auto * made = new test::ScriptHostStub(maxFrames);
        const std::string data = ResourceLoader::Instance().GetDataDirectory();
        std::ofstream(data + "/GameData/xml/project.xml", std::ios::trunc)
            << "<project><GameParameters><ScriptInstructionLimit>" << c_FuzzInstructionLimit
            << "</ScriptInstructionLimit><ScriptMemoryLimit>" << c_FuzzMemoryLimit
            << "</ScriptMemoryLimit></GameParameters></project>";
        ResourceLoader::Instance().ClearCache();
        // The limits hold: a script that never ends stops at the small count.
        std::string error;
        Check(!made->RunLevelScript("while true do end", &error));
        Check(error.find(std::to_string(c_FuzzInstructionLimit) + " instructions") != std::string::npos);
        return made;
    }();
    return *host;
}

} // namespace zyn::fuzz
