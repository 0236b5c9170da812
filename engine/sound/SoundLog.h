#pragma once

#include "engine/runtime/DebugLogStream.h"
#include "engine/runtime/FrameworkLog.h"

namespace zyn {

// Starts a record of the sound system's log stream "sound-debug".
DebugLogStream & SoundLogStream(e_LogRecord type);

} // namespace zyn
