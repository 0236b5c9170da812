#include "engine/sound/SoundLog.h"

#include "engine/runtime/DebugLog.h"

namespace zyn {

DebugLogStream & SoundLogStream(e_LogRecord type)
{
    return DebugLog::Instance().GetStream("sound-debug", type, false);
}

} // namespace zyn
