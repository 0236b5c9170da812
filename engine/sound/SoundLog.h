#pragma once

#include "engine/runtime/FrameworkLog.h"

#include <string>

namespace zyn {

// Writes one record to the sound system's log stream "sound-debug". A record that a level's
// scripts cause (a sound event they start, one that the catalogue lacks) passes their log
// share and names the level, like every other log that their calls reach.
void WriteSoundRecord(e_LogRecord type, const std::string & text);

} // namespace zyn
